#include "plugins/CarmodelItNewPlugin.h"

#include "util/LinkResolver.h"

#include <array>

namespace ortelan {

using namespace plugin;

namespace {

// The usual eight columns; the shop shows no availability, so colAvailability stays empty.
using enum offercolumns::TColumn;

} // namespace

std::u16string TCarmodelItNewPlugin::GetColumnName(int AIndex) const {
    return ColumnNameAt(offercolumns::Names, AIndex);
}

std::u16string TCarmodelItNewPlugin::URLTemplate() const {
    return std::u16string(SiteAddress) +
           u"/?keyword=%s&nuOb=&scale=all&order=0&resultsPerPage=10008&action=FREE";
}

std::u16string TCarmodelItNewPlugin::ResourceURL() const {
    return std::u16string(SiteAddress) + u"/";
}

std::u16string TCarmodelItNewPlugin::PrepareSearchText(std::u16string_view AText) const {
    return SpacesToPlus(AText);
}

// Page list (first result page only): the navigation links sit in one table cell, whose end ends
// the collection:
//   <td class="smallText" align="right">Pagine: <b>1</b>
//   <a class="pageNavigationLink" href="/?keyword=ferrari+f40&…&page=2">2</a> …</td>
// The shop writes them relative to its site; the link resolver reads them from its root.

void TCarmodelItNewPlugin::DoPageListBeforeParse(const void*) {
    FPageLinksParsed = false;
    FPageLinkAdded = false;
}

void TCarmodelItNewPlugin::DoPageListTag(TTextArg szTagName, TAttributes Attributes, TPosition,
                                         TPosition) {
    if (FPageLinksParsed) {
        return;
    }
    if (IsTag(szTagName, u"a") && AttributeIs(Attributes, u"class", u"pageNavigationLink") &&
        HasAttribute(Attributes, u"href")) { // 1
        AddLinkedPage(SiteAddress, AttributeValue(Attributes, u"href"));
        FPageLinkAdded = true;
    } else if (FPageLinkAdded && IsTag(szTagName, u"/td")) { // 2
        FPageLinksParsed = true;
    }
}

// Content (every result page): one "product" div per offer, its class trimmed:
//   <div class="product">
//     <div class="product-image"><a href=" http://www.carmodel.it/…-p12345.html "><img …></a></div>
//     <div class="product-info">
//       <span class="scale">1/18</span>
//       <span class="model-trademark-2">AUTOart</span>
//       <div class="description-2"><b>Ferrari</b> - F40 Competizione</div>
//       <div class="model-code">Codice produttore: 70286</div>     (not stored)
//       <div class="model-id">Codice: <b>12345</b></div>
//       <div class="model-color">red</div>
//       <div class="prices"><span class="old-price-2">&euro; 120.00</span>
//         <span class="on-offer">&euro; 99.90</span></div>   (or <div class="list-price-4">)
//     </div>
//   </div>
// Its first link gives the offer's address; only after it do the spans and divs of the block
// count. The title is brand, description and colour, stored when the colour arrives. The row
// advances when the block closes, not when it opens.

void TCarmodelItNewPlugin::DoContentBeforeParse(const void*) {
    RestartOfferRows();
    FContentPosition = cpNone;
    FContentPositions.Clear();
    FModelName.clear();
    FProductLevel = 0;
}

void TCarmodelItNewPlugin::DoContentTag(TTextArg szTagName, TAttributes Attributes, TPosition,
                                        TPosition) {
    // Between offers (and in a block before its link) a "product" div opens a block; the tag is
    // not looked at further.
    if (FContentPositions.Empty() && IsTag(szTagName, u"div") &&
        TrimmedAttributeIs(Attributes, u"class", u"product")) {
        FProductLevel = 1;
        return;
    }
    if (FProductLevel > 0) {
        TrackProductDepth(szTagName);
    }
    if (FProductLevel >= 1) {
        TakeValueTag(szTagName, Attributes);
    }
}

// Every "div" inside the block deepens it (and may still name a value, rule c); the "/div" that
// closes the block itself ends the offer.
void TCarmodelItNewPlugin::TrackProductDepth(std::u16string_view szTagName) {
    if (IsTag(szTagName, u"div")) {
        ++FProductLevel;
    } else if (IsTag(szTagName, u"/div")) {
        --FProductLevel;
        if (FProductLevel < 1) {
            EndProduct();
        }
    }
}

// The next block's offer takes the next row, unless nothing is stored yet: a block without a
// link before the first offer leaves row 0 to it, one after it leaves its row empty.
void TCarmodelItNewPlugin::EndProduct() {
    FContentPosition = cpNone;
    FContentPositions.Clear();
    FModelName.clear();
    FProductLevel = 0;
    BeginOfferRow();
}

// The first rule that applies acts; the order matters.
void TCarmodelItNewPlugin::TakeValueTag(std::u16string_view szTagName, TAttributes Attributes) {
    if (FContentPositions.Empty() && IsTag(szTagName, u"a")) { // a
        // The block's first link, around its picture, is the offer's address; a link without
        // "href" is passed over.
        if (HasAttribute(Attributes, u"href")) {
            StoreValue(colURL, ResolveLink(SiteAddress, AttributeValue(Attributes, u"href")));
            FContentPositions.Include(cpURL);
        }
    } else if (FContentPositions.Has(cpURL) &&
               (IsTag(szTagName, u"span") || IsTag(szTagName, u"div"))) { // b, c
        EnterValueElement(szTagName, Attributes);
    } else if (FContentPosition == cpTitle && IsTag(szTagName, u"b")) { // d
        // The description begins with the brand in bold.
        FContentPosition = cpBrand;
    } else if (FContentPosition == cpBrand && IsTag(szTagName, u"/b")) { // e
        // After the brand, the model text.
        FContentPosition = cpDescription;
    } else if (FContentPosition == cpShopNumber && IsTag(szTagName, u"b")) { // f
        // The article, in bold after "Codice:".
        FContentPosition = cpArticle;
    }
}

// b, c: a span or a div names, by its class (trimmed), the value its next text run holds; any
// other class, or none, leaves the state as it is.
void TCarmodelItNewPlugin::EnterValueElement(std::u16string_view szTagName,
                                             TAttributes Attributes) {
    struct TValueElement {
        std::u16string_view Tag;
        std::u16string_view Class;
        TContentPosition Position;
    };
    static constexpr std::array<TValueElement, 9> ValueElements{{
        {u"span", u"scale", cpScale},
        {u"span", u"model-trademark-2", cpProducerName},
        {u"span", u"old-price-2", cpOldPrice},
        {u"span", u"on-offer", cpPrice},
        {u"div", u"description-2", cpTitle},
        {u"div", u"list-price-4", cpPrice},
        {u"div", u"model-id", cpShopNumber},
        {u"div", u"model-color", cpColor},
        {u"div", u"model-code", cpProducerNumber},
    }};
    for (const TValueElement& element : ValueElements) {
        if (IsTag(szTagName, element.Tag) &&
            TrimmedAttributeIs(Attributes, u"class", element.Class)) {
            FContentPosition = element.Position;
            return;
        }
    }
}

// The title is brand, description and colour, one space apart, each without a leading dash.
void TCarmodelItNewPlugin::AppendToTitle(std::u16string_view AText) {
    std::u16string part = Trimmed(AText);
    if (part.empty()) {
        return;
    }
    if (!FModelName.empty()) {
        FModelName += u' ';
    }
    if (part.front() == u'-') {
        part = Trimmed(std::u16string_view(part).substr(1));
    }
    FModelName += part;
}

void TCarmodelItNewPlugin::DoContentText(TTextArg szText, TPosition, TPosition) {
    switch (FContentPosition) {
    case cpProducerName:
        StoreValue(colProducer, Trimmed(szText));
        break;
    case cpScale:
        // The shop writes scales as 1/18.
        StoreValue(colScale, Replaced(Trimmed(szText), u'/', u':'));
        break;
    case cpTitle:
        // The description block begins: text before the brand starts the title afresh.
        FModelName.clear();
        break;
    case cpBrand:
    case cpDescription:
    case cpColor:
        AppendToTitle(szText);
        if (FContentPosition == cpColor) {
            StoreValue(colName, FModelName);
        }
        break;
    case cpOldPrice:
        StorePrice(colOldPrice, szText);
        break;
    case cpPrice:
        StorePrice(colPrice, szText);
        break;
    case cpArticle:
        StoreValue(colArticle, Trimmed(szText));
        break;
    case cpNone:
    case cpShopNumber:
    case cpProducerNumber:
    case cpURL:
        break;
    }
    if (FContentPosition != cpNone) {
        FContentPositions.Include(FContentPosition);
    }
    // The description, its brand and the article's div wait for a tag to move them on (rules d,
    // e, f): every run of the bold brand is appended. Every other state takes one text run.
    if (FContentPosition != cpShopNumber && FContentPosition != cpTitle &&
        FContentPosition != cpBrand) {
        FContentPosition = cpNone;
    }
}

} // namespace ortelan
