#include "plugins/SattlerCollectingPlugin.h"

#include "util/CodePage.h"
#include "util/LinkResolver.h"
#include "util/UrlEncoding.h"

#include <algorithm>
#include <array>

namespace ortelan {

using namespace plugin;

namespace {

constexpr std::array<std::u16string_view, 6> ColumnNames{
    columns::ItemName,    columns::ItemPrice, columns::ItemScale,
    columns::ItemArticle, columns::ItemURL,   columns::ItemAvailability};

enum TColumn : int { colName, colPrice, colScale, colArticle, colURL, colAvailability };

// The shop writes its pages in Windows-1252; the program reads them in its own code page.
constexpr int ShopCodePage = cpWindows1252;

constexpr std::u16string_view SearchTextKey = u"searchtext=";

// Bold texts that say the page holds no offers, compared whole and ignoring ASCII letter case.
constexpr std::array<std::u16string_view, 3> NoOffersNotices{
    u"Es wurden leider keine Suchergebnisse gefunden.", u"No searchresults found.", u"Wartung"};
constexpr std::u16string_view MaintenanceNotice = u"Der Shop wird zur Zeit gewartet.";
// Bold texts that are no offer titles: the page numbers and, above the list, the count.
constexpr std::u16string_view PageLine = u"Seite";
constexpr std::u16string_view CountLine = u"Produkt(e) gefunden";

// The availability block's texts, in the shop's own words.
constexpr std::u16string_view InStock = u"Stück";
constexpr std::u16string_view NotAvailable = u"Zur Zeit nicht verfügbar.";
constexpr std::u16string_view OrderNumberPrefix = u"Bestellnr. / Partnumber:";

bool IsNoOffersNotice(std::u16string_view ATitle) {
    return std::ranges::any_of(
               NoOffersNotices,
               [ATitle](std::u16string_view notice) { return SameAscii(ATitle, notice); }) ||
           Contains(ATitle, MaintenanceNotice);
}

// The value of AKey ("category=") in a link: up to the next "&" or the end; empty without it.
std::u16string_view LinkParameter(std::u16string_view AURL, std::u16string_view AKey) {
    const std::size_t at = AURL.find(AKey);
    if (at == std::u16string_view::npos) {
        return {};
    }
    const std::u16string_view value = AURL.substr(at + AKey.size());
    return value.substr(0, value.find(u'&'));
}

} // namespace

std::u16string CollapseSpaces(std::u16string_view AText) {
    std::u16string text;
    for (const char16_t c : AText) {
        if (c == u' ' && !text.empty() && text.back() == u' ') {
            continue;
        }
        text.push_back(c);
    }
    return text;
}

std::u16string TSattlerCollectingPlugin::GetColumnName(int AIndex) const {
    return ColumnNameAt(ColumnNames, AIndex);
}

std::u16string TSattlerCollectingPlugin::URLTemplate() const {
    return std::u16string(SiteAddress) +
           u"/shop/search/searchlist.php?searchtext=%s&form_UndOder=oder&form_sortieren_nach=1"
           u"&x=0&y=0&langu=DE&page=1";
}

std::u16string TSattlerCollectingPlugin::PrepareSearchText(std::u16string_view AText) const {
    return URLEncodeInCodePage(SpacesToPlus(AText), ShopCodePage);
}

std::u16string TSattlerCollectingPlugin::RewritePageLink(std::u16string_view AURL) const {
    const std::size_t at = AURL.find(SearchTextKey);
    if (at == std::u16string_view::npos) {
        return std::u16string(AURL);
    }
    const std::size_t valueAt = at + SearchTextKey.size();
    std::u16string link(AURL.substr(0, valueAt));
    const std::u16string_view rest = AURL.substr(valueAt);
    // The page text was read in the ANSI code page, so encoding it there gives the shop's own
    // bytes back; converting it to Windows-1252 first would turn its German letters into "?".
    const std::size_t ampersand = rest.find(u'&');
    if (ampersand == std::u16string_view::npos) {
        return link + URLEncodeAnsi(SpacesToPlus(rest));
    }
    return link + URLEncodeAnsi(rest.substr(0, ampersand)) + std::u16string(rest.substr(ampersand));
}

// Page list (first result page only): the page-navigation links ("maintext_u") but the page's
// first, up to the end of the table that holds them:
//   <tr><td><font class="maintext_bold">Seite 1 von 3</font>
//   <a class="maintext_u" href="…/searchlist.php?searchtext=porsche 911 weiß&…&page=2">2</a>
//   <a class="maintext_u" href="…/searchlist.php?langu=DE&page=3&searchtext=porsche 911 weiß">3</a>
//   </td></tr></table>
// The page's first such link is passed over: on the shop's pages it is the extended search at
// the head of the page.

void TSattlerCollectingPlugin::DoPageListBeforeParse(const void*) {
    FPageLinksParsed = false;
    FPageLinkAdded = false;
    FPageLinkAllowAppend = false;
}

void TSattlerCollectingPlugin::DoPageListTag(TTextArg szTagName, TAttributes Attributes, TPosition,
                                             TPosition) {
    if (FPageLinksParsed) {
        return;
    }
    if (IsTag(szTagName, u"a")) {
        if (AttributeIs(Attributes, u"class", u"maintext_u")) {
            TakePageLink(Attributes);
        }
    } else if (FPageLinkAdded && IsTag(szTagName, u"/table")) {
        FPageLinksParsed = true;
    }
}

// The first link is passed over; a later one without "href" adds nothing.
void TSattlerCollectingPlugin::TakePageLink(TAttributes Attributes) {
    if (!FPageLinkAllowAppend) {
        FPageLinkAllowAppend = true;
    } else if (HasAttribute(Attributes, u"href")) {
        AddLinkedPage(SiteAddress, RewritePageLink(AttributeValue(Attributes, u"href")));
        FPageLinkAdded = true;
    }
}

// Content (every result page): an offer is a bold title, a link to its item page around its
// picture, then four plain blocks in this order: product text (the scale first), price,
// availability, order number.
//   <tr><td colspan="2"><font class="maintext_bold">Porsche 911 Carrera RS 2.7   weiß</font>
//   </td></tr>
//   <tr><td width="110"><a href="…/show.php?category=12&productid=4711&p=1"><img …></a></td>
//   <td valign="top"><font class="maintext">1:43, Resin, Minichamps</font></td></tr>
//   <tr><td></td><td><font class="maintext">Preis: 49,95 EUR</font></td></tr>
//   <tr><td></td><td><font class="maintext">Stück</font></td></tr>
//   <tr><td></td><td><font class="maintext">Bestellnr. / Partnumber: 400061</font></td></tr>
// The plain blocks look alike: only the blocks already seen (the set) tell which one comes
// next. The state names the block being read; closing a block adds it to the set.

void TSattlerCollectingPlugin::DoContentBeforeParse(const void*) {
    RestartOfferRows();
    FContentPosition = cpNone;
    FContentPositions.Clear();
    FIsInfoAvailable = true;
}

// The first rule that applies acts; the order matters.
void TSattlerCollectingPlugin::DoContentTag(TTextArg szTagName, TAttributes Attributes, TPosition,
                                            TPosition) {
    const TContentPosition state = FContentPosition;
    if (FContentPositions.Empty() && IsTag(szTagName, u"font")) { // 1
        // Between offers, a bold font opens the next title.
        OpenTitle(Attributes);
    } else if (state == cpTitle && IsTag(szTagName, u"/font")) { // 2
        CloseBlock();
    } else if (FContentPositions.IsExactly(cpTitle) && IsTag(szTagName, u"a")) { // 3
        TakeItemLink(Attributes);
    } else if (state == cpURL && IsTag(szTagName, u"/a")) { // 4
        CloseBlock();
    } else if (FContentPositions.Has(cpURL) && IsTag(szTagName, u"font")) { // 5
        OpenPlainBlock(Attributes);
    } else if (state == cpProductText && IsTag(szTagName, u"/td")) { // 6
        // The product text ends with its cell, not with its font: every text run up to there
        // stores the scale again, the last one winning.
        CloseBlock();
    } else if ((state == cpPrice || state == cpAvailability || state == cpShopNumber) &&
               IsTag(szTagName, u"/font")) { // 7
        CloseBlock();
        if (FContentPositions.Has(cpShopNumber)) {
            // The order number completes the offer: the next bold title opens the next one.
            FContentPositions.Clear();
        }
    }
}

void TSattlerCollectingPlugin::CloseBlock() {
    FContentPositions.Include(FContentPosition);
    FContentPosition = cpNone;
}

// 1: only the "maintext_bold" font holds a title. The row advances before its text is read, so
// a page line between two offers leaves an empty row behind.
void TSattlerCollectingPlugin::OpenTitle(TAttributes Attributes) {
    if (!AttributeIs(Attributes, u"class", u"maintext_bold")) {
        return;
    }
    BeginOfferRow();
    FContentPosition = cpTitle;
}

// 3: the offer's address is built anew from the item link's category and product (either empty
// when the link lacks it); a link without "href" is passed over.
void TSattlerCollectingPlugin::TakeItemLink(TAttributes Attributes) {
    if (!HasAttribute(Attributes, u"href")) {
        return;
    }
    const std::u16string_view href = AttributeValue(Attributes, u"href");
    const std::u16string address = std::u16string(SiteAddress) + u"/shop/show/show.php?category=" +
                                   std::u16string(LinkParameter(href, u"category=")) +
                                   u"&productid=" +
                                   std::u16string(LinkParameter(href, u"productid=")) + u"&p=1";
    StoreValue(colURL, ResolveLink(SiteAddress, address));
    FContentPosition = cpURL;
    FContentPositions.Include(cpURL);
}

// 5: a "maintext" font after the item link is the plain block after the last one seen. An offer
// that lacks a block shifts the later ones by one, until an order number completes it.
void TSattlerCollectingPlugin::OpenPlainBlock(TAttributes Attributes) {
    if (!AttributeIs(Attributes, u"class", u"maintext")) {
        return;
    }
    if (FContentPositions.Has(cpAvailability)) {
        FContentPosition = cpShopNumber;
    } else if (FContentPositions.Has(cpPrice)) {
        FContentPosition = cpAvailability;
    } else if (FContentPositions.Has(cpProductText)) {
        FContentPosition = cpPrice;
    } else {
        FContentPosition = cpProductText;
    }
}

// A notice on a page without offers ends the reading of the page's titles; page numbers and the
// count above the list are bold too, but no titles. Every text run of a title overwrites it.
void TSattlerCollectingPlugin::TakeTitle(std::u16string_view szText) {
    const std::u16string title = Trimmed(szText);
    FContentPosition = cpNone;
    if (!FIsInfoAvailable) {
        return;
    }
    const bool noRowYet = RowCount() == 0;
    if (noRowYet && IsNoOffersNotice(title)) {
        FIsInfoAvailable = false;
        return;
    }
    if (Contains(title, PageLine) || (noRowYet && Contains(title, CountLine))) {
        return;
    }
    StoreValue(colName, ReReadAs(CollapseSpaces(title), ShopCodePage));
    FContentPosition = cpTitle;
}

// "1:43, Resin" and "1:18 (limitiert)" give the scale in front.
void TSattlerCollectingPlugin::TakeScale(std::u16string_view szText) {
    std::u16string_view scale = szText.substr(0, szText.find(u','));
    std::u16string text(scale);
    if (const std::size_t bracket = scale.find(u'('); bracket != std::u16string_view::npos) {
        text = Trimmed(scale.substr(0, bracket));
    }
    StoreValue(colScale, text);
    FContentPositions.Include(cpProductText);
}

// The page's text arrives as the shop's Windows-1252 bytes read in the ANSI code page, and the
// two texts are compared in that form. Any other text (a delivery time) changes nothing.
void TSattlerCollectingPlugin::TakeAvailability(std::u16string_view szText) {
    static const std::u16string inStock = AsReadInAnsi(InStock, ShopCodePage);
    static const std::u16string notAvailable = AsReadInAnsi(NotAvailable, ShopCodePage);
    if (SameAscii(szText, inStock)) {
        FContentPositions.Include(cpAvailability);
    } else if (szText == notAvailable) {
        StoreValue(colAvailability, u"N");
        FContentPositions.Include(cpAvailability);
    }
}

// Only a text that begins with the prefix holds the order number.
void TSattlerCollectingPlugin::TakeOrderNumber(std::u16string_view szText) {
    if (!BeginsWith(szText, OrderNumberPrefix)) {
        return;
    }
    StoreValue(colArticle, Trimmed(szText.substr(OrderNumberPrefix.size())));
    FContentPositions.Include(cpShopNumber);
}

void TSattlerCollectingPlugin::DoContentText(TTextArg szText, TPosition, TPosition) {
    switch (FContentPosition) {
    case cpTitle:
        TakeTitle(szText);
        break;
    case cpProductText:
        TakeScale(szText);
        break;
    case cpPrice:
        StorePrice(colPrice, szText);
        FContentPositions.Include(cpPrice);
        break;
    case cpAvailability:
        TakeAvailability(szText);
        break;
    case cpShopNumber:
        TakeOrderNumber(szText);
        break;
    case cpNone:
    case cpURL:
    case cpThumbnail:
        break;
    }
}

} // namespace ortelan
