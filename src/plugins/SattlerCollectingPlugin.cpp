#include "plugins/SattlerCollectingPlugin.h"

#include "plugins/RecogniserHelpers.h"
#include "util/CodePage.h"
#include "util/LinkResolver.h"
#include "util/UrlEncoding.h"

#include <array>

namespace ortelan {

using namespace plugin;

namespace {

constexpr std::array<std::u16string_view, 6> ColumnNames{
    columns::ItemName,    columns::ItemPrice, columns::ItemScale,
    columns::ItemArticle, columns::ItemURL,   columns::ItemAvailability};

enum TColumn : int { colName, colPrice, colScale, colArticle, colURL, colAvailability };

constexpr std::u16string_view SearchTextKey = u"searchtext=";

// Bold texts that say the page holds no offers, compared whole and ignoring ASCII letter case.
constexpr std::array<std::u16string_view, 3> NoOffersNotices{
    u"Es wurden leider keine Suchergebnisse gefunden.", u"No searchresults found.", u"Wartung"};
constexpr std::u16string_view MaintenanceNotice = u"Der Shop wird zur Zeit gewartet.";
// Bold texts that are no offer titles: the page numbers and, above the list, the count.
constexpr std::u16string_view PageLine = u"Seite";
constexpr std::u16string_view CountLine = u"Produkt(e) gefunden";

// As the page text arrives (read in the ANSI code page): "ü" is "ь".
constexpr std::u16string_view InStock = u"Stьck";
constexpr std::u16string_view NotAvailable = u"Zur Zeit nicht verfьgbar.";
constexpr std::u16string_view OrderNumberPrefix = u"Bestellnr. / Partnumber:";

bool IsNoOffersNotice(std::u16string_view ATitle) {
    for (const std::u16string_view notice : NoOffersNotices) {
        if (SameAscii(ATitle, notice)) {
            return true;
        }
    }
    return Contains(ATitle, MaintenanceNotice);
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
    return URLEncodeInCodePage(SpacesToPlus(AText), cpWindows1252);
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

// Page list: the page-navigation links ("maintext_u"), all but the page's first, up to the end
// of the table that holds them.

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
        if (!AttributeIs(Attributes, u"class", u"maintext_u")) {
            return;
        }
        if (!FPageLinkAllowAppend) {
            FPageLinkAllowAppend = true;
            return;
        }
        if (HasAttribute(Attributes, u"href")) {
            AddLinkedPage(SiteAddress, RewritePageLink(AttributeValue(Attributes, u"href")));
            FPageLinkAdded = true;
        }
        return;
    }
    if (FPageLinkAdded && IsTag(szTagName, u"/table")) {
        FPageLinksParsed = true;
    }
}

// Content: an offer is a bold title, a link to its page, then four plain blocks in this order:
// product text (with the scale), price, availability, order number. Only the blocks already
// seen tell which block comes next.

void TSattlerCollectingPlugin::DoContentBeforeParse(const void*) {
    FCurrentRowIndex = 0;
    FContentPosition = cpNone;
    FContentPositions.Clear();
    FIsInfoAvailable = true;
}

void TSattlerCollectingPlugin::CloseBlock() {
    FContentPositions.Include(FContentPosition);
    FContentPosition = cpNone;
}

void TSattlerCollectingPlugin::StartOffer(TAttributes Attributes) {
    if (!AttributeIs(Attributes, u"class", u"maintext_bold")) {
        return;
    }
    if (RowCount() > 0) {
        ++FCurrentRowIndex;
    }
    FContentPosition = cpTitle;
}

void TSattlerCollectingPlugin::TakeItemLink(TAttributes Attributes) {
    if (!HasAttribute(Attributes, u"href")) {
        return;
    }
    const std::u16string_view href = AttributeValue(Attributes, u"href");
    const std::u16string address = std::u16string(SiteAddress) + u"/shop/show/show.php?category=" +
                                   std::u16string(LinkParameter(href, u"category=")) +
                                   u"&productid=" +
                                   std::u16string(LinkParameter(href, u"productid=")) + u"&p=1";
    SetValue(FCurrentRowIndex, colURL, ResolveLink(SiteAddress, address));
    FContentPosition = cpURL;
    FContentPositions.Include(cpURL);
}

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

void TSattlerCollectingPlugin::DoContentTag(TTextArg szTagName, TAttributes Attributes, TPosition,
                                            TPosition) {
    const TContentPosition state = FContentPosition;
    // The first rule that applies acts; the order matters.
    if (FContentPositions.Empty() && IsTag(szTagName, u"font")) { // 1
        StartOffer(Attributes);
    } else if (state == cpTitle && IsTag(szTagName, u"/font")) { // 2
        CloseBlock();
    } else if (FContentPositions.IsExactly(cpTitle) && IsTag(szTagName, u"a")) { // 3
        TakeItemLink(Attributes);
    } else if (state == cpURL && IsTag(szTagName, u"/a")) { // 4
        CloseBlock();
    } else if (FContentPositions.Has(cpURL) && IsTag(szTagName, u"font")) { // 5
        OpenPlainBlock(Attributes);
    } else if (state == cpProductText && IsTag(szTagName, u"/td")) { // 6
        CloseBlock();
    } else if ((state == cpPrice || state == cpAvailability || state == cpShopNumber) &&
               IsTag(szTagName, u"/font")) { // 7
        CloseBlock();
        if (FContentPositions.Has(cpShopNumber)) {
            FContentPositions.Clear(); // the offer is complete
        }
    }
}

// A notice on a page without offers ends the reading of the page; page numbers and the count
// above the list are bold too, but no titles.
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
    SetValue(FCurrentRowIndex, colName, ReReadAs(CollapseSpaces(title), cpWindows1252));
    FContentPosition = cpTitle;
}

// "1:43, Resin" and "1:18 (limitiert)" give the scale in front.
void TSattlerCollectingPlugin::TakeScale(std::u16string_view szText) {
    std::u16string_view scale = szText.substr(0, szText.find(u','));
    std::u16string text(scale);
    if (const std::size_t bracket = scale.find(u'('); bracket != std::u16string_view::npos) {
        text = Trimmed(scale.substr(0, bracket));
    }
    SetValue(FCurrentRowIndex, colScale, text);
    FContentPositions.Include(cpProductText);
}

void TSattlerCollectingPlugin::TakeAvailability(std::u16string_view szText) {
    if (SameAscii(szText, InStock)) {
        FContentPositions.Include(cpAvailability);
    } else if (szText == NotAvailable) {
        SetValue(FCurrentRowIndex, colAvailability, u"N");
        FContentPositions.Include(cpAvailability);
    }
}

void TSattlerCollectingPlugin::TakeOrderNumber(std::u16string_view szText) {
    if (!BeginsWith(szText, OrderNumberPrefix)) {
        return;
    }
    SetValue(FCurrentRowIndex, colArticle, Trimmed(szText.substr(OrderNumberPrefix.size())));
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
        SetValue(FCurrentRowIndex, colPrice, PriceText(ParsePrice(szText, false)));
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
