#include "plugins/MiniKolesoPlugin.h"

#include "util/CodePage.h"
#include "util/LinkResolver.h"

#include <algorithm>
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

// The notes the shop shows instead of a price, as it writes them: its pages are in
// Windows-1251, the program's own code page, so they arrive as written.
constexpr std::array<std::u16string_view, 2> NotAvailableNotes{u"Нет в наличии",
                                                               u"Скоро в продаже!"};

// Compared whole, ignoring ASCII letter case only: the same note in Cyrillic capitals is none.
bool IsNotAvailableNote(std::u16string_view AText) {
    return std::ranges::any_of(
        NotAvailableNotes, [AText](std::u16string_view note) { return SameAscii(AText, note); });
}

// "Масштаб: 1:43" → "1:43": the trailing run of scale characters (empty when the text ends in
// another character: "1:43 (10 см)" gives none).
std::u16string TrailingScale(std::u16string_view AText) {
    std::size_t start = AText.size();
    while (start > 0 && IsScaleChar(AText[start - 1])) {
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
    return URLEncodeInCodePage(SpacesToPlus(AText), cpWindows1251);
}

// Page list (first result page only): the "list_page" links before the offer table,
//   <div class="pages">Страницы: <b>1</b>
//   <a class="list_page" href="/search/?fr_name=%EF%EE%F0%F8%E5+911&page=2">2</a> …</div>
//   <table class="productListing" …>
// The same pager under the table is not read; a page without the table has all its links read.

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

// Content (every result page): from the "productListing" table to the end of the page, one
// "productListing-data" cell per offer:
//   <td class="productListing-data" width="33%" valign="top">
//     <a class="image-preview" href="/catalog/porsche-911-….html"><img src="…"></a><br>
//     <b>MINICHAMPS</b><br>
//     <a class="product-list-title product-name" href="/catalog/….html">Porsche 911 …</a>
//     <div class="product-list-attributes-top">Масштаб: 1:43<br />1973, белый</div>
//     <div class="product-list-attributes-bottom"><font color="#808080">Код: 430065101</font>
//     </div>
//     <span class="cost ">3 250 руб.</span>          (or <span …>Нет в наличии</span>)
//   </td>
// The state names the value the next text run holds; the set holds what the offer has shown.
// An offer runs from its cell to the first tag after its price or note. One that shows neither
// keeps its set, so the next cell opens nothing and its values go to the same row; and one left
// open at the end of a page goes on at the start of the next page's table.

void TMiniKolesoPlugin::DoContentBeforeParse(const void*) {
    RestartOfferRows();
    FOfferTable.Reset();
    FContentPosition = cpNone;
    FContentPositions.Clear();
}

// The first rule that applies acts; the order matters.
void TMiniKolesoPlugin::DoContentTag(TTextArg szTagName, TAttributes Attributes, TPosition,
                                     TPosition) {
    if (IsTag(szTagName, u"table") && AttributeIs(Attributes, u"class", u"productListing")) {
        FOfferTable.Begin();
    }
    if (!FOfferTable.IsOpen()) {
        return;
    }
    if (FContentPositions.Has(cpPrice)) { // a
        // The tag after the price or the note ends the offer, and is not looked at further.
        FContentPositions.Clear();
        FReadingData = false;
    } else if (FContentPositions.Empty() && IsTag(szTagName, u"td")) { // b
        OpenOfferCell(Attributes);
    } else if (FReadingData) { // c to k: inside an offer
        TakeOfferTag(szTagName, Attributes);
    }
}

// b: between offers, a "productListing-data" cell opens the next one; any other cell opens none.
void TMiniKolesoPlugin::OpenOfferCell(TAttributes Attributes) {
    if (AttributeIs(Attributes, u"class", u"productListing-data")) {
        FReadingData = true;
        BeginOfferRow();
    }
}

// The offer's parts in the order the cell shows them. A rule whose tag has the wrong class or
// lacks an attribute does nothing, and no later rule is tried.
void TMiniKolesoPlugin::TakeOfferTag(TTextArg szTagName, TAttributes Attributes) {
    if (!FContentPositions.Has(cpURL) && IsTag(szTagName, u"a")) { // c
        // Until the picture link has given the address, every link is looked at; only that one
        // ("image-preview", with an "href") is taken.
        TakePictureLink(Attributes);
    } else if (FContentPositions.HasBut(cpURL, cpThumbnail) && IsTag(szTagName, u"img")) { // d
        // The picture in that link is not stored; an image counts as it only with a "src".
        if (HasAttribute(Attributes, u"src")) {
            FContentPositions.Include(cpThumbnail);
        }
    } else if (FContentPositions.HasBut(cpThumbnail, cpProducerName) &&
               IsTag(szTagName, u"b")) { // e
        // The producer, in bold under the picture.
        FContentPosition = cpProducerName;
    } else if (!FContentPositions.Has(cpTitle) && IsTag(szTagName, u"a")) { // f
        // The title link; its class is compared whole, with its space.
        if (AttributeIs(Attributes, u"class", u"product-list-title product-name")) {
            FContentPosition = cpTitle;
        }
    } else if (!FContentPositions.Has(cpScale) && IsTag(szTagName, u"div")) { // g
        // The upper attribute block begins with the scale.
        if (AttributeIs(Attributes, u"class", u"product-list-attributes-top")) {
            FContentPosition = cpScale;
        }
    } else if (FContentPositions.HasBut(cpScale, cpDetails)) { // h
        // Inside the upper attribute block: the details after its line break go on the title;
        // its end completes it, with details or without. Other tags there do nothing.
        if (IsTag(szTagName, u"br")) {
            FContentPosition = cpDetails;
        } else if (IsTag(szTagName, u"/div")) {
            FContentPositions.Include(cpDetails);
            FContentPosition = cpNone;
        }
    } else if (!FContentPositions.Has(cpShopNumber) && IsTag(szTagName, u"div")) { // i
        // The lower attribute block holds the article.
        if (AttributeIs(Attributes, u"class", u"product-list-attributes-bottom")) {
            FWaitingShopNumber = true;
        }
    } else if (FWaitingShopNumber) { // j
        // Inside the lower attribute block: the article in its font; its end completes it, with
        // an article or without. Other tags there do nothing.
        if (IsTag(szTagName, u"font")) {
            FContentPosition = cpShopNumber;
        } else if (IsTag(szTagName, u"/div")) {
            FContentPositions.Include(cpShopNumber);
            FContentPosition = cpNone;
            FWaitingShopNumber = false;
        }
    } else if (!FContentPositions.Has(cpPrice) && IsTag(szTagName, u"span")) { // k
        // The price; the shop writes its class with a space after it.
        if (SameAscii(Trimmed(AttributeValue(Attributes, u"class")), u"cost")) {
            FContentPosition = cpPrice;
        }
    }
}

// c: the picture link gives the offer's address.
void TMiniKolesoPlugin::TakePictureLink(TAttributes Attributes) {
    if (AttributeIs(Attributes, u"class", u"image-preview") && HasAttribute(Attributes, u"href")) {
        StoreValue(colURL, ResolveLink(SiteAddress, AttributeValue(Attributes, u"href")));
        FContentPositions.Include(cpURL);
    }
}

void TMiniKolesoPlugin::DoContentText(TTextArg szText, TPosition, TPosition) {
    if (!FOfferTable.IsOpen() || !FReadingData) {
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
    switch (FContentPosition) {
    case cpProducerName:
        StoreValue(colProducer, ReReadAs(AText, cpWindows1251));
        break;
    case cpTitle:
        FTitle = AText;
        StoreValue(colName, ReReadAs(FTitle, cpWindows1251));
        break;
    case cpScale:
        StoreValue(colScale, TrailingScale(AText));
        break;
    case cpDetails:
        // The title is stored again, now with the details.
        FTitle += u' ';
        FTitle += AText;
        StoreValue(colName, ReReadAs(FTitle, cpWindows1251));
        break;
    case cpShopNumber:
        StoreValue(colArticle, ReReadAs(AfterLastColon(AText), cpWindows1251));
        break;
    case cpPrice:
        StorePrice(colPrice, AText);
        break;
    case cpNone:
    case cpURL:
    case cpThumbnail:
        // A note in place of the price completes the offer without one.
        if (IsNotAvailableNote(AText)) {
            StoreValue(colAvailability, u"N");
            FContentPosition = cpPrice;
        }
        break;
    }
}

} // namespace ortelan
