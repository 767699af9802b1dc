#include "plugins/MiniKolesoPlugin.h"

#include "util/CodePage.h"
#include "util/LinkResolver.h"
#include "util/Recoding.h"
#include "util/UrlEncoding.h"

#include <array>

namespace ortelan {

using namespace plugin;

namespace {

constexpr std::array<std::u16string_view, 7> ColumnNames{
    columns::ItemArticle, columns::ItemName, columns::ItemScale,       columns::ProducerName,
    columns::ItemPrice,   columns::ItemURL,  columns::ItemAvailability};

enum TColumn : int {
    colArticle,
    colName,
    colScale,
    colProducer,
    colPrice,
    colURL,
    colAvailability
};

// The notes the shop shows instead of a price.
constexpr std::array<std::u16string_view, 2> NotAvailableNotes{u"Нет в наличии",
                                                               u"Скоро в продаже!"};

bool IsNotAvailableNote(std::u16string_view AText) {
    for (const std::u16string_view note : NotAvailableNotes) {
        if (SameAscii(AText, note)) {
            return true;
        }
    }
    return false;
}

bool IsScaleCharacter(char16_t c) {
    return (c >= u'0' && c <= u'9') || c == u':';
}

// "Масштаб: 1:43" → "1:43": the trailing run of digits and colons.
std::u16string TrailingScale(std::u16string_view AText) {
    std::size_t start = AText.size();
    while (start > 0 && IsScaleCharacter(AText[start - 1])) {
        --start;
    }
    return std::u16string(AText.substr(start));
}

// "Код: 12345" → "12345": what follows the last colon.
std::u16string AfterLastColon(std::u16string_view AText) {
    const std::size_t colon = AText.rfind(u':');
    return Trimmed(colon == std::u16string_view::npos ? AText : AText.substr(colon + 1));
}

} // namespace

std::u16string TMiniKolesoPlugin::GetColumnName(int AIndex) const {
    return ColumnNameAt(ColumnNames, AIndex);
}

std::u16string TMiniKolesoPlugin::URLTemplate() const {
    return std::u16string(SiteAddress) + u"/search/?fr_name=%s";
}

std::u16string TMiniKolesoPlugin::ResourceURL() const {
    return std::u16string(SiteAddress) + u"/";
}

std::u16string TMiniKolesoPlugin::PrepareSearchText(std::u16string_view AText) const {
    return URLEncodeAnsi(RecodeToAnsi(SpacesToPlus(AText), cpWindows1251));
}

// Page list: the "list_page" links before the offer table.

// The page-list pass reads only a search's first page: an offer left open by the last page of
// an earlier search ends here, so its title cannot run into the first offer of this one.
void TMiniKolesoPlugin::DoPageListBeforeParse(const void*) {
    FPageLinksParsed = false;
    FReadingData = false;
    FWaitingShopNumber = false;
    FTitle.clear();
}

void TMiniKolesoPlugin::DoPageListTag(TTextArg szTagName, TAttributes Attributes, TPosition,
                                      TPosition) {
    if (FPageLinksParsed) {
        return;
    }
    if (IsTag(szTagName, u"a") && AttributeIs(Attributes, u"class", u"list_page") &&
        HasAttribute(Attributes, u"href")) {
        AddLinkedPage(SiteAddress, AttributeValue(Attributes, u"href"));
    } else if (IsTag(szTagName, u"table") && AttributeIs(Attributes, u"class", u"productListing")) {
        FPageLinksParsed = true;
    }
}

// Content: from the "productListing" table to the end of the page, one "productListing-data"
// cell per offer: picture link, producer in bold, title link, attribute block (scale, then
// details after a line break), article block (in a font element), then the price or a note.

void TMiniKolesoPlugin::DoContentBeforeParse(const void*) {
    FCurrentRowIndex = 0;
    FContentPosition = cpNone;
    FContentPositions.Clear();
    FContentStarted = false;
    FContentParsed = false;
}

void TMiniKolesoPlugin::DoContentTag(TTextArg szTagName, TAttributes Attributes, TPosition,
                                     TPosition) {
    if (!FContentStarted && !FContentParsed && IsTag(szTagName, u"table") &&
        AttributeIs(Attributes, u"class", u"productListing")) {
        FContentStarted = true;
    }
    if (!FContentStarted || FContentParsed) {
        return;
    }
    if (FContentPositions.Has(cpPrice)) { // a: the tag after the price ends the offer
        FContentPositions.Clear();
        FReadingData = false;
        return;
    }
    if (FContentPositions.Empty() && IsTag(szTagName, u"td")) { // b
        if (AttributeIs(Attributes, u"class", u"productListing-data")) {
            FReadingData = true;
            if (RowCount() > 0) {
                ++FCurrentRowIndex;
            }
        }
        return;
    }
    if (FReadingData) {
        OfferTag(szTagName, Attributes);
    }
}

bool TMiniKolesoPlugin::Holds(TContentPosition AIn, TContentPosition ANotIn) const {
    return FContentPositions.Has(AIn) && !FContentPositions.Has(ANotIn);
}

void TMiniKolesoPlugin::OfferTag(TTextArg szTagName, TAttributes Attributes) {
    // The first rule whose condition holds acts.
    const int row = FCurrentRowIndex;
    if (!FContentPositions.Has(cpURL) && IsTag(szTagName, u"a")) { // c
        if (AttributeIs(Attributes, u"class", u"image-preview") &&
            HasAttribute(Attributes, u"href")) {
            SetValue(row, colURL, ResolveLink(SiteAddress, AttributeValue(Attributes, u"href")));
            FContentPositions.Include(cpURL);
        }
    } else if (Holds(cpURL, cpThumbnail) && IsTag(szTagName, u"img")) { // d
        if (HasAttribute(Attributes, u"src")) {
            FContentPositions.Include(cpThumbnail);
        }
    } else if (Holds(cpThumbnail, cpProducerName) && IsTag(szTagName, u"b")) { // e
        FContentPosition = cpProducerName;
    } else if (!FContentPositions.Has(cpTitle) && IsTag(szTagName, u"a")) { // f
        if (AttributeIs(Attributes, u"class", u"product-list-title product-name")) {
            FContentPosition = cpTitle;
        }
    } else if (!FContentPositions.Has(cpScale) && IsTag(szTagName, u"div")) { // g
        if (AttributeIs(Attributes, u"class", u"product-list-attributes-top")) {
            FContentPosition = cpScale;
        }
    } else if (Holds(cpScale, cpDetails)) { // h: inside the attribute block
        if (IsTag(szTagName, u"br")) {
            FContentPosition = cpDetails;
        } else if (IsTag(szTagName, u"/div")) {
            FContentPositions.Include(cpDetails);
            FContentPosition = cpNone;
        }
    } else if (!FContentPositions.Has(cpShopNumber) && IsTag(szTagName, u"div")) { // i
        if (AttributeIs(Attributes, u"class", u"product-list-attributes-bottom")) {
            FWaitingShopNumber = true;
        }
    } else if (FWaitingShopNumber) { // j: inside the article block
        if (IsTag(szTagName, u"font")) {
            FContentPosition = cpShopNumber;
        } else if (IsTag(szTagName, u"/div")) {
            FContentPositions.Include(cpShopNumber);
            FContentPosition = cpNone;
            FWaitingShopNumber = false;
        }
    } else if (!FContentPositions.Has(cpPrice) && IsTag(szTagName, u"span")) { // k
        if (SameAscii(Trimmed(AttributeValue(Attributes, u"class")), u"cost")) {
            FContentPosition = cpPrice;
        }
    }
}

void TMiniKolesoPlugin::DoContentText(TTextArg szText, TPosition, TPosition) {
    if (!FContentStarted || !FReadingData || FContentParsed) {
        return;
    }
    StoreText(Trimmed(szText));
    // A value state takes the first text run after its tag.
    if (FContentPosition != cpNone) {
        FContentPositions.Include(FContentPosition);
        FContentPosition = cpNone;
    }
}

void TMiniKolesoPlugin::StoreText(std::u16string_view AText) {
    const int row = FCurrentRowIndex;
    switch (FContentPosition) {
    case cpProducerName:
        SetValue(row, colProducer, ReReadAs(AText, cpWindows1251));
        break;
    case cpTitle:
        FTitle = AText;
        SetValue(row, colName, ReReadAs(FTitle, cpWindows1251));
        break;
    case cpScale:
        SetValue(row, colScale, TrailingScale(AText));
        break;
    case cpDetails:
        FTitle += u' ';
        FTitle += AText;
        SetValue(row, colName, ReReadAs(FTitle, cpWindows1251));
        break;
    case cpShopNumber:
        SetValue(row, colArticle, ReReadAs(AfterLastColon(AText), cpWindows1251));
        break;
    case cpPrice:
        SetValue(row, colPrice, PriceText(ParsePrice(AText, false)));
        break;
    case cpNone:
    case cpURL:
    case cpThumbnail:
        // A note in place of the price completes the offer without one.
        if (IsNotAvailableNote(AText)) {
            SetValue(row, colAvailability, u"N");
            FContentPosition = cpPrice;
        }
        break;
    }
}

} // namespace ortelan
