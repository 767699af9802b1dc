#include "plugins/FoxtoysPlugin.h"

#include "util/CodePage.h"
#include "util/LinkResolver.h"
#include "util/Recoding.h"
#include "util/UrlEncoding.h"

#include <array>

namespace ortelan {

using namespace plugin;

namespace {

constexpr std::array<std::u16string_view, 7> ColumnNames{
    columns::ItemName,    columns::ItemPrice, columns::ItemScale,       columns::ProducerName,
    columns::ItemArticle, columns::ItemURL,   columns::ItemAvailability};

enum TColumn : int {
    colName,
    colPrice,
    colScale,
    colProducer,
    colArticle,
    colURL,
    colAvailability
};

// The shop's Czech labels as their Windows-1250 bytes read in the ANSI code page:
// "Katalogové číslo:" and "Výrobce:".
constexpr std::u16string_view ArticleLabel = u"Katalogov\u0439 \u0438\u043Dslo:";
constexpr std::u16string_view ProducerLabel = u"V\u044Drobce:";
constexpr std::u16string_view PriceLabel = u"Cena";
constexpr std::u16string_view ColorLabel = u"Barva";
constexpr std::u16string_view NotInStoreIcon = u"NotInStore";

// The file name of an icon's address: what follows the last "/", "\" or ":".
std::u16string_view FileNameOf(std::u16string_view APath) {
    const std::size_t separator = APath.find_last_of(u"/\\:");
    return separator == std::u16string_view::npos ? APath : APath.substr(separator + 1);
}

std::u16string FromShopText(std::u16string_view AText) {
    return ReReadAs(AText, cpWindows1250);
}

} // namespace

std::u16string TFoxtoysPlugin::GetColumnName(int AIndex) const {
    return ColumnNameAt(ColumnNames, AIndex);
}

std::u16string TFoxtoysPlugin::URLTemplate() const {
    return std::u16string(SiteAddress) + u"/inshop/scripts/price_list.asp?Page=1&Search=%s";
}

std::u16string TFoxtoysPlugin::ResourceURL() const {
    return std::u16string(SiteAddress) + u"/";
}

std::u16string TFoxtoysPlugin::GetAuxPageURL(int AIndex) const {
    if (AIndex == 0) {
        return std::u16string(SiteAddress) + u"/inshop/scripts/shop_NF.asp?Lang=english";
    }
    return TDiecastPlugin::GetAuxPageURL(AIndex);
}

std::u16string TFoxtoysPlugin::PrepareSearchText(std::u16string_view AText) const {
    return URLEncodeAnsi(RecodeToAnsi(AText, cpWindows1250));
}

// Page list: the links of class "pageSel" inside the first "paging" block, which ends at the
// first "/div" after it began.

void TFoxtoysPlugin::DoPageListBeforeParse(const void*) {
    FPageLinksParsed = false;
    FPageLinkAllowAppend = false;
}

void TFoxtoysPlugin::DoPageListTag(TTextArg szTagName, TAttributes Attributes, TPosition,
                                   TPosition) {
    if (FPageLinksParsed) {
        return;
    }
    if (IsTag(szTagName, u"div")) {
        if (AttributeIs(Attributes, u"class", u"paging")) {
            FPageLinkAllowAppend = true;
        }
    } else if (FPageLinkAllowAppend && IsTag(szTagName, u"a")) {
        if (AttributeIs(Attributes, u"class", u"pageSel") && HasAttribute(Attributes, u"href")) {
            // The links are written with their "&" as a character reference, which the resolver
            // decodes.
            AddLinkedPage(SiteAddress, AttributeValue(Attributes, u"href"));
        }
    } else if (FPageLinkAllowAppend && IsTag(szTagName, u"/div")) {
        FPageLinksParsed = true;
    }
}

// Content: from the form "Form1" to the end of the page. An offer is a heading with its link
// and title, then blocks for the picture, the scale ("cesta"), the price ("koupit-kat") and
// the description ("popis"), which holds the property icons and the labelled lines; the offer
// ends when the description closes.

void TFoxtoysPlugin::DoContentBeforeParse(const void*) {
    FCurrentRowIndex = 0;
    FContentPosition = cpNone;
    FContentPositions.Clear();
    FContentStarted = false;
    FContentParsed = false;
    FTitle.clear();
    FDivCount = 0;
    FIsScale = false;
    FIsProps = false;
    FScale.clear();
}

// The title is stored only now, with the colour appended.
void TFoxtoysPlugin::CloseDescription() {
    --FDivCount;
    if (FDivCount == 0) {
        SetValue(FCurrentRowIndex, colName, FromShopText(FTitle));
        FTitle.clear();
        FContentPositions.Clear();
    }
}

void TFoxtoysPlugin::TakeOfferLink(TAttributes Attributes) {
    const std::u16string url = ResolveLink(SiteAddress, AttributeValue(Attributes, u"href"));
    FContentPositions.Include(cpURL);
    SetValue(FCurrentRowIndex, colURL, url);
    FContentPosition = cpTitle;
}

// Inside the description block every "div" deepens it; the class names the block.
void TFoxtoysPlugin::OpenOfferBlock(TAttributes Attributes) {
    if (FDivCount > 0) {
        ++FDivCount;
    }
    if (AttributeIs(Attributes, u"class", u"cesta")) {
        FIsScale = true;
    } else if (AttributeIs(Attributes, u"class", u"obrazek")) {
        FContentPosition = cpThumbnail;
    } else if (AttributeIs(Attributes, u"class", u"koupit-kat")) {
        FContentPosition = cpPrice;
    } else if (AttributeIs(Attributes, u"class", u"popis")) {
        ++FDivCount;
    }
}

void TFoxtoysPlugin::TakePropertyIcon(TAttributes Attributes) {
    if (HasAttribute(Attributes, u"src") &&
        BeginsWith(FileNameOf(AttributeValue(Attributes, u"src")), NotInStoreIcon)) {
        SetValue(FCurrentRowIndex, colAvailability, u"N");
    }
    FContentPositions.Include(cpAvailability);
}

// The first rule that applies acts; the order matters.
void TFoxtoysPlugin::TakeOfferTag(TTextArg szTagName, TAttributes Attributes) {
    if (FContentPositions.Empty() && IsTag(szTagName, u"h2")) { // a
        if (RowCount() > 0) {
            ++FCurrentRowIndex;
        }
        FContentPosition = cpAnchor;
    } else if (FDivCount > 0 && IsTag(szTagName, u"/div")) { // b
        CloseDescription();
    } else if (FIsScale && IsTag(szTagName, u"/div")) { // c
        SetValue(FCurrentRowIndex, colScale, FScale);
        FScale.clear();
        FIsScale = false;
        FContentPosition = cpScale;
    } else if (FIsScale && IsTag(szTagName, u"a")) { // d
        FContentPosition = cpScale;
    } else if (FContentPositions.Has(cpAnchor) && IsTag(szTagName, u"/a")) { // e
        FContentPosition = cpNone;
        FContentPositions.Exclude(cpAnchor);
    } else if (FContentPositions.IsExactly(cpAnchor) && IsTag(szTagName, u"a")) { // f
        TakeOfferLink(Attributes);
    } else if (FContentPositions.Has(cpTitle) && IsTag(szTagName, u"div")) { // g
        OpenOfferBlock(Attributes);
    } else if (FContentPosition == cpThumbnail && IsTag(szTagName, u"img")) { // h
        FContentPosition = cpNone;
    } else if (FContentPositions.HasBut(cpThumbnail, cpAvailability) &&
               IsTag(szTagName, u"p")) { // i
        if (AttributeIs(Attributes, u"class", u"priznaky")) {
            FIsProps = true;
        } else {
            FContentPosition = cpNone;
            FContentPositions.Include(cpAvailability);
        }
    } else if (FIsProps && IsTag(szTagName, u"/p")) { // j
        FContentPositions.Include(cpAvailability);
        FIsProps = false;
    } else if (FIsProps && IsTag(szTagName, u"img")) { // k
        TakePropertyIcon(Attributes);
    } else if (FContentPositions.HasBut(cpProducerName, cpColor) && IsTag(szTagName, u"p")) { // l
        FContentPosition = cpColor;
    }
}

void TFoxtoysPlugin::DoContentTag(TTextArg szTagName, TAttributes Attributes, TPosition,
                                  TPosition) {
    if (!FContentStarted && !FContentParsed && IsTag(szTagName, u"form")) {
        FContentStarted = AttributeIs(Attributes, u"name", u"Form1");
    }
    if (!FContentStarted || FContentParsed) {
        return;
    }
    TakeOfferTag(szTagName, Attributes);
    if (FContentPosition != cpNone) {
        FContentPositions.Include(FContentPosition);
    }
}

// The scale is the link text from "1:" up to its first space ("1:43 Cars" gives "1:43").
void TFoxtoysPlugin::TakeScale(std::u16string_view AText) {
    const std::size_t scaleAt = AText.find(u"1:");
    const std::size_t spaceAt = AText.find(u' ');
    if (scaleAt == std::u16string_view::npos || spaceAt == std::u16string_view::npos ||
        spaceAt < scaleAt) {
        return;
    }
    FScale = FromShopText(AText.substr(scaleAt, spaceAt - scaleAt));
}

// "Barva: červená" appends " červená" to the title.
void TFoxtoysPlugin::AppendColor(std::u16string_view AText) {
    if (!BeginsWith(AText, ColorLabel)) {
        return;
    }
    std::u16string_view color = AText.substr(ColorLabel.size());
    while (!color.empty() && color.front() < u'A') {
        color.remove_prefix(1);
    }
    FTitle.append(u" ").append(color);
}

// A label names the value that the next text run holds.
void TFoxtoysPlugin::TakeLabel(std::u16string_view AText) {
    if (BeginsWith(AText, ArticleLabel)) {
        FContentPosition = cpShopNumber;
    } else if (BeginsWith(AText, ProducerLabel)) {
        FContentPosition = cpProducerName;
    } else if (BeginsWith(AText, PriceLabel)) {
        FContentPosition = cpPrice;
    }
}

void TFoxtoysPlugin::DoContentText(TTextArg szText, TPosition, TPosition) {
    if (!FContentStarted || FContentParsed) {
        return;
    }
    const int row = FCurrentRowIndex;
    const std::u16string text = Trimmed(szText);
    const TContentPosition position = FContentPosition;
    FContentPosition = cpNone;
    switch (position) {
    case cpTitle:
        FTitle = text;
        return;
    case cpScale:
        TakeScale(text);
        return;
    case cpShopNumber:
        SetValue(row, colArticle, FromShopText(text));
        return;
    case cpProducerName:
        SetValue(row, colProducer, FromShopText(text));
        return;
    case cpColor:
        AppendColor(text);
        return;
    case cpPrice:
        SetValue(row, colPrice, PriceText(ParsePrice(text, false)));
        return;
    case cpNone:
    case cpAnchor:
    case cpURL:
    case cpThumbnail:
    case cpAvailability:
        break;
    }
    if (!text.empty()) {
        TakeLabel(text);
    }
}

} // namespace ortelan
