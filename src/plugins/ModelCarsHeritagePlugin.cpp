#include "plugins/ModelCarsHeritagePlugin.h"

#include "util/CodePage.h"
#include "util/LinkResolver.h"
#include "util/Recoding.h"
#include "util/UrlEncoding.h"

#include <array>

namespace ortelan {

using namespace plugin;

namespace {

constexpr std::array<std::u16string_view, 5> ColumnNames{columns::ItemArticle, columns::ItemName,
                                                         columns::ItemScale, columns::ProducerName,
                                                         columns::ItemPrice};

enum TColumn : int { colArticle, colName, colScale, colProducer, colPrice };

constexpr std::u16string_view ContextParameter = u"Context=";

constexpr bool IsHexDigit(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

// A raw "%" in front of AText would be read by the server as an escape together with its first
// two characters ("%fe" of "ferrari" is one byte).
bool WouldFormAnEscape(std::u16string_view AText) {
    return AText.size() >= 2 && IsHexDigit(AText[0]) && IsHexDigit(AText[1]);
}

} // namespace

std::u16string TModelCarsHeritagePlugin::GetColumnName(int AIndex) const {
    return ColumnNameAt(ColumnNames, AIndex);
}

std::u16string TModelCarsHeritagePlugin::URLTemplate() const {
    return std::u16string(SiteAddress) +
           u"/main1.asp?Context=%s&CarProducerID=0&Scale=0&ProducerID=0&CarTypeID=0&db=models_mb"
           u"&lang=RU&PageNo=1&ModelCode=&PageSize=20&isAvailableOnly=on";
}

std::u16string TModelCarsHeritagePlugin::ResourceURL() const {
    return std::u16string(SiteAddress) + u"/store2.asp?lang=RU";
}

// The shop matches the phrase as a pattern: every space and both ends become the wildcard "%".
// The leading wildcard goes raw, as the shop's own search form sends it, unless the server
// would take it for an escape; then it is encoded like the others.
std::u16string TModelCarsHeritagePlugin::PrepareSearchText(std::u16string_view AText) const {
    const std::u16string pattern = ReplaceAll(AText, u" ", u"%");
    const std::u16string encoded = URLEncodeAnsi(RecodeToAnsi(pattern, cpWindows1251) + u"%");
    return (WouldFormAnEscape(encoded) ? u"%25" : u"%") + encoded;
}

// Page list: the pager stands between the first "br" and the offer table; its first link (the
// page shown) is skipped.

void TModelCarsHeritagePlugin::DoPageListBeforeParse(const void*) {
    FPageLinksStarted = false;
    FPageLinksParsed = false;
    FPageLinkSkipped = false;
}

// The shop's pager links carry the phrase in "Context" as the server decoded it; it is encoded
// again before the page is requested. As the last parameter it goes through PrepareSearchText
// whole, which wraps it in wildcards once more. The link always follows a "/" of the plugin's
// own, so one that starts with "/" gives "//" after the host, as this pager has always been
// read; a link that names no page at all ("javascript:...") gives none.
std::u16string TModelCarsHeritagePlugin::PageAddress(std::u16string_view AHref) const {
    if (ResolveLink(SiteAddress, AHref).empty()) {
        return {};
    }
    std::u16string address = std::u16string(SiteAddress) + u"/";
    const std::size_t contextAt = AHref.find(ContextParameter);
    if (contextAt == std::u16string_view::npos) {
        return address.append(AHref);
    }
    const std::size_t valueAt = contextAt + ContextParameter.size();
    const std::u16string_view value = AHref.substr(valueAt);
    address.append(AHref.substr(0, valueAt));
    const std::size_t valueEnd = value.find(u'&');
    if (valueEnd == std::u16string_view::npos) {
        return address.append(PrepareSearchText(value));
    }
    return address.append(URLEncodeAnsi(value.substr(0, valueEnd))).append(value.substr(valueEnd));
}

void TModelCarsHeritagePlugin::DoPageListTag(TTextArg szTagName, TAttributes Attributes, TPosition,
                                             TPosition) {
    if (FPageLinksParsed) {
        return;
    }
    if (IsTag(szTagName, u"br")) {
        FPageLinksStarted = true;
    } else if (FPageLinksStarted && IsTag(szTagName, u"a")) {
        if (!FPageLinkSkipped) {
            FPageLinkSkipped = true;
        } else if (HasAttribute(Attributes, u"href")) {
            AddLinkedPage(SiteAddress, PageAddress(AttributeValue(Attributes, u"href")));
        }
    } else if (IsTag(szTagName, u"table")) {
        FPageLinksParsed = true;
    }
}

// Content (every result page): the page's first table holds the offers, and everything inside
// it; its own close ends the reading of the page. After a head row, one row per offer:
//   <tr><td><a href="model.asp?id=10412"><img src="pics/small/10412.jpg"></a></td>
//   <td><font size="-1">AG-403-1</font><br>
//       <b>Москвич-403 седан</b><br>
//       1962<br>        (the year, not stored)
//       1:43<br>
//       Агат
//   </td>
//   <td align="right"><font size="4">1 234,50 руб.</font></td></tr>
// The state names the value the next text run holds; after every tag it joins the set of what
// the offer has shown, which tells the line breaks apart.

void TModelCarsHeritagePlugin::DoContentBeforeParse(const void*) {
    RestartOfferRows();
    FOfferTable.Reset();
    FContentPosition = cpNone;
    FContentPositions.Clear();
}

void TModelCarsHeritagePlugin::DoContentTag(TTextArg szTagName, TAttributes Attributes, TPosition,
                                            TPosition) {
    if (IsTag(szTagName, u"table")) {
        FOfferTable.Begin();
    }
    if (!FOfferTable.IsOpen()) {
        return;
    }
    TakeOfferTag(szTagName, Attributes);
    if (FContentPosition != cpNone) {
        FContentPositions.Include(FContentPosition);
    }
}

// The first rule that applies acts; the order matters.
void TModelCarsHeritagePlugin::TakeOfferTag(TTextArg szTagName, TAttributes Attributes) {
    if (const TTableStep table = FOfferTable.FollowTables(szTagName); table != TTableStep::Other) {
        // a, b: a table nested in an offer row closes without ending the offer table; every
        // closing table ends the offer.
        if (table == TTableStep::Closed && !FContentPositions.Empty()) {
            FContentPosition = cpNone;
            FContentPositions.Clear();
        }
    } else if (FContentPositions.Empty() && IsTag(szTagName, u"img")) { // c: the picture
        BeginOfferRow();
        FContentPosition = cpThumbnail;
        FContentPositions.Include(cpThumbnail);
    } else if (FContentPositions.IsExactly(cpThumbnail) && IsTag(szTagName, u"font")) { // d
        // The article, in a small font.
        if (AttributeIs(Attributes, u"size", u"-1")) {
            FContentPosition = cpShopNumber;
        }
    } else if (FContentPositions.HasBut(cpShopNumber, cpTitle) && IsTag(szTagName, u"b")) { // e
        FContentPosition = cpTitle;
    } else if (FContentPositions.HasBut(cpTitle, cpYear) && IsTag(szTagName, u"br")) { // f
        FContentPosition = cpYear;
    } else if (FContentPositions.HasBut(cpYear, cpScale) && IsTag(szTagName, u"br")) { // g
        FContentPosition = cpScale;
    } else if (FContentPositions.HasBut(cpScale, cpProducerName) && IsTag(szTagName, u"br")) { // h
        FContentPosition = cpProducerName;
    } else if (FContentPositions.HasBut(cpProducerName, cpPrice) &&
               IsTag(szTagName, u"font")) { // i
        // The price, in a large font.
        if (AttributeIs(Attributes, u"size", u"4")) {
            FContentPosition = cpPrice;
        }
    } else if (FContentPositions.Has(cpPrice) && IsTag(szTagName, u"/tr")) { // j
        // The offer's row ends: the next picture begins the next offer.
        FContentPositions.Clear();
        FContentPosition = cpNone;
    }
}

// Only the first text run after a state's tag is taken; the year line is skipped.
void TModelCarsHeritagePlugin::DoContentText(TTextArg szText, TPosition, TPosition) {
    if (!FOfferTable.IsOpen()) {
        return;
    }
    const std::u16string text = Trimmed(szText);
    switch (FContentPosition) {
    case cpShopNumber:
        StoreValue(colArticle, ReReadAs(text, cpWindows1251));
        break;
    case cpTitle:
        StoreValue(colName, ReReadAs(text, cpWindows1251));
        break;
    case cpScale:
        StoreValue(colScale, ReReadAs(text, cpWindows1251));
        break;
    case cpProducerName:
        StoreValue(colProducer, ReReadAs(text, cpWindows1251));
        break;
    case cpPrice:
        StorePrice(colPrice, text);
        break;
    case cpNone:
    case cpThumbnail:
    case cpYear:
        break;
    }
    FContentPosition = cpNone;
}

} // namespace ortelan
