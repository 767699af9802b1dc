#include "plugins/CarmodelItNewPlugin.h"

#include "plugins/RecogniserHelpers.h"
#include "util/LinkResolver.h"

#include <array>
#include <optional>

namespace ortelan {

using namespace plugin;

namespace {

constexpr std::array<std::u16string_view, 8> ColumnNames{
    columns::ItemName,  columns::ItemPrice,   columns::ItemOldPrice, columns::ProducerName,
    columns::ItemScale, columns::ItemArticle, columns::ItemURL,      columns::ItemAvailability};

// The shop shows no availability: column 7 is declared and never filled.
enum TColumn : int { colName, colPrice, colOldPrice, colProducer, colScale, colArticle, colURL };

using TState = TCarmodelItNewPlugin::TContentPosition;

struct TClassState {
    std::u16string_view Class;
    TState State;
};

// What the next text run of a span or div in a product block holds, by the element's class.
constexpr std::array SpanStates{
    TClassState{u"scale", TCarmodelItNewPlugin::cpScale},
    TClassState{u"model-trademark-2", TCarmodelItNewPlugin::cpProducerName},
    TClassState{u"old-price-2", TCarmodelItNewPlugin::cpOldPrice},
    TClassState{u"on-offer", TCarmodelItNewPlugin::cpPrice},
};
constexpr std::array DivStates{
    TClassState{u"description-2", TCarmodelItNewPlugin::cpTitle},
    TClassState{u"list-price-4", TCarmodelItNewPlugin::cpPrice},
    TClassState{u"model-id", TCarmodelItNewPlugin::cpShopNumber},
    TClassState{u"model-color", TCarmodelItNewPlugin::cpColor},
    TClassState{u"model-code", TCarmodelItNewPlugin::cpProducerNumber},
};

template <std::size_t N>
std::optional<TState> StateByClass(const std::array<TClassState, N>& ATable,
                                   TAttributes Attributes) {
    for (const TClassState& entry : ATable) {
        if (TrimmedAttributeIs(Attributes, u"class", entry.Class)) {
            return entry.State;
        }
    }
    return std::nullopt;
}

// The shop writes scales as 1/18.
std::u16string ScaleText(std::u16string_view AText) {
    std::u16string scale = Trimmed(AText);
    for (char16_t& c : scale) {
        if (c == u'/') {
            c = u':';
        }
    }
    return scale;
}

// These states wait for a tag to move them on; every other one takes a single text run.
bool KeepsStateAfterText(TState AState) {
    return AState == TCarmodelItNewPlugin::cpShopNumber ||
           AState == TCarmodelItNewPlugin::cpTitle || AState == TCarmodelItNewPlugin::cpBrand;
}

} // namespace

std::u16string TCarmodelItNewPlugin::GetColumnName(int AIndex) const {
    return ColumnNameAt(ColumnNames, AIndex);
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

// Page list: the navigation links sit in one table cell; its end ends the collection. The
// shop writes them relative to its site, which page loading cannot request as they stand.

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

// Content: one "product" div per offer. Its first link gives the offer's address; only after
// it do the spans and divs of the block count. The row advances when the block closes.

void TCarmodelItNewPlugin::DoContentBeforeParse(const void*) {
    FCurrentRowIndex = 0;
    FContentPosition = cpNone;
    FContentPositions.Clear();
    FModelName.clear();
    FProductLevel = 0;
}

void TCarmodelItNewPlugin::EndProduct() {
    FContentPosition = cpNone;
    FContentPositions.Clear();
    FModelName.clear();
    FProductLevel = 0;
    if (RowCount() > 0) {
        ++FCurrentRowIndex;
    }
}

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

void TCarmodelItNewPlugin::TakeValueTag(std::u16string_view szTagName, TAttributes Attributes) {
    // The first rule that applies acts.
    if (FContentPositions.Empty() && IsTag(szTagName, u"a")) { // a
        if (HasAttribute(Attributes, u"href")) {
            SetValue(FCurrentRowIndex, colURL,
                     ResolveLink(SiteAddress, AttributeValue(Attributes, u"href")));
            FContentPositions.Include(cpURL);
        }
    } else if (FContentPositions.Has(cpURL) && IsTag(szTagName, u"span")) { // b
        FContentPosition = StateByClass(SpanStates, Attributes).value_or(FContentPosition);
    } else if (FContentPositions.Has(cpURL) && IsTag(szTagName, u"div")) { // c
        FContentPosition = StateByClass(DivStates, Attributes).value_or(FContentPosition);
    } else if (FContentPosition == cpTitle && IsTag(szTagName, u"b")) { // d
        FContentPosition = cpBrand;
    } else if (FContentPosition == cpBrand && IsTag(szTagName, u"/b")) { // e
        FContentPosition = cpDescription;
    } else if (FContentPosition == cpShopNumber && IsTag(szTagName, u"b")) { // f
        FContentPosition = cpArticle;
    }
}

void TCarmodelItNewPlugin::DoContentTag(TTextArg szTagName, TAttributes Attributes, TPosition,
                                        TPosition) {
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
    const int row = FCurrentRowIndex;
    switch (FContentPosition) {
    case cpProducerName:
        SetValue(row, colProducer, Trimmed(szText));
        break;
    case cpScale:
        SetValue(row, colScale, ScaleText(szText));
        break;
    case cpTitle:
        FModelName.clear();
        break;
    case cpBrand:
    case cpDescription:
    case cpColor:
        AppendToTitle(szText);
        if (FContentPosition == cpColor) {
            SetValue(row, colName, FModelName);
        }
        break;
    case cpOldPrice:
        SetValue(row, colOldPrice, PriceText(ParsePrice(Trimmed(szText), false)));
        break;
    case cpPrice:
        SetValue(row, colPrice, PriceText(ParsePrice(Trimmed(szText), false)));
        break;
    case cpArticle:
        SetValue(row, colArticle, Trimmed(szText));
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
    if (!KeepsStateAfterText(FContentPosition)) {
        FContentPosition = cpNone;
    }
}

} // namespace ortelan
