#include "plugins/ModelissimoPlugin.h"

#include "plugins/RecogniserHelpers.h"
#include "util/CodePage.h"
#include "util/LinkResolver.h"
#include "util/Utf16Text.h"

#include <algorithm>
#include <array>
#include <random>
#include <string>

namespace ortelan {

using namespace plugin;

namespace {

constexpr std::array<std::u16string_view, 7> ColumnNames{
    columns::ItemName,  columns::ItemPrice,   columns::ItemOldPrice, columns::ProducerName,
    columns::ItemScale, columns::ItemArticle, columns::ItemURL};

enum TColumn : int { colName, colPrice, colOldPrice, colProducer, colScale, colArticle, colURL };

// The shop's category names, which stand between the producer and the model in an offer's
// title. Written as the page text arrives (read in the ANSI code page): "ü" is "ь", "ä" is "д".
// Where two occur at the same place, the earlier one here wins.
constexpr std::array<std::u16string_view, 22> Categories{u"Bьcher",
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
                                                         u"Militдr-Fahrzeuge",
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

// "Maßstab" (scale) as it arrives from a Windows-1252 page read in the ANSI code page.
constexpr std::u16string_view ScaleWord = u"MaЯstab";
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

bool IsScaleCharacter(char16_t c) {
    return IsAsciiDigit(c) || c == u':';
}

// The digits and colons after the scale word, up to the first space after it.
std::u16string ScaleAfter(std::u16string_view AText, std::size_t AWordAt) {
    std::size_t i = AWordAt + ScaleWord.size();
    while (i + 1 < AText.size() && AText[i] == u' ') {
        ++i;
    }
    std::u16string scale;
    for (; i < AText.size() && AText[i] != u' '; ++i) {
        if (IsScaleCharacter(AText[i])) {
            scale.push_back(AText[i]);
        }
    }
    return scale;
}

struct TCategoryMatch {
    std::size_t At = std::u16string_view::npos;
    std::size_t Length = 0;
};

TCategoryMatch FirstCategory(std::u16string_view AText) {
    TCategoryMatch first;
    for (const std::u16string_view category : Categories) {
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

std::u16string TModelissimoPlugin::GetColumnName(int AIndex) const {
    return ColumnNameAt(ColumnNames, AIndex);
}

std::u16string TModelissimoPlugin::URLTemplate() const {
    return ShopScript() + u"?SeiteAnzeigen=1&a=1&Ident=" + Decimal(FSessionID) + u"&suchen=%s";
}

std::u16string TModelissimoPlugin::ResourceURL() const {
    return u"http://" + std::u16string(ShopDomain);
}

std::u16string TModelissimoPlugin::PrepareSearchText(std::u16string_view AText) const {
    return URLEncodeInCodePage(AText, cpWindows1252);
}

std::u16string TModelissimoPlugin::DetailURL(std::int64_t AArticle) {
    return ShopScript() + u"?SeiteAnzeigen=1&a=1&Ident=" + std::u16string(DetailIdent) +
           u"&Detail=" + Decimal(AArticle);
}

TModelissimoPlugin::TTitleParts TModelissimoPlugin::SplitTitle(std::u16string_view AText) {
    TTitleParts parts;
    const std::size_t wordAt = AText.find(ScaleWord);
    const bool hasWord = wordAt != std::u16string_view::npos;
    if (hasWord) {
        parts.Scale = ScaleAfter(AText, wordAt);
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

// Page list: the span headed "Weitere Modelle finden" is followed by numbered page links; the
// links numbered 2 and up are the further pages. A link whose text is no number, or the first
// offer's named anchor, ends them. The state carries over from one search to the next.

void TModelissimoPlugin::DoPageListTag(TTextArg szTagName, TAttributes Attributes, TPosition,
                                       TPosition) {
    if (IsTag(szTagName, u"span")) {
        if (AttributeIs(Attributes, u"class", u"h4")) {
            FPageListPosition = ppStartSpan;
        }
        return;
    }
    if (FPageListPosition != ppWaitingData || !IsTag(szTagName, u"a")) {
        return;
    }
    if (HasAttribute(Attributes, u"name")) {
        FPageListPosition = ppNone;
    } else if (HasAttribute(Attributes, u"href")) {
        FPageLink = AttributeValue(Attributes, u"href");
        FPageListPosition = ppLink;
    }
}

void TModelissimoPlugin::DoPageListText(TTextArg szText, TPosition, TPosition) {
    if (FPageListPosition == ppStartSpan && BeginsWith(szText, MoreModelsHeading)) {
        FPageListPosition = ppWaitingData;
    } else if (FPageListPosition == ppLink) {
        const std::int32_t number = ReadInteger(Trimmed(szText)).value_or(0);
        if (number > 1) {
            AddLinkedPage(SiteAddress, FPageLink);
        }
        FPageListPosition = number != 0 ? ppWaitingData : ppNone;
    }
    if (FPageListPosition != ppWaitingData) {
        FPageListPosition = ppNone;
    }
}

// Content: each offer opens with an anchor named by its number; its blocks follow as "div"s
// (title, old price, price, article number), each ended by the first closing "div".

void TModelissimoPlugin::DoContentBeforeParse(const void*) {
    FCurrentRowIndex = 0;
    FCurrentArticle = -1;
    FContentPosition = cpNone;
    FContentPositions.Clear();
}

void TModelissimoPlugin::StartOffer(TAttributes Attributes) {
    if (RowCount() > 0) {
        ++FCurrentRowIndex;
    }
    FCurrentArticle = ReadInteger(AttributeValue(Attributes, u"name")).value_or(-1);
    FContentPositions.Clear();
}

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
    if (IsTag(szTagName, u"a")) {
        if (HasAttribute(Attributes, u"name")) {
            StartOffer(Attributes);
        }
        return;
    }
    if (FCurrentArticle < 0) {
        return;
    }
    if (IsTag(szTagName, u"div")) {
        OpenDivBlock(Attributes);
    } else if (IsTag(szTagName, u"/div")) {
        FContentPosition = cpNone;
    }
}

void TModelissimoPlugin::TakeTitle(std::u16string_view szText) {
    const int row = FCurrentRowIndex;
    const TTitleParts title = SplitTitle(szText);
    SetValue(row, colName, ReReadAs(title.Name, cpWindows1252));
    SetValue(row, colProducer, ReReadAs(title.Producer, cpWindows1252));
    SetValue(row, colScale, title.Scale);
    FContentPositions.Include(cpTitle);
    FContentPositions.Include(cpProducerName);
    FContentPositions.Include(cpScale);
}

// Further runs of the title block: books name their publisher and title; any other run takes
// the scale back.
void TModelissimoPlugin::TakeTitleDetail(std::u16string_view szText) {
    const int row = FCurrentRowIndex;
    if (const std::size_t at = szText.find(PublisherLabel); at != std::u16string_view::npos) {
        SetValue(row, colProducer,
                 ReReadAs(szText.substr(at + PublisherLabel.size()), cpWindows1252));
    } else if (const std::size_t at = szText.find(BookTitleLabel);
               at != std::u16string_view::npos) {
        SetValue(row, colName, ReReadAs(szText.substr(at + BookTitleLabel.size()), cpWindows1252));
    } else {
        SetValue(row, colScale, u"");
    }
}

// The article number is read from its own block; the anchor's number only opened the offer.
void TModelissimoPlugin::TakeArticle(std::u16string_view szText) {
    const int row = FCurrentRowIndex;
    const std::int64_t article = ParsePrice(szText, true).Raw() / TCurrency::Scale;
    SetValue(row, colArticle, Decimal(article));
    SetValue(row, colURL, ResolveLink(SiteAddress, DetailURL(article)));
    FContentPositions.Include(cpURL);
    FContentPositions.Include(cpShopNumber);
}

void TModelissimoPlugin::DoContentText(TTextArg szText, TPosition, TPosition) {
    const int row = FCurrentRowIndex;
    switch (FContentPosition) {
    case cpTitle:
        if (!FContentPositions.Has(cpTitle)) {
            TakeTitle(szText);
        } else {
            TakeTitleDetail(szText);
        }
        break;
    case cpOldPrice:
        SetValue(row, colOldPrice, PriceText(ParsePrice(szText, false)));
        FContentPositions.Include(cpOldPrice);
        break;
    case cpNewPrice:
        SetValue(row, colPrice, PriceText(ParsePrice(szText, false)));
        FContentPositions.Include(cpNewPrice);
        break;
    case cpShopNumber:
        TakeArticle(szText);
        break;
    case cpNone:
    case cpProducerName:
    case cpScale:
    case cpURL:
        break;
    }
}

} // namespace ortelan
