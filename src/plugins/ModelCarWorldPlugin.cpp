#include "plugins/ModelCarWorldPlugin.h"

#include "util/CodePage.h"
#include "util/LinkResolver.h"
#include "util/Utf16Text.h"

#include <optional>
#include <string>

namespace ortelan {

using namespace plugin;

namespace {

using enum offercolumns::TColumn;

// Deliberately not through AsReadInAnsi: written with the real sharp s, the label matches only
// where page text holds that very character, which is where the page wrote the decimal reference
// "&#223;" (decoded with the text). The page's own UTF-8 bytes for "ß" and "&szlig;" arrive as
// other characters and give no scale. A known quirk, kept as it is: the shop writes the
// reference.
constexpr std::u16string_view ScaleLabel = u"Ma\u00DFstab";
constexpr std::u16string_view InStock = u"sofort lieferbar";
constexpr std::u16string_view ProducerLineEnd = u"Nr.";
constexpr std::u16string_view ProductLink = u"shopartic.php";
constexpr std::u16string_view PriceCellStyle = u"width:90px;text-align:center";

// The producer line reads "Minichamps - Nr. 400061": the producer is what precedes "Nr.",
// without the dash. Nothing when the line has no "Nr." or nothing before it.
std::optional<std::u16string> ProducerFromLine(std::u16string_view ALine) {
    const std::size_t end = ALine.find(ProducerLineEnd);
    if (end == std::u16string_view::npos) {
        return std::nullopt;
    }
    std::u16string producer = Trimmed(ALine.substr(0, end));
    if (producer.empty()) {
        return std::nullopt;
    }
    if (producer.back() == u'-') {
        producer.pop_back();
    }
    return Trimmed(producer);
}

} // namespace

std::u16string TModelCarWorldPlugin::GetColumnName(int AIndex) const {
    return ColumnNameAt(offercolumns::Names, AIndex);
}

std::u16string TModelCarWorldPlugin::URLTemplate() const {
    return std::u16string(SiteAddress) +
           u"/relaunch/shopsearch.php?sort=STOCK&f=*NR,*TYP,*MARKE,*HERSTELLER&start=1"
           u"&dif=10000&c=%s";
}

std::u16string TModelCarWorldPlugin::ResourceURL() const {
    return std::u16string(SiteAddress) + u"/relaunch/index.php?language=ru";
}

std::u16string TModelCarWorldPlugin::ItemURL() const {
    return std::u16string(SiteAddress) + u"/relaunch/shopartic.php?f=NR&c=" +
           FromAscii(std::to_string(OfferNumber()));
}

// The scale characters of the first word after the label ("Maßstab   1:18" gives "1:18").
std::u16string TModelCarWorldPlugin::ScaleFromLine(std::u16string_view ALine) {
    return ScaleAfterLabel(ALine, ScaleLabel.size());
}

// Page list (first result page only): a navigation table above the offers holds one small table
// per page, the page shown without a link:
//   <table class="navigation"><tr>
//   <td><table class="searchmenubox"><tr><td><b>1</b></td></tr></table></td>
//   <td><table class="searchmenubox"><tr><td><a href="http://…&start=10001&dif=10000&c=…">2</a>
//   …
//   </tr></table>
//   <a name="400061"></a>        (the first offer)
// Each "searchmenubox" table waits for the first link after it, in it or in a later one ("weiter"
// repeats a page, which the page list drops); the first named anchor ends the navigation, so
// the tables under the offers are not read. A table still waiting for its link then waits on
// into the next search, and a named anchor does not end the navigation while one waits.

void TModelCarWorldPlugin::DoPageListBeforeParse(const void*) {
    FPageLinksParsed = false;
}

void TModelCarWorldPlugin::DoPageListTag(TTextArg szTagName, TAttributes Attributes, TPosition,
                                         TPosition) {
    if (FPageLinksParsed) {
        return;
    }
    if (IsTag(szTagName, u"table")) { // 1
        if (AttributeIs(Attributes, u"class", u"searchmenubox")) {
            FPageListPosition = ppWaitingData;
        }
    } else if (FPageListPosition == ppWaitingData && IsTag(szTagName, u"a")) { // 2
        if (HasAttribute(Attributes, u"href")) {
            AddLinkedPage(SiteAddress, AttributeValue(Attributes, u"href"));
            FPageListPosition = ppNone;
        }
    } else if (IsTag(szTagName, u"a") && HasAttribute(Attributes, u"name")) { // 3
        FPageLinksParsed = true;
    }
}

// Content (every result page): a named anchor opens each offer, and its table follows:
//   <a name="400061"></a>
//   <table class="product"><tr>
//   <td rowspan="2"><a href="shopartic.php?f=NR&c=400061"><img src="…/400061.jpg"></a></td>
//   <td><font class="product_title">Porsche 911 Carrera 4S (991) 2012 Weiß</font><br>
//   <font class="product_text">Ma&#223;stab 1:43<br>
//   Minichamps - Nr. 400061</font><br>
//   <font class="product_text">sofort lieferbar</font></td>
//   </tr><tr>
//   <td><a href="shopartic.php?f=NR&c=400061">Details</a></td>
//   <td class="price"><span class="alt">59,95 &euro;</span></td>     (the old price)
//   <td style="width:90px;text-align:center">49,95 €</td>
//   </tr></table>
// The set orders the offer's parts: the title first; the first "product_text" font holds the
// scale line, then the producer line; a later one the availability. The product link counts
// only after the producer line (the picture's link before the title does not), and the prices
// only after the link has stored the offer's address. The article number and the address are
// made from the anchor's number.

void TModelCarWorldPlugin::DoContentBeforeParse(const void*) {
    RestartOfferRows();
    FContentPosition = cpNone;
    FContentPositions.Clear();
}

// 1: a named anchor opens an offer (the state stays); a name that is no number, or a negative
// one, shuts its title out, but its row has been taken. A link to the product script, once the
// producer line has been seen, holds the offer's address in its text.
void TModelCarWorldPlugin::TakeAnchor(TAttributes Attributes) {
    if (HasAttribute(Attributes, u"name")) {
        BeginNumberedOffer(AttributeValue(Attributes, u"name"));
        FContentPositions.Clear();
    } else if (FContentPositions.Has(cpProducerName) &&
               BeginsWith(AttributeValue(Attributes, u"href"), ProductLink)) {
        FContentPosition = cpProductURL;
    }
}

// The first rule that applies acts; the order matters.
void TModelCarWorldPlugin::DoContentTag(TTextArg szTagName, TAttributes Attributes, TPosition,
                                        TPosition) {
    const bool hasTitle = FContentPositions.Has(cpProductTitle);
    if (IsTag(szTagName, u"a")) { // 1
        TakeAnchor(Attributes);
    } else if (FContentPosition == cpProductURL && IsTag(szTagName, u"/a")) { // 2
        FContentPosition = cpNone;
    } else if (!hasTitle && OfferNumber() >= 0 && IsTag(szTagName, u"font")) { // 3
        if (AttributeIs(Attributes, u"class", u"product_title")) {
            FContentPosition = cpProductTitle;
        }
    } else if (FContentPosition == cpProductTitle && IsTag(szTagName, u"/font")) { // 4
        FContentPosition = cpNone;
    } else if (hasTitle && IsTag(szTagName, u"font")) { // 5
        // Until the producer line has been read, a text font holds scale and producer; after
        // it, the availability.
        if (AttributeIs(Attributes, u"class", u"product_text")) {
            FContentPosition =
                FContentPositions.Has(cpProducerName) ? cpAvailability : cpProductText;
        }
    } else if ((FContentPosition == cpProductText || FContentPosition == cpAvailability) &&
               IsTag(szTagName, u"/font")) { // 6
        FContentPosition = cpNone;
    } else if (FContentPositions.Has(cpProductURL) && IsTag(szTagName, u"span")) { // 7
        if (AttributeIs(Attributes, u"class", u"alt")) {
            FContentPosition = cpOldPrice;
        }
    } else if (FContentPosition == cpOldPrice && IsTag(szTagName, u"/span")) { // 8
        FContentPosition = cpNone;
    } else if (FContentPositions.Has(cpProductURL) && IsTag(szTagName, u"td")) { // 9
        // The price cell is told by its style, written without spaces.
        if (Contains(AttributeValue(Attributes, u"style"), PriceCellStyle)) {
            FContentPosition = cpNewPrice;
        }
    } else if (FContentPosition == cpNewPrice && IsTag(szTagName, u"/td")) { // 10
        FContentPosition = cpNone;
    }
}

// The lines of the first product text font, trimmed: the scale line, then the producer line.
// Every line after the scale line is read as a producer line (one without "Nr." stores
// nothing), and the first of them makes the next product text font the availability (5).
void TModelCarWorldPlugin::TakeProductText(std::u16string_view AText) {
    const std::u16string line = Trimmed(AText);
    if (BeginsWith(line, ScaleLabel)) {
        StoreValue(colScale, ScaleFromLine(line));
        FContentPositions.Include(cpScale);
        return;
    }
    if (!FContentPositions.Has(cpScale)) {
        return;
    }
    if (const std::optional<std::u16string> producer = ProducerFromLine(line)) {
        StoreValue(colProducer, ReReadAs(*producer, cpUTF8));
    }
    FContentPositions.Include(cpProducerName);
}

// Every text run in a state stores again: the last one wins. The state then joins the set.
void TModelCarWorldPlugin::DoContentText(TTextArg szText, TPosition, TPosition) {
    switch (FContentPosition) {
    case cpProductTitle:
        StoreValue(colName, ReReadAs(Trimmed(szText), cpUTF8));
        StoreValue(colArticle, FromAscii(std::to_string(OfferNumber())));
        break;
    case cpProductText:
        // Its lines add the scale and the producer to the set instead.
        TakeProductText(szText);
        return;
    case cpAvailability:
        // Any run but "sofort lieferbar" (in any letter case), blank runs too, marks the offer
        // not available.
        if (!SameAscii(szText, InStock)) {
            StoreValue(colAvailability, u"N");
        }
        break;
    case cpProductURL:
        StoreValue(colURL, ResolveLink(SiteAddress, ItemURL()));
        break;
    case cpOldPrice:
        StorePrice(colOldPrice, szText);
        break;
    case cpNewPrice:
        StorePrice(colPrice, szText);
        break;
    case cpNone:
    case cpScale:
    case cpProducerName:
        return;
    }
    FContentPositions.Include(FContentPosition);
}

} // namespace ortelan
