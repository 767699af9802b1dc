#include "plugins/RitmonexxPlugin.h"

#include "util/CodePage.h"
#include "util/LinkResolver.h"

#include <array>

namespace ortelan {

using namespace plugin;

namespace {

using enum offercolumns::TColumn;

// The labels and notes of an offer, as the shop writes them: its pages are in Windows-1251, the
// program's own code page, so they arrive as written.
constexpr std::u16string_view ProducerLabel = u"Производитель:";
constexpr std::u16string_view ModelCodeLabel = u"Код модели:";
constexpr std::u16string_view ScaleLabel = u"Масштаб:";
constexpr std::u16string_view PriceLabel = u"Цена:";
constexpr std::u16string_view InStock = u"на складе";
constexpr std::u16string_view PageLinkTitle = u"Страница";

} // namespace

std::u16string TRitmonexxPlugin::GetColumnName(int AIndex) const {
    return ColumnNameAt(offercolumns::Names, AIndex);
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

// Content (every result page): only the "productListing" table is read, and everything inside
// it. Each offer sits in a table of its own within it:
//   <table><tr><td><a href="…"><img src="images/1201.jpg"></a></td>
//   <td class="smallText"><a href="…/product_info.php?products_id=1201"><b>Porsche 911 …</b></a>
//   <br>Производитель: <a href="…">MINICHAMPS</a><br>Код модели: <a href="…">430065101</a>
//   <br>Масштаб: 1:43<br><font color="#008000">на складе</font><br>Цена: <br><b>3,250.00 руб.</b>
//   </td></tr></table>
// The state names the value the next text runs hold; the set holds what the offer has shown.

void TRitmonexxPlugin::DoContentBeforeParse(const void*) {
    RestartOfferRows();
    FListing.Reset();
    FContentPosition = cpNone;
    FContentPositions.Clear();
    FTextValue.clear();
}

void TRitmonexxPlugin::DoContentTag(TTextArg szTagName, TAttributes Attributes, TPosition,
                                    TPosition) {
    if (IsTag(szTagName, u"table") && AttributeIs(Attributes, u"class", u"productListing")) {
        FListing.Begin();
    }
    if (FListing.IsOpen()) {
        ListingTag(szTagName, Attributes);
    }
}

// The first rule that applies acts; the order matters.
void TRitmonexxPlugin::ListingTag(TTextArg szTagName, TAttributes Attributes) {
    if (const TTableStep table = FListing.FollowTables(szTagName); table != TTableStep::Other) {
        // a, b: the listing itself is depth 1, and its own close ends the reading of the page.
        // Every closing table ends the offer, so that the next picture begins a new one.
        if (table == TTableStep::Closed && !FContentPositions.Empty()) {
            FContentPosition = cpNone;
            FContentPositions.Clear();
        }
    } else if (FContentPositions.Empty() && IsTag(szTagName, u"img")) { // c: a new offer
        BeginOfferRow();
        FContentPosition = cpThumbnail;
        FContentPositions.Include(cpThumbnail);
    } else if (FContentPositions.Has(cpThumbnail) && FContentPosition == cpNone &&
               IsTag(szTagName, u"a")) { // d
        OfferLink(Attributes);
    } else if ((FContentPosition == cpThumbnail || FContentPosition == cpTitle ||
                FContentPosition == cpProducerName || FContentPosition == cpShopNumber) &&
               IsTag(szTagName, u"/a")) { // e: the picture's and the labelled links end
        FContentPosition = cpNone;
    } else if (FContentPosition == cpAvailability && IsTag(szTagName, u"/font")) { // f
        FContentPosition = cpNone;
    }
}

// d: the offer's first link (after its picture's) is its title; later links are taken by the
// label before them.
void TRitmonexxPlugin::OfferLink(TAttributes Attributes) {
    if (!FContentPositions.Has(cpURL)) {
        if (HasAttribute(Attributes, u"href")) {
            StoreValue(colURL, ResolveLink(SiteAddress, AttributeValue(Attributes, u"href")));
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
    if (!FListing.IsOpen()) {
        return;
    }
    FTextValue = Trimmed(szText);
    StoreText();
}

// A state that holds a value stores every text run until a tag ends it, and joins the set.
void TRitmonexxPlugin::StoreText() {
    switch (FContentPosition) {
    case cpTitle:
        StoreValue(colName, ReReadAs(FTextValue, cpWindows1251));
        break;
    case cpProducerName:
        StoreValue(colProducer, ReReadAs(FTextValue, cpWindows1251));
        break;
    case cpShopNumber:
        StoreValue(colArticle, ReReadAs(FTextValue, cpWindows1251));
        break;
    case cpAvailability:
        if (FTextValue != InStock) {
            StoreValue(colAvailability, u"N");
        }
        break;
    case cpPrice:
        // The state lasts to the end of the offer: the last text run wins (an old price struck
        // through comes before the price asked).
        StorePrice(colPrice, FTextValue);
        break;
    default:
        LabelledLine();
        return;
    }
    FContentPositions.Include(FContentPosition);
}

// The unlinked lines after the producer: "Масштаб: 1:43", the availability right after it,
// and "Цена:" before the price.
void TRitmonexxPlugin::LabelledLine() {
    if (!FContentPositions.Has(cpProducerName)) {
        return;
    }
    if (!FContentPositions.Has(cpScale)) {
        const std::size_t label = FTextValue.find(ScaleLabel);
        if (label != std::u16string::npos) {
            StoreValue(colScale,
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
