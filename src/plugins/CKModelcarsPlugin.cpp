#include "plugins/CKModelcarsPlugin.h"

#include "plugins/RecogniserHelpers.h"
#include "util/CodePage.h"
#include "util/LinkResolver.h"

#include <array>

namespace ortelan {

using namespace plugin;

namespace {

constexpr std::array<std::u16string_view, 8> ColumnNames{
    columns::ItemName,  columns::ItemPrice,   columns::ItemOldPrice, columns::ProducerName,
    columns::ItemScale, columns::ItemArticle, columns::ItemURL,      columns::ItemAvailability};

enum TColumn : int {
    colName,
    colPrice,
    colOldPrice,
    colProducer,
    colScale,
    colArticle,
    colURL,
    colAvailability
};

constexpr std::u16string_view InStock = u"In Stock";

// The article number follows "/p/" in an offer's link.
std::u16string ArticleFromLink(std::u16string_view url) {
    const std::size_t marker = url.find(u"/p/");
    const std::size_t start = marker == std::u16string_view::npos ? 2 : marker + 3;
    return DigitsAt(url, start);
}

bool IsScaleCharacter(char16_t c) {
    return (c >= u'0' && c <= u'9') || c == u':';
}

} // namespace

std::u16string TCKModelcarsPlugin::GetColumnName(int AIndex) const {
    return ColumnNameAt(ColumnNames, AIndex);
}

std::u16string TCKModelcarsPlugin::URLTemplate() const {
    return std::u16string(SiteAddress) + u"/en/eur/l/t-suche/k-alle/a-10008/?s=%s";
}

std::u16string TCKModelcarsPlugin::ResourceURL() const {
    return std::u16string(SiteAddress) + u"/sites/index.php";
}

std::u16string TCKModelcarsPlugin::PrepareSearchText(std::u16string_view AText) const {
    return TDiecastPlugin::PrepareSearchText(SpacesToPlus(AText));
}

TCKModelcarsPlugin::TTitleParts TCKModelcarsPlugin::SplitTitle(std::u16string_view ATitle) {
    const std::size_t scaleAt = ATitle.find(u" 1:");
    if (scaleAt == std::u16string_view::npos) {
        return {std::u16string(ATitle), {}, {}};
    }
    std::size_t end = scaleAt + 1;
    while (end < ATitle.size() && IsScaleCharacter(ATitle[end])) {
        ++end;
    }
    return {Trimmed(ATitle.substr(0, scaleAt)),
            std::u16string(ATitle.substr(scaleAt + 1, end - scaleAt - 1)),
            Trimmed(ATitle.substr(end))};
}

// Page list: each block of page numbers contributes the first link after it; the offer list
// ends the page numbers.

void TCKModelcarsPlugin::DoPageListBeforeParse(const void*) {
    FPageLinksParsed = false;
}

void TCKModelcarsPlugin::DoPageListTag(TTextArg szTagName, TAttributes Attributes, TPosition,
                                       TPosition) {
    if (FPageLinksParsed) {
        return;
    }
    if (IsTag(szTagName, u"div")) {
        if (AttributeIs(Attributes, u"class", u"div_seitenzahlen_seite")) {
            FPageListPosition = ppWaitingData;
        } else if (AttributeIs(Attributes, u"class", u"div_liste")) {
            FPageLinksParsed = true;
        }
        return;
    }
    if (FPageListPosition == ppWaitingData && IsTag(szTagName, u"a") &&
        HasAttribute(Attributes, u"href")) {
        AddLinkedPage(SiteAddress, AttributeValue(Attributes, u"href"));
        FPageListPosition = ppNone;
    }
}

// Content: one "div_liste_punkt" block per offer, holding its link, its title in "h2", an
// availability block and a price block with the old price in a span.

void TCKModelcarsPlugin::DoContentBeforeParse(const void*) {
    FCurrentRowIndex = 0;
    FContentPosition = cpNone;
    FContentPositions.Clear();
    FDivLevel = 0;
    FPositionDivLevel = 0;
}

void TCKModelcarsPlugin::TakeOfferLink(TAttributes Attributes) {
    FCurrentArticle.clear();
    FCurrentURL.clear();
    if (HasAttribute(Attributes, u"href")) {
        FCurrentURL = AttributeValue(Attributes, u"href");
        FCurrentArticle = ArticleFromLink(FCurrentURL);
    }
    FContentPositions.Include(cpShopNumber);
}

void TCKModelcarsPlugin::OpenDivBlock(TAttributes Attributes) {
    ++FDivLevel;
    if (AttributeIs(Attributes, u"class", u"div_liste_punkt")) {
        FContentPositions.Clear();
        if (RowCount() > 0) {
            ++FCurrentRowIndex;
        }
        FContentPosition = cpShopNumber;
        FPositionDivLevel = FDivLevel;
    } else if (AttributeIs(Attributes, u"class", u"div_liste_punkt_verfuegbar")) {
        FContentPosition = cpAvailability;
        FPositionDivLevel = FDivLevel;
    } else if (AttributeIs(Attributes, u"class", u"div_liste_punkt_preis") ||
               AttributeIs(Attributes, u"class", u"div_startteaser_punkt_preis")) {
        FContentPosition = cpPrice;
        FPositionDivLevel = FDivLevel;
    }
}

void TCKModelcarsPlugin::CloseDivBlock() {
    const bool blockState = FContentPosition == cpShopNumber ||
                            FContentPosition == cpAvailability || FContentPosition == cpPrice;
    if (blockState && FPositionDivLevel == FDivLevel) {
        FContentPosition = cpNone;
        FPositionDivLevel = 0;
    }
    --FDivLevel;
}

void TCKModelcarsPlugin::DoContentTag(TTextArg szTagName, TAttributes Attributes, TPosition,
                                      TPosition) {
    // The first rule that applies acts; the order matters.
    if (FContentPosition == cpShopNumber && IsTag(szTagName, u"a")) { // 1
        TakeOfferLink(Attributes);
    } else if (FContentPositions.Has(cpShopNumber) && IsTag(szTagName, u"h2")) { // 2
        FContentPosition = cpTitle;
    } else if (FContentPosition == cpTitle && IsTag(szTagName, u"/h2")) { // 3
        FContentPosition = cpNone;
    } else if (FContentPosition == cpPrice && IsTag(szTagName, u"span")) { // 4
        if (AttributeIs(Attributes, u"class", u"span_liste_punkt_preis_rabatt")) {
            FContentPosition = cpOldPrice;
        }
    } else if (FContentPosition == cpOldPrice && IsTag(szTagName, u"/span")) { // 5
        FContentPosition = cpNone;
    } else if (IsTag(szTagName, u"div")) { // 6
        OpenDivBlock(Attributes);
    } else if (IsTag(szTagName, u"/div")) { // 7
        CloseDivBlock();
    }
}

void TCKModelcarsPlugin::DoContentText(TTextArg szText, TPosition, TPosition) {
    const int row = FCurrentRowIndex;
    switch (FContentPosition) {
    case cpTitle: {
        const TTitleParts title = SplitTitle(szText);
        SetValue(row, colName, ReReadAs(title.Name, cpUTF8));
        SetValue(row, colProducer, ReReadAs(title.Producer, cpUTF8));
        SetValue(row, colScale, title.Scale);
        SetValue(row, colArticle, FCurrentArticle);
        SetValue(row, colURL, ResolveLink(SiteAddress, FCurrentURL));
        FContentPositions.Include(cpTitle);
        break;
    }
    case cpAvailability:
        if (!SameAscii(szText, InStock)) {
            SetValue(row, colAvailability, u"N");
        }
        FContentPositions.Include(cpAvailability);
        break;
    case cpOldPrice:
        SetValue(row, colOldPrice, PriceText(ParsePrice(szText, false)));
        FContentPositions.Include(cpOldPrice);
        break;
    case cpPrice:
        SetValue(row, colPrice, PriceText(ParsePrice(szText, false)));
        FContentPositions.Include(cpPrice);
        break;
    case cpNone:
    case cpShopNumber:
        break;
    }
}

} // namespace ortelan
