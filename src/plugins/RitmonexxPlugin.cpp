#include "plugins/RitmonexxPlugin.h"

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

// The labels and notes of an offer, as the shop writes them.
constexpr std::u16string_view ProducerLabel = u"Производитель:";
constexpr std::u16string_view ModelCodeLabel = u"Код модели:";
constexpr std::u16string_view ScaleLabel = u"Масштаб:";
constexpr std::u16string_view PriceLabel = u"Цена:";
constexpr std::u16string_view InStock = u"на складе";
constexpr std::u16string_view PageLinkTitle = u"Страница";

} // namespace

std::u16string TRitmonexxPlugin::GetColumnName(int AIndex) const {
    return ColumnNameAt(ColumnNames, AIndex);
}

std::u16string TRitmonexxPlugin::URLTemplate() const {
    return std::u16string(SiteAddress) + u"/%s";
}

std::u16string TRitmonexxPlugin::PrepareSearchText(std::u16string_view AText) const {
    return std::u16string(CatalogueFilter) + TDiecastPlugin::PrepareSearchText(SpacesToPlus(AText));
}

// Page list: the page-number links ("pageResults" titled "Страница …") of the first block that
// has any; the cell holding them ends the collection.

void TRitmonexxPlugin::DoPageListBeforeParse(const void*) {
    FPageLinksParsed = false;
    FPageLinkAdded = false;
}

void TRitmonexxPlugin::DoPageListTag(TTextArg szTagName, TAttributes Attributes, TPosition,
                                     TPosition) {
    if (FPageLinksParsed) {
        return;
    }
    if (IsTag(szTagName, u"a")) {
        if (AttributeIs(Attributes, u"class", u"pageResults") &&
            Contains(AttributeValue(Attributes, u"title"), PageLinkTitle) &&
            HasAttribute(Attributes, u"href")) {
            AddLinkedPage(SiteAddress, AttributeValue(Attributes, u"href"));
            FPageLinkAdded = true;
        }
        return;
    }
    if (FPageLinkAdded && IsTag(szTagName, u"/td")) {
        FPageLinksParsed = true;
    }
}

// Content: only the "productListing" table is read. Each offer sits in a table of its own
// inside it: a picture, the title link, "Производитель:" and "Код модели:" each followed by a
// link, then lines for the scale, the availability (in a font element) and the price.

void TRitmonexxPlugin::DoContentBeforeParse(const void*) {
    FCurrentRowIndex = 0;
    FContentPosition = cpNone;
    FContentPositions.Clear();
    FContentStarted = false;
    FContentParsed = false;
    FTextValue.clear();
    FTableLevel = 0;
}

void TRitmonexxPlugin::DoContentTag(TTextArg szTagName, TAttributes Attributes, TPosition,
                                    TPosition) {
    if (!FContentStarted && !FContentParsed && IsTag(szTagName, u"table") &&
        AttributeIs(Attributes, u"class", u"productListing")) {
        FContentStarted = true;
    }
    if (FContentStarted && !FContentParsed) {
        ListingTag(szTagName, Attributes);
    }
}

void TRitmonexxPlugin::ListingTag(TTextArg szTagName, TAttributes Attributes) {
    // The first rule that applies acts.
    if (IsTag(szTagName, u"table")) { // a: the listing itself is depth 1
        ++FTableLevel;
    } else if (IsTag(szTagName, u"/table")) { // b: every closing table ends the offer
        --FTableLevel;
        FContentParsed = FTableLevel == 0;
        if (!FContentPositions.Empty()) {
            FContentPosition = cpNone;
            FContentPositions.Clear();
        }
    } else if (FContentPositions.Empty() && IsTag(szTagName, u"img")) { // c: a new offer
        if (RowCount() > 0) {
            ++FCurrentRowIndex;
        }
        FContentPosition = cpThumbnail;
        FContentPositions.Include(cpThumbnail);
    } else if (FContentPositions.Has(cpThumbnail) && FContentPosition == cpNone &&
               IsTag(szTagName, u"a")) { // d
        OfferLink(Attributes);
    } else if ((FContentPosition == cpThumbnail || FContentPosition == cpTitle ||
                FContentPosition == cpProducerName || FContentPosition == cpShopNumber) &&
               IsTag(szTagName, u"/a")) { // e
        FContentPosition = cpNone;
    } else if (FContentPosition == cpAvailability && IsTag(szTagName, u"/font")) { // f
        FContentPosition = cpNone;
    }
}

// The offer's first link is its title; later links are taken by the label before them.
void TRitmonexxPlugin::OfferLink(TAttributes Attributes) {
    if (!FContentPositions.Has(cpURL)) {
        if (HasAttribute(Attributes, u"href")) {
            SetValue(FCurrentRowIndex, colURL,
                     ResolveLink(SiteAddress, AttributeValue(Attributes, u"href")));
            FContentPositions.Include(cpURL);
            FContentPosition = cpTitle;
        }
        return;
    }
    if (!FContentPositions.Has(cpProducerName) && FTextValue == ProducerLabel) {
        FContentPosition = cpProducerName;
    } else if (!FContentPositions.Has(cpShopNumber) && FTextValue == ModelCodeLabel) {
        FContentPosition = cpShopNumber;
    }
}

void TRitmonexxPlugin::DoContentText(TTextArg szText, TPosition, TPosition) {
    if (!FContentStarted || FContentParsed) {
        return;
    }
    FTextValue = Trimmed(szText);
    StoreText(FCurrentRowIndex);
}

void TRitmonexxPlugin::StoreText(int ARow) {
    switch (FContentPosition) {
    case cpTitle:
        SetValue(ARow, colName, ReReadAs(FTextValue, cpWindows1251));
        break;
    case cpProducerName:
        SetValue(ARow, colProducer, ReReadAs(FTextValue, cpWindows1251));
        break;
    case cpShopNumber:
        SetValue(ARow, colArticle, ReReadAs(FTextValue, cpWindows1251));
        break;
    case cpAvailability:
        if (FTextValue != InStock) {
            SetValue(ARow, colAvailability, u"N");
        }
        break;
    case cpPrice:
        // The state lasts to the end of the offer: the last text run wins.
        SetValue(ARow, colPrice, PriceText(ParsePrice(FTextValue, false)));
        break;
    default:
        LabelledLine(ARow);
        return;
    }
    FContentPositions.Include(FContentPosition);
}

// The unlinked lines after the producer: "Масштаб: 1:43", the availability right after it,
// and "Цена:" before the price.
void TRitmonexxPlugin::LabelledLine(int ARow) {
    if (!FContentPositions.Has(cpProducerName)) {
        return;
    }
    if (!FContentPositions.Has(cpScale)) {
        const std::size_t label = FTextValue.find(ScaleLabel);
        if (label != std::u16string::npos) {
            SetValue(ARow, colScale,
                     Trimmed(std::u16string_view(FTextValue).substr(label + ScaleLabel.size())));
            FContentPositions.Include(cpScale);
        }
    }
    if (FContentPositions.Has(cpScale) && !FContentPositions.Has(cpAvailability)) {
        FContentPosition = cpAvailability;
    } else if (!FContentPositions.Has(cpPrice) && Contains(FTextValue, PriceLabel)) {
        FContentPosition = cpPrice;
    }
}

} // namespace ortelan
