#include "plugins/ModelissimoPlugin.h"

#include "util/CodePage.h"
#include "util/LinkResolver.h"
#include "util/Utf16Text.h"

#include <algorithm>
#include <array>
#include <random>
#include <span>
#include <string>

namespace ortelan {

using namespace plugin;

namespace {

using enum offercolumns::TColumn;

// The shop writes its pages in Windows-1252; the program reads them in its own code page.
constexpr int ShopCodePage = cpWindows1252;

// The shop's category names, which stand between the producer and the model in an offer's
// title, in the shop's own spelling. Where two occur at the same place, the earlier one here
// wins.
constexpr std::array<std::u16string_view, 22> CategoryNames{u"Bücher",
                                                            u"DTM",
                                                            u"Figuren",
                                                            u"Film und Musik",
                                                            u"Flugzeuge",
                                                            u"Formel 1",
                                                            u"Katalog",
                                                            u"Landwirtschaft",
                                                            u"Le Mans",
                                                            u"LKW + Busse",
                                                            u"LKW und Busse",
                                                            u"Militär-Fahrzeuge",
                                                            u"Race Bikes",
                                                            u"Rally",
                                                            u"Rennsport",
                                                            u"Sonstiges",
                                                            u"Strassen-Fahrzeuge",
                                                            u"Strassenfahrzeuge",
                                                            u"Street Bikes",
                                                            u"Tour de France",
                                                            u"Vitrine",
                                                            u"Zeitschrift"};

// The words of an offer's title that the recogniser looks for, in the form they arrive in
// ("Maßstab" as "MaЯstab", "Bücher" as "Bьcher"), computed once.
struct TLabels {
    std::u16string ScaleWord = AsReadInAnsi(u"Maßstab", ShopCodePage);
    std::array<std::u16string, CategoryNames.size()> Categories;

    TLabels() {
        std::transform(CategoryNames.begin(), CategoryNames.end(), Categories.begin(),
                       [](std::u16string_view name) { return AsReadInAnsi(name, ShopCodePage); });
    }
};

const TLabels& Labels() {
    static const TLabels labels;
    return labels;
}

constexpr std::u16string_view MoreModelsHeading = u"Weitere Modelle finden";
constexpr std::u16string_view PublisherLabel = u"Verlag: ";
constexpr std::u16string_view BookTitleLabel = u"Titel: ";

std::u16string ShopScript() {
    return std::u16string(TModelissimoPlugin::SiteAddress) + u'/' +
           std::u16string(TModelissimoPlugin::ShopDomain) + u"/Mitte.php4";
}

std::u16string Decimal(std::int64_t AValue) {
    return FromAscii(std::to_string(AValue));
}

std::int32_t RandomSessionID() {
    std::random_device source;
    std::uniform_int_distribution<std::int32_t> draw(0, 2147483646);
    return draw(source);
}

// Stored texts in the shop's own characters.
std::u16string FromShopText(std::u16string_view AText) {
    return ReReadAs(AText, ShopCodePage);
}

struct TCategoryMatch {
    std::size_t At = std::u16string_view::npos;
    std::size_t Length = 0;
};

TCategoryMatch FirstCategory(std::u16string_view AText) {
    TCategoryMatch first;
    for (const std::u16string& category : Labels().Categories) {
        const std::size_t at = AText.find(category);
        if (at < first.At) {
            first = {at, category.size()};
        }
    }
    return first;
}

} // namespace

TModelissimoPlugin::TModelissimoPlugin() : FSessionID(RandomSessionID()) {}

TModelissimoPlugin::TModelissimoPlugin(std::int32_t ASessionID) : FSessionID(ASessionID) {}

// The usual columns but the last: the shop shows no availability.
std::u16string TModelissimoPlugin::GetColumnName(int AIndex) const {
    return ColumnNameAt(std::span(offercolumns::Names).first<colAvailability>(), AIndex);
}

std::u16string TModelissimoPlugin::URLTemplate() const {
    return ShopScript() + u"?SeiteAnzeigen=1&a=1&Ident=" + Decimal(FSessionID) + u"&suchen=%s";
}

std::u16string TModelissimoPlugin::ResourceURL() const {
    return u"http://" + std::u16string(ShopDomain);
}

std::u16string TModelissimoPlugin::PrepareSearchText(std::u16string_view AText) const {
    return URLEncodeInCodePage(AText, ShopCodePage);
}

std::u16string TModelissimoPlugin::DetailURL(std::int64_t AArticle) {
    return ShopScript() + u"?SeiteAnzeigen=1&a=1&Ident=" + std::u16string(DetailIdent) +
           u"&Detail=" + Decimal(AArticle);
}

// The scale is the word after "Maßstab". The first category name in the title splits it: the
// producer before it, the model name after it up to "Maßstab". A title that begins with a
// category, has none before "Maßstab" or nothing between the two stays whole as the name.
TModelissimoPlugin::TTitleParts TModelissimoPlugin::SplitTitle(std::u16string_view AText) {
    const std::u16string& scaleWord = Labels().ScaleWord;
    TTitleParts parts;
    const std::size_t wordAt = AText.find(scaleWord);
    const bool hasWord = wordAt != std::u16string_view::npos;
    if (hasWord) {
        parts.Scale = ScaleAfterLabel(AText, wordAt + scaleWord.size());
    }
    const TCategoryMatch category = FirstCategory(AText);
    const std::size_t nameEnd = hasWord ? wordAt : AText.size();
    if (category.At != std::u16string_view::npos && category.At > 0 && category.At < nameEnd) {
        parts.Producer = Trimmed(AText.substr(0, category.At));
        const std::size_t nameStart = std::min(category.At + category.Length, nameEnd);
        parts.Name = Trimmed(AText.substr(nameStart, nameEnd - nameStart));
    }
    if (parts.Name.empty()) {
        parts.Name = AText;
    }
    return parts;
}

// Page list (first result page only): the numbered links under the heading span,
//   <p><span class="h4">Weitere Modelle finden</span><br>
//   Seite: <a href="…/Mitte.php4?SeiteAnzeigen=1&a=1&Ident=…&suchen=…">1</a>
//   <a href="…/Mitte.php4?SeiteAnzeigen=2&a=1&Ident=…&suchen=…">2</a>
//   <a href="…">weiter &raquo;</a> …</p>
//   <hr>
//   <a name="1001"></a>        (the first offer)
// Every link is followed by its number; the links numbered 2 and up are the further pages (1 is
// the page shown). A link whose text is no number ("weiter »"), or the first offer's anchor,
// ends them. The state carries over from one search to the next.

void TModelissimoPlugin::DoPageListTag(TTextArg szTagName, TAttributes Attributes, TPosition,
                                       TPosition) {
    if (IsTag(szTagName, u"span")) { // 1: the heading span arms the next text run
        if (AttributeIs(Attributes, u"class", u"h4")) {
            FPageListPosition = ppStartSpan;
        }
    } else if (FPageListPosition == ppWaitingData && IsTag(szTagName, u"a")) { // 2
        if (HasAttribute(Attributes, u"name")) {
            FPageListPosition = ppNone;
        } else if (HasAttribute(Attributes, u"href")) {
            FPageLink = AttributeValue(Attributes, u"href");
            FPageListPosition = ppLink;
        }
    }
}

void TModelissimoPlugin::DoPageListText(TTextArg szText, TPosition, TPosition) {
    if (FPageListPosition == ppStartSpan && BeginsWith(szText, MoreModelsHeading)) { // 1
        FPageListPosition = ppWaitingData;
    } else if (FPageListPosition == ppLink) { // 2: the link's number
        const int number = IntegerOr(Trimmed(szText), 0);
        if (number > 1) {
            AddLinkedPage(SiteAddress, FPageLink);
        }
        FPageListPosition = number != 0 ? ppWaitingData : ppNone;
    }
    // 3: any other text ends the heading's or the link's wait.
    if (FPageListPosition != ppWaitingData) {
        FPageListPosition = ppNone;
    }
}

// Content (every result page): an anchor named by a number opens each offer; its blocks follow
// as "div"s, each ended by the first closing "div" (there is no nesting count):
//   <a name="1001"></a>
//   <table class="artikel"><tr><td><img src="bilder/klein/400061.jpg"></td><td>
//   <div class="ArtikelHaupt">Minichamps Strassenfahrzeuge Porsche 911 weiß Maßstab 1:43</div>
//   <div class="preis">statt 59,95 €</div>          (the old price)
//   <div class="preisNEUgross">49,95 €</div>       ("preisgross" without an old price)
//   <div class="artikelnummer">Artikelnummer: 400061</div>
//   </td></tr></table>
// A book's title block goes on after its first run:
//   <div class="ArtikelHaupt">Bücher<br>Verlag: delius klasing<br>Titel: Porsche 911</div>
// Every text run in a block stores again: the last one wins.

void TModelissimoPlugin::DoContentBeforeParse(const void*) {
    RestartOfferRows();
    FContentPosition = cpNone;
    FContentPositions.Clear();
}

// 1: a named anchor opens an offer; a name that is no number, or a negative one, shuts its
// blocks out, but its row has been taken.
void TModelissimoPlugin::StartOffer(TAttributes Attributes) {
    BeginNumberedOffer(AttributeValue(Attributes, u"name"));
    FContentPositions.Clear();
}

// 2: a block, told by its class; any other class ends the state, a "div" without one changes
// nothing.
void TModelissimoPlugin::OpenDivBlock(TAttributes Attributes) {
    if (!HasAttribute(Attributes, u"class")) {
        return;
    }
    struct TBlockClass {
        std::u16string_view Class;
        TContentPosition Position;
    };
    static constexpr std::array<TBlockClass, 5> Blocks{{{u"ArtikelHaupt", cpTitle},
                                                        {u"preis", cpOldPrice},
                                                        {u"preisNEUgross", cpNewPrice},
                                                        {u"preisgross", cpNewPrice},
                                                        {u"artikelnummer", cpShopNumber}}};
    FContentPosition = cpNone;
    for (const TBlockClass& block : Blocks) {
        if (AttributeIs(Attributes, u"class", block.Class)) {
            FContentPosition = block.Position;
            return;
        }
    }
}

void TModelissimoPlugin::DoContentTag(TTextArg szTagName, TAttributes Attributes, TPosition,
                                      TPosition) {
    if (IsTag(szTagName, u"a")) { // 1
        if (HasAttribute(Attributes, u"name")) {
            StartOffer(Attributes);
        }
    } else if (OfferNumber() >= 0 && IsTag(szTagName, u"div")) { // 2: a block opens
        OpenDivBlock(Attributes);
    } else if (OfferNumber() >= 0 && IsTag(szTagName, u"/div")) { // 2: any block closes
        FContentPosition = cpNone;
    }
}

// The title block's first run: name, producer and scale.
void TModelissimoPlugin::TakeTitle(std::u16string_view AText) {
    const TTitleParts title = SplitTitle(AText);
    StoreValue(colName, FromShopText(title.Name));
    StoreValue(colProducer, FromShopText(title.Producer));
    StoreValue(colScale, title.Scale);
    FContentPositions.Include(cpProducerName);
    FContentPositions.Include(cpScale);
}

// Further runs of the title block: books name their publisher and title (the rest of the run,
// untrimmed); any other run takes the scale back.
void TModelissimoPlugin::TakeTitleDetail(std::u16string_view AText) {
    if (const std::size_t at = AText.find(PublisherLabel); at != std::u16string_view::npos) {
        StoreValue(colProducer, FromShopText(AText.substr(at + PublisherLabel.size())));
    } else if (const std::size_t at = AText.find(BookTitleLabel); at != std::u16string_view::npos) {
        StoreValue(colName, FromShopText(AText.substr(at + BookTitleLabel.size())));
    } else {
        StoreValue(colScale, u"");
    }
}

// The article number is read from its own block ("Art.-Nr. 78 152" gives 78152, "12,50" none:
// 0); the anchor's number only opened the offer. The detail page is the article's.
void TModelissimoPlugin::TakeArticle(std::u16string_view AText) {
    const std::int32_t article =
        WholeNumberIn(AText, GetThousandSeparator(), GetDecimalSeparator());
    StoreValue(colArticle, Decimal(article));
    StoreValue(colURL, ResolveLink(SiteAddress, DetailURL(article)));
    FContentPositions.Include(cpURL);
}

// Once a block's text is stored, its state joins the set of what the offer has stored.
void TModelissimoPlugin::DoContentText(TTextArg szText, TPosition, TPosition) {
    switch (FContentPosition) {
    case cpTitle:
        if (!FContentPositions.Has(cpTitle)) {
            TakeTitle(szText);
        } else {
            TakeTitleDetail(szText);
        }
        break;
    case cpOldPrice:
        StorePrice(colOldPrice, szText);
        break;
    case cpNewPrice:
        StorePrice(colPrice, szText);
        break;
    case cpShopNumber:
        TakeArticle(szText);
        break;
    case cpNone:
    case cpProducerName:
    case cpScale:
    case cpURL:
        return;
    }
    FContentPositions.Include(FContentPosition);
}

} // namespace ortelan
