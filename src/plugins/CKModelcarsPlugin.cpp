#include "plugins/CKModelcarsPlugin.h"

#include "util/CodePage.h"
#include "util/LinkResolver.h"

namespace ortelan {

using namespace plugin;

namespace {

using enum offercolumns::TColumn;

constexpr std::u16string_view InStock = u"In Stock";

// The article number follows "/p/" in an offer's link ("/en/p/400061/porsche-911/" gives
// "400061"); a link without "/p/" gives the digits from its third character.
std::u16string ArticleFromLink(std::u16string_view url) {
    const std::size_t marker = url.find(u"/p/");
    const std::size_t start = marker == std::u16string_view::npos ? 2 : marker + 3;
    return DigitsAt(url, start);
}

} // namespace

std::u16string TCKModelcarsPlugin::GetColumnName(int AIndex) const {
    return ColumnNameAt(offercolumns::Names, AIndex);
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

// The scale is the first " 1:" and the scale characters after it; the title before it is the
// name and the rest the producer ("1:43Spark" gives "1:43" and "Spark").
TCKModelcarsPlugin::TTitleParts TCKModelcarsPlugin::SplitTitle(std::u16string_view ATitle) {
    const std::size_t scaleAt = ATitle.find(u" 1:");
    if (scaleAt == std::u16string_view::npos) {
        return {std::u16string(ATitle), {}, {}};
    }
    std::size_t end = scaleAt + 1;
    while (end < ATitle.size() && IsScaleChar(ATitle[end])) {
        ++end;
    }
    return {Trimmed(ATitle.substr(0, scaleAt)),
            std::u16string(ATitle.substr(scaleAt + 1, end - scaleAt - 1)),
            Trimmed(ATitle.substr(end))};
}

// Page list (first result page only): the page numbers stand above the offer list, one block
// each, the page shown without a link:
//   <div class="div_seitenzahlen">
//     <div class="div_seitenzahlen_seite"><span class="span_aktiv">1</span></div>
//     <div class="div_seitenzahlen_seite"><a href="…/a-10008/s-2/?s=porsche+911">2</a></div>
//   </div>
//   <div class="div_liste">…
// Each block waits for the first link after it, in the block or a later one (the block of the
// page shown has none; "»" repeats a page, which the page list drops). The offer list
// ("div_liste") ends the page numbers, so those under it are not read; a block still waiting
// for its link then waits on into the next search.

void TCKModelcarsPlugin::DoPageListBeforeParse(const void*) {
    FPageLinksParsed = false;
}

void TCKModelcarsPlugin::DoPageListTag(TTextArg szTagName, TAttributes Attributes, TPosition,
                                       TPosition) {
    if (FPageLinksParsed) {
        return;
    }
    if (IsTag(szTagName, u"div")) { // 1
        if (AttributeIs(Attributes, u"class", u"div_seitenzahlen_seite")) {
            FPageListPosition = ppWaitingData;
        } else if (AttributeIs(Attributes, u"class", u"div_liste")) {
            FPageLinksParsed = true;
        }
    } else if (FPageListPosition == ppWaitingData && IsTag(szTagName, u"a") &&
               HasAttribute(Attributes, u"href")) { // 2
        AddLinkedPage(SiteAddress, AttributeValue(Attributes, u"href"));
        FPageListPosition = ppNone;
    }
}

// Content (every result page): one block per offer, anywhere on the page:
//   <div class="div_liste_punkt">
//     <div class="div_liste_punkt_bild"><a href="/en/p/400061/porsche-911-carrera-4s-2012/">
//       <img src="/bilder/400061.jpg"></a></div>
//     <h2>Porsche 911 Carrera 4S (991) 2012 1:43 Minichamps</h2>
//     <div class="div_liste_punkt_verfuegbar">In Stock</div>
//     <div class="div_liste_punkt_preis">49,95 EUR
//       <span class="span_liste_punkt_preis_rabatt">59,95 EUR</span></div>
//   </div>
// (the price block is "div_startteaser_punkt_preis" on some pages). The state names the value
// the text runs hold; the set holds what the offer has shown. A block's state lasts until its own
// "/div", however many "div"s it holds, and every text run in it stores again: the last one wins.

void TCKModelcarsPlugin::DoContentBeforeParse(const void*) {
    RestartOfferRows();
    FContentPosition = cpNone;
    FContentPositions.Clear();
    FDivLevel = 0;
    FPositionDivLevel = 0;
}

// The first rule that applies acts; the order matters.
void TCKModelcarsPlugin::DoContentTag(TTextArg szTagName, TAttributes Attributes, TPosition,
                                      TPosition) {
    if (FContentPosition == cpShopNumber && IsTag(szTagName, u"a")) { // 1
        TakeOfferLink(Attributes);
    } else if (FContentPositions.Has(cpShopNumber) && IsTag(szTagName, u"h2")) { // 2
        // The title; only after the offer's link, and again for a second heading.
        FContentPosition = cpTitle;
    } else if (FContentPosition == cpTitle && IsTag(szTagName, u"/h2")) { // 3
        FContentPosition = cpNone;
    } else if (FContentPosition == cpPrice && IsTag(szTagName, u"span")) { // 4
        // Any span in the price block ends up here; only the discount's holds the old price.
        if (AttributeIs(Attributes, u"class", u"span_liste_punkt_preis_rabatt")) {
            FContentPosition = cpOldPrice;
        }
    } else if (FContentPosition == cpOldPrice && IsTag(szTagName, u"/span")) { // 5
        // The old price is left by its span alone: a "/div" in it only counts the depth (7).
        FContentPosition = cpNone;
    } else if (IsTag(szTagName, u"div")) { // 6
        OpenDivBlock(Attributes);
    } else if (IsTag(szTagName, u"/div")) { // 7
        CloseDivBlock();
    }
}

// 1: every link from the start of the offer block to its title (or to its first availability or
// price block) gives the offer's address and article number, both empty without "href": the
// last one counts.
void TCKModelcarsPlugin::TakeOfferLink(TAttributes Attributes) {
    FCurrentArticle.clear();
    FCurrentURL.clear();
    if (HasAttribute(Attributes, u"href")) {
        FCurrentURL = AttributeValue(Attributes, u"href");
        FCurrentArticle = ArticleFromLink(FCurrentURL);
    }
    FContentPositions.Include(cpShopNumber);
}

// 6: the offer block begins an offer; the availability and price blocks set their state. Any
// other "div" only deepens the page.
void TCKModelcarsPlugin::OpenDivBlock(TAttributes Attributes) {
    ++FDivLevel;
    if (AttributeIs(Attributes, u"class", u"div_liste_punkt")) {
        FContentPositions.Clear();
        BeginOfferRow();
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

// 7: the "/div" back at the depth of the block that set the state ends it.
void TCKModelcarsPlugin::CloseDivBlock() {
    const bool blockState = FContentPosition == cpShopNumber ||
                            FContentPosition == cpAvailability || FContentPosition == cpPrice;
    if (blockState && FPositionDivLevel == FDivLevel) {
        FContentPosition = cpNone;
        FPositionDivLevel = 0;
    }
    --FDivLevel;
}

// The title gives name, scale and producer; the article and the address come from the link.
void TCKModelcarsPlugin::TakeTitle(std::u16string_view AText) {
    const TTitleParts title = SplitTitle(AText);
    StoreValue(colName, ReReadAs(title.Name, cpUTF8));
    StoreValue(colProducer, ReReadAs(title.Producer, cpUTF8));
    StoreValue(colScale, title.Scale);
    StoreValue(colArticle, FCurrentArticle);
    StoreValue(colURL, ResolveLink(SiteAddress, FCurrentURL));
}

// The texts are taken as they come, untrimmed.
void TCKModelcarsPlugin::DoContentText(TTextArg szText, TPosition, TPosition) {
    switch (FContentPosition) {
    case cpTitle:
        TakeTitle(szText);
        break;
    case cpAvailability:
        // Any run but "In Stock" (in any letter case), blank runs too, marks the offer not
        // available; "In Stock" never takes the mark back.
        if (!SameAscii(szText, InStock)) {
            StoreValue(colAvailability, u"N");
        }
        break;
    case cpOldPrice:
        StorePrice(colOldPrice, szText);
        break;
    case cpPrice:
        StorePrice(colPrice, szText);
        break;
    case cpNone:
    case cpShopNumber:
        return;
    }
    FContentPositions.Include(FContentPosition);
}

} // namespace ortelan
