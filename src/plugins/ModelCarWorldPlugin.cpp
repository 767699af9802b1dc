#include "plugins/ModelCarWorldPlugin.h"

#include "plugins/RecogniserHelpers.h"
#include "util/CodePage.h"
#include "util/LinkResolver.h"
#include "util/Utf16Text.h"

#include <array>
#include <optional>
#include <string>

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

// Written with the real sharp s: page text holds it only where the page wrote the decimal
// reference &#223; (the page's own UTF-8 bytes and &szlig; arrive as other characters).
constexpr std::u16string_view ScaleLabel = u"Ma\u00DFstab";
constexpr std::u16string_view InStock = u"sofort lieferbar";
constexpr std::u16string_view ProducerLineEnd = u"Nr.";
constexpr std::u16string_view ProductLink = u"shopartic.php";
constexpr std::u16string_view PriceCellStyle = u"width:90px;text-align:center";

bool IsScaleCharacter(char16_t c) {
    return (c >= u'0' && c <= u'9') || c == u':';
}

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
    return ColumnNameAt(ColumnNames, AIndex);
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
           FromAscii(std::to_string(FCurrentArticle));
}

std::u16string TModelCarWorldPlugin::ScaleFromLine(std::u16string_view ALine) {
    std::size_t i = ScaleLabel.size();
    // The last character is never taken for a leading space; the line is trimmed anyway.
    while (i + 1 < ALine.size() && ALine[i] == u' ') {
        ++i;
    }
    std::u16string scale;
    for (; i < ALine.size() && ALine[i] != u' '; ++i) {
        if (IsScaleCharacter(ALine[i])) {
            scale.push_back(ALine[i]);
        }
    }
    return scale;
}

// Page list: each "searchmenubox" table contributes the first link after it; the first named
// anchor is the first offer and ends the page navigation.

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
        return;
    }
    if (!IsTag(szTagName, u"a")) {
        return;
    }
    if (FPageListPosition == ppWaitingData) { // 2
        if (HasAttribute(Attributes, u"href")) {
            AddLinkedPage(SiteAddress, AttributeValue(Attributes, u"href"));
            FPageListPosition = ppNone;
        }
    } else if (HasAttribute(Attributes, u"name")) { // 3
        FPageLinksParsed = true;
    }
}

// Content: a named anchor opens each offer; then come the title font, a "product_text" font
// with the scale and the producer line, a second one with the availability, the product link,
// the old price in a span and the price in a fixed-width cell.

void TModelCarWorldPlugin::DoContentBeforeParse(const void*) {
    FCurrentRowIndex = 0;
    FCurrentArticle = -1;
    FContentPosition = cpNone;
    FContentPositions.Clear();
}

void TModelCarWorldPlugin::TakeAnchor(TAttributes Attributes) {
    if (HasAttribute(Attributes, u"name")) {
        if (RowCount() > 0) {
            ++FCurrentRowIndex;
        }
        FContentPositions.Clear();
        FCurrentURL.clear();
        FCurrentArticle = IntegerOr(AttributeValue(Attributes, u"name"), -1);
    } else if (FContentPositions.Has(cpProducerName) &&
               BeginsWith(AttributeValue(Attributes, u"href"), ProductLink)) {
        FContentPosition = cpProductURL;
    }
}

void TModelCarWorldPlugin::DoContentTag(TTextArg szTagName, TAttributes Attributes, TPosition,
                                        TPosition) {
    // The first rule that applies acts; the order matters.
    const bool hasTitle = FContentPositions.Has(cpProductTitle);
    if (IsTag(szTagName, u"a")) { // 1
        TakeAnchor(Attributes);
    } else if (FContentPosition == cpProductURL && IsTag(szTagName, u"/a")) { // 2
        FContentPosition = cpNone;
    } else if (!hasTitle && FCurrentArticle >= 0 && IsTag(szTagName, u"font")) { // 3
        if (AttributeIs(Attributes, u"class", u"product_title")) {
            FContentPosition = cpProductTitle;
        }
    } else if (FContentPosition == cpProductTitle && IsTag(szTagName, u"/font")) { // 4
        FContentPosition = cpNone;
    } else if (hasTitle && IsTag(szTagName, u"font")) { // 5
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
        if (Contains(AttributeValue(Attributes, u"style"), PriceCellStyle)) {
            FContentPosition = cpNewPrice;
        }
    } else if (FContentPosition == cpNewPrice && IsTag(szTagName, u"/td")) { // 10
        FContentPosition = cpNone;
    }
}

// The first product text line holds the scale; the lines after it, the producer.
void TModelCarWorldPlugin::TakeProductText(std::u16string_view AText, int ARow) {
    const std::u16string line = Trimmed(AText);
    if (BeginsWith(line, ScaleLabel)) {
        SetValue(ARow, colScale, ScaleFromLine(line));
        FContentPositions.Include(cpScale);
        return;
    }
    if (!FContentPositions.Has(cpScale)) {
        return;
    }
    if (const std::optional<std::u16string> producer = ProducerFromLine(line)) {
        SetValue(ARow, colProducer, ReReadAs(*producer, cpUTF8));
    }
    FContentPositions.Include(cpProducerName);
}

void TModelCarWorldPlugin::DoContentText(TTextArg szText, TPosition, TPosition) {
    const int row = FCurrentRowIndex;
    switch (FContentPosition) {
    case cpProductTitle:
        SetValue(row, colName, ReReadAs(Trimmed(szText), cpUTF8));
        SetValue(row, colArticle, FromAscii(std::to_string(FCurrentArticle)));
        FContentPositions.Include(cpProductTitle);
        break;
    case cpProductText:
        TakeProductText(szText, row);
        break;
    case cpAvailability:
        if (!SameAscii(szText, InStock)) {
            SetValue(row, colAvailability, u"N");
        }
        FContentPositions.Include(cpAvailability);
        break;
    case cpProductURL:
        SetValue(row, colURL, ResolveLink(SiteAddress, ItemURL()));
        FContentPositions.Include(cpProductURL);
        break;
    case cpOldPrice:
        SetValue(row, colOldPrice, PriceText(ParsePrice(szText, false)));
        FContentPositions.Include(cpOldPrice);
        break;
    case cpNewPrice:
        SetValue(row, colPrice, PriceText(ParsePrice(szText, false)));
        FContentPositions.Include(cpNewPrice);
        break;
    case cpNone:
    case cpScale:
    case cpProducerName:
        break;
    }
}

} // namespace ortelan
