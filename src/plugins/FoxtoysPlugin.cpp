#include "plugins/FoxtoysPlugin.h"

#include "util/CodePage.h"
#include "util/LinkResolver.h"

#include <array>

namespace ortelan {

using namespace plugin;

namespace {

constexpr std::array<std::u16string_view, 7> ColumnNames{
    columns::ItemName,    columns::ItemPrice, columns::ItemScale,       columns::ProducerName,
    columns::ItemArticle, columns::ItemURL,   columns::ItemAvailability};

enum TColumn : int {
    colName,
    colPrice,
    colScale,
    colProducer,
    colArticle,
    colURL,
    colAvailability
};

// The shop writes its pages in Windows-1250; the program reads them in its own code page.
constexpr int ShopCodePage = cpWindows1250;

// The words of the description lines that name the value after them, in the shop's own
// spelling and in the form they arrive in (computed once).
struct TLabels {
    std::u16string Article = AsReadInAnsi(u"Katalogové číslo:", ShopCodePage);
    std::u16string Producer = AsReadInAnsi(u"Výrobce:", ShopCodePage);
    std::u16string Price = AsReadInAnsi(u"Cena", ShopCodePage);
    std::u16string Color = AsReadInAnsi(u"Barva", ShopCodePage);
};

const TLabels& Labels() {
    static const TLabels labels;
    return labels;
}

// The icon that marks an offer not in store; other icons mark news, offers and the like.
constexpr std::u16string_view NotInStoreIcon = u"NotInStore";

// The file name of an icon's address: what follows the last "/", "\" or ":".
std::u16string_view FileNameOf(std::u16string_view APath) {
    const std::size_t separator = APath.find_last_of(u"/\\:");
    return separator == std::u16string_view::npos ? APath : APath.substr(separator + 1);
}

// Stored texts in the shop's own characters.
std::u16string FromShopText(std::u16string_view AText) {
    return ReReadAs(AText, ShopCodePage);
}

} // namespace

std::u16string TFoxtoysPlugin::GetColumnName(int AIndex) const {
    return ColumnNameAt(ColumnNames, AIndex);
}

std::u16string TFoxtoysPlugin::URLTemplate() const {
    return std::u16string(SiteAddress) + u"/inshop/scripts/price_list.asp?Page=1&Search=%s";
}

std::u16string TFoxtoysPlugin::ResourceURL() const {
    return std::u16string(SiteAddress) + u"/";
}

std::u16string TFoxtoysPlugin::GetAuxPageURL(int AIndex) const {
    if (AIndex == 0) {
        return std::u16string(SiteAddress) + u"/inshop/scripts/shop_NF.asp?Lang=english";
    }
    return TDiecastPlugin::GetAuxPageURL(AIndex);
}

std::u16string TFoxtoysPlugin::PrepareSearchText(std::u16string_view AText) const {
    return URLEncodeInCodePage(AText, ShopCodePage);
}

// Page list (first result page only): the links of class "pageSel" in the first pager block,
//   <div class="paging">Pages: <span class="pageAct">1</span>
//     <a class="pageSel" href="/inshop/scripts/price_list.asp?Page=2&amp;Search=…">2</a> …
//   </div>
// which ends at the first "/div" after it began; the pager under the offers is not read.

void TFoxtoysPlugin::DoPageListBeforeParse(const void*) {
    FPageLinksParsed = false;
    FInPager = false;
}

void TFoxtoysPlugin::DoPageListTag(TTextArg szTagName, TAttributes Attributes, TPosition,
                                   TPosition) {
    if (FPageLinksParsed) {
        return;
    }
    if (IsTag(szTagName, u"div")) {
        if (AttributeIs(Attributes, u"class", u"paging")) {
            FInPager = true;
        }
    } else if (FInPager && IsTag(szTagName, u"a")) {
        if (AttributeIs(Attributes, u"class", u"pageSel") && HasAttribute(Attributes, u"href")) {
            // The links are written with their "&" as a character reference, which the resolver
            // decodes.
            AddLinkedPage(SiteAddress, AttributeValue(Attributes, u"href"));
        }
    } else if (FInPager && IsTag(szTagName, u"/div")) {
        FPageLinksParsed = true;
    }
}

// Content (every result page): the offers stand in the page's main form, "Form1", which runs
// to the end of the page. One offer reads
//   <h2><a href="/inshop/scripts/detail.asp?ProductID=4711">Škoda Octavia Combi RS</a></h2>
//   <div class="obrazek"><a href="…"><img src="…/4711.jpg"></a></div>
//   <div class="cesta"><a href="…?Cat=12">1:43 Osobní automobily</a></div>
//   <div class="popis">
//     <p class="priznaky"><img src="…/icons/Akce.gif"><img src="…/icons/NotInStore.gif"></p>
//     <p>Katalogové číslo: <b>ABR143-011</b><br>
//     Výrobce: <b>ABREX</b><br>
//     Cena: <b>1,299.00 EUR</b></p>        (the price here, or in "koupit-kat" below)
//     <p>Barva: červená</p>
//     <div class="koupit-kat">1,299.00 EUR …</div>
//   </div>
// The state names the value the next text run holds; the set holds the states the offer has
// entered (after every tag the state joins it). The offer ends when its description ("popis")
// closes: only then is the title stored, with the colour appended.

void TFoxtoysPlugin::DoContentBeforeParse(const void*) {
    RestartOfferRows();
    FOffers.Reset();
    FContentPosition = cpNone;
    FContentPositions.Clear();
    FDescriptionDepth = 0;
    FInScaleBlock = false;
    FInIcons = false;
    FTitle.clear();
    FScale.clear();
}

void TFoxtoysPlugin::DoContentTag(TTextArg szTagName, TAttributes Attributes, TPosition,
                                  TPosition) {
    // A search form comes before "Form1" and the offers' own forms after it; neither counts.
    if (IsTag(szTagName, u"form") && AttributeIs(Attributes, u"name", u"Form1")) {
        FOffers.Begin();
    }
    if (!FOffers.IsOpen()) {
        return;
    }
    TakeOfferTag(szTagName, Attributes);
    if (FContentPosition != cpNone) {
        FContentPositions.Include(FContentPosition);
    }
}

// The first rule that applies acts; the order matters.
void TFoxtoysPlugin::TakeOfferTag(TTextArg szTagName, TAttributes Attributes) {
    if (FContentPositions.Empty() && IsTag(szTagName, u"h2")) { // a
        // The heading opens an offer, unless the last one is still open: its description has
        // not closed (headings inside it start nothing).
        BeginOfferRow();
        FContentPosition = cpAnchor;
    } else if (FDescriptionDepth > 0 && IsTag(szTagName, u"/div")) { // b
        CloseDescriptionLevel();
    } else if (FInScaleBlock && IsTag(szTagName, u"/div")) { // c
        // The category block closes: the scale its link gave is stored (empty for none). The
        // state goes back to the scale, so the run after the block is read for a scale too; on
        // the shop's pages it is blank, and a scale from it would wait for the next such block.
        StoreValue(colScale, FScale);
        FScale.clear();
        FInScaleBlock = false;
        FContentPosition = cpScale;
    } else if (FInScaleBlock && IsTag(szTagName, u"a")) { // d
        // The category link: its text begins with the scale.
        FContentPosition = cpScale;
    } else if (FContentPositions.Has(cpAnchor) && IsTag(szTagName, u"/a")) { // e
        // The heading's link is done; "a" tags no longer give the offer's address.
        FContentPosition = cpNone;
        FContentPositions.Exclude(cpAnchor);
    } else if (FContentPositions.IsExactly(cpAnchor) && IsTag(szTagName, u"a")) { // f
        TakeOfferLink(Attributes);
    } else if (FContentPositions.Has(cpTitle) && IsTag(szTagName, u"div")) { // g
        OpenOfferBlock(Attributes);
    } else if (FContentPosition == cpThumbnail && IsTag(szTagName, u"img")) { // h
        // The picture is not stored.
        FContentPosition = cpNone;
    } else if (FContentPositions.HasBut(cpThumbnail, cpAvailability) &&
               IsTag(szTagName, u"p")) { // i
        // The first paragraph after the picture holds the property icons when its class is
        // "priznaky"; any other paragraph there means the offer shows none: it is available.
        if (AttributeIs(Attributes, u"class", u"priznaky")) {
            FInIcons = true;
        } else {
            FContentPosition = cpNone;
            FContentPositions.Include(cpAvailability);
        }
    } else if (FInIcons && IsTag(szTagName, u"/p")) { // j
        FContentPositions.Include(cpAvailability);
        FInIcons = false;
    } else if (FInIcons && IsTag(szTagName, u"img")) { // k
        TakePropertyIcon(Attributes);
    } else if (FContentPositions.HasBut(cpProducerName, cpColor) && IsTag(szTagName, u"p")) { // l
        // The paragraph after the producer's is the colour line ("Barva: červená").
        FContentPosition = cpColor;
    }
}

// b: every "/div" inside the description closes one level; closing the description itself
// stores the title (the colour appended by then) and ends the offer, so that the next heading
// opens the next one.
void TFoxtoysPlugin::CloseDescriptionLevel() {
    --FDescriptionDepth;
    if (FDescriptionDepth == 0) {
        StoreValue(colName, FromShopText(FTitle));
        FTitle.clear();
        FContentPositions.Clear();
    }
}

// f: the heading's link is the offer's address (empty without "href"); its text is the title.
void TFoxtoysPlugin::TakeOfferLink(TAttributes Attributes) {
    const std::u16string url = ResolveLink(SiteAddress, AttributeValue(Attributes, u"href"));
    FContentPositions.Include(cpURL);
    StoreValue(colURL, url);
    FContentPosition = cpTitle;
}

// g: a block of the offer, told by its class. Inside the description every "div" deepens it,
// the price block ("koupit-kat") among them.
void TFoxtoysPlugin::OpenOfferBlock(TAttributes Attributes) {
    if (FDescriptionDepth > 0) {
        ++FDescriptionDepth;
    }
    if (AttributeIs(Attributes, u"class", u"cesta")) {
        FInScaleBlock = true;
    } else if (AttributeIs(Attributes, u"class", u"obrazek")) {
        FContentPosition = cpThumbnail;
    } else if (AttributeIs(Attributes, u"class", u"koupit-kat")) {
        FContentPosition = cpPrice;
    } else if (AttributeIs(Attributes, u"class", u"popis")) {
        ++FDescriptionDepth;
    }
}

// k: an icon whose file name begins with "NotInStore" (in that letter case) marks the offer not
// available; the icons are looked at until their paragraph closes.
void TFoxtoysPlugin::TakePropertyIcon(TAttributes Attributes) {
    if (HasAttribute(Attributes, u"src") &&
        BeginsWith(FileNameOf(AttributeValue(Attributes, u"src")), NotInStoreIcon)) {
        StoreValue(colAvailability, u"N");
    }
    FContentPositions.Include(cpAvailability);
}

// The scale is the link text from "1:" up to its first space ("1:43 Osobní automobily" gives
// "1:43"); a text with a space before "1:" ("Modely 1:43") or none after it ("1:18") gives none.
void TFoxtoysPlugin::TakeScale(std::u16string_view AText) {
    const std::size_t scaleAt = AText.find(u"1:");
    const std::size_t spaceAt = AText.find(u' ');
    if (scaleAt == std::u16string_view::npos || spaceAt == std::u16string_view::npos ||
        spaceAt < scaleAt) {
        return;
    }
    FScale = FromShopText(AText.substr(scaleAt, spaceAt - scaleAt));
}

// "Barva: červená" appends " červená" to the title: after the label, everything before the
// first letter goes (digits and punctuation too: "Barva: 2. modrá" gives "modrá").
void TFoxtoysPlugin::AppendColor(std::u16string_view AText) {
    const std::u16string& label = Labels().Color;
    if (!BeginsWith(AText, label)) {
        return;
    }
    std::u16string_view color = AText.substr(label.size());
    while (!color.empty() && color.front() < u'A') {
        color.remove_prefix(1);
    }
    FTitle.append(u" ").append(color);
}

// A description line's label names the value in the next text run ("Výrobce: <b>ABREX</b>"):
// a value in the label's own run is not taken.
void TFoxtoysPlugin::TakeLabel(std::u16string_view AText) {
    if (BeginsWith(AText, Labels().Article)) {
        FContentPosition = cpShopNumber;
    } else if (BeginsWith(AText, Labels().Producer)) {
        FContentPosition = cpProducerName;
    } else if (BeginsWith(AText, Labels().Price)) {
        FContentPosition = cpPrice;
    }
}

// Each state takes the one text run after it; a run that no state takes may be a label.
void TFoxtoysPlugin::DoContentText(TTextArg szText, TPosition, TPosition) {
    if (!FOffers.IsOpen()) {
        return;
    }
    const std::u16string text = Trimmed(szText);
    const TContentPosition position = FContentPosition;
    FContentPosition = cpNone;
    switch (position) {
    case cpTitle:
        FTitle = text;
        return;
    case cpScale:
        TakeScale(text);
        return;
    case cpShopNumber:
        StoreValue(colArticle, FromShopText(text));
        return;
    case cpProducerName:
        StoreValue(colProducer, FromShopText(text));
        return;
    case cpColor:
        AppendColor(text);
        return;
    case cpPrice:
        StorePrice(colPrice, text);
        return;
    case cpNone:
    case cpAnchor:
    case cpURL:
    case cpThumbnail:
    case cpAvailability:
        break;
    }
    if (!text.empty()) {
        TakeLabel(text);
    }
}

} // namespace ortelan
