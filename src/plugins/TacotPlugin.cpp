#include "plugins/TacotPlugin.h"

#include "plugins/RecogniserHelpers.h"
#include "util/CodePage.h"
#include "util/LinkResolver.h"
#include "util/Utf16Text.h"

#include <array>
#include <string>

namespace ortelan {

using namespace plugin;

namespace {

constexpr std::array<std::u16string_view, 6> ColumnNames{
    columns::ItemURL,      columns::ItemName,    columns::ItemScale,
    columns::ProducerName, columns::ItemArticle, columns::ItemPrice};

enum TColumn : int { colURL, colName, colScale, colProducer, colArticle, colPrice };

constexpr int OffersPerPage = 50;

} // namespace

std::u16string TTacotPlugin::GetColumnName(int AIndex) const {
    return ColumnNameAt(ColumnNames, AIndex);
}

std::u16string TTacotPlugin::ListingAddress(int APage) {
    return std::u16string(SiteAddress) +
           u"/listings/recherche-mot-cle.php?nb_articles_par_page_listing=" +
           FromAscii(std::to_string(OffersPerPage)) + u"&n_page_listing=" +
           FromAscii(std::to_string(APage)) + u"&recherche_mot_cle=%s";
}

std::u16string TTacotPlugin::URLTemplate() const {
    return ListingAddress(0);
}

std::u16string TTacotPlugin::ResourceURL() const {
    return std::u16string(SiteAddress) + u"/";
}

std::u16string TTacotPlugin::PrepareSearchText(std::u16string_view AText) const {
    return TDiecastPlugin::PrepareSearchText(SpacesToPlus(AText));
}

std::u16string TTacotPlugin::RemoveNumberSuffix(std::u16string_view AText) {
    const std::size_t space = AText.rfind(u' ');
    if (space == std::u16string_view::npos) {
        return std::u16string(AText);
    }
    for (const char16_t c : AText.substr(space + 1)) {
        if (IsAsciiDigit(c)) {
            return std::u16string(AText.substr(0, space));
        }
    }
    return std::u16string(AText);
}

// Page list (first listing page only): the page-number drop-down offers every page but the one
// shown, which is marked "selected".

void TTacotPlugin::DoPageListBeforeParse(const void*) {
    FPageLinksStarted = false;
    FPageLinksParsed = false;
}

void TTacotPlugin::TakePageOption(TAttributes Attributes) {
    if (HasAttribute(Attributes, u"selected")) {
        return;
    }
    const int page = IntegerOr(AttributeValue(Attributes, u"value"), -1);
    if (page >= 0) {
        AddLinkedPage(SiteAddress, ListingAddress(page));
    }
}

void TTacotPlugin::DoPageListTag(TTextArg szTagName, TAttributes Attributes, TPosition, TPosition) {
    if (!FPageLinksStarted && !FPageLinksParsed && IsTag(szTagName, u"select")) {
        FPageLinksStarted = AttributeIs(Attributes, u"class", u"liste-n-pages");
    }
    if (!FPageLinksStarted || FPageLinksParsed) {
        return;
    }
    if (IsTag(szTagName, u"option")) {
        TakePageOption(Attributes);
    } else if (IsTag(szTagName, u"/select")) {
        FPageLinksParsed = true;
    }
}

// Content (every listing page): the offer table's body, one row per offer, its cells told apart
// by their class; only the first text run of a cell is taken.
//   <tbody>
//   <tr class="ligne-impaire">
//   <td class="photo">…</td>
//   <td class="marque"><a class="lien-article" href="../fiche.php?id=15701">Citroën</a></td>
//   <td class="modele">DS 19</td>
//   <td class="designation">Berline 1956 vert &amp; blanc</td>
//   <td class="echelle">1/43</td>
//   <td class="fabricant">Norev 157012</td>
//   <td class="reference-article">NOR157012</td>
//   <td class="prix-vente">24.90 &euro;</td>
//   </tr>
// The title is make, model and designation; it and the link are stored with the designation.

void TTacotPlugin::DoContentBeforeParse(const void*) {
    RestartOfferRows();
    FContentPosition = cpNone;
    FCurrentURL.clear();
    FCurrentTitle.clear();
    // The offer area is looked for afresh on every page: the table's head row carries the same
    // cell classes as the offers, and an area left begun by an earlier page or search would
    // read that row as an offer.
    FOffers.Reset();
}

void TTacotPlugin::EnterCell(TAttributes Attributes) {
    struct TCellClass {
        std::u16string_view Class;
        TContentPosition Position;
    };
    static constexpr std::array<TCellClass, 7> CellClasses{{
        {u"marque", cpCarBrand},
        {u"modele", cpCarModel},
        {u"designation", cpColor},
        {u"echelle", cpScale},
        {u"fabricant", cpProducerName},
        {u"reference-article", cpShopNumber},
        {u"prix-vente", cpPrice},
    }};
    for (const TCellClass& cell : CellClasses) {
        if (AttributeIs(Attributes, u"class", cell.Class)) {
            FContentPosition = cell.Position;
            return;
        }
    }
}

void TTacotPlugin::TakeOfferLink(TAttributes Attributes) {
    if (!AttributeIs(Attributes, u"class", u"lien-article") || !HasAttribute(Attributes, u"href")) {
        return;
    }
    std::u16string_view link = AttributeValue(Attributes, u"href");
    // The shop writes them relative to its listing folder ("../fiche.php?id=1"): without their
    // leading full stops they are read from the site's root.
    while (!link.empty() && link.front() == u'.') {
        link.remove_prefix(1);
    }
    FCurrentURL = ResolveLink(SiteAddress, link);
}

void TTacotPlugin::DoContentTag(TTextArg szTagName, TAttributes Attributes, TPosition, TPosition) {
    // The offers begin with the table body; the head row before it is no offer.
    if (IsTag(szTagName, u"tbody")) {
        FOffers.Begin();
    }
    if (!FOffers.IsOpen()) {
        return;
    }
    if (IsTag(szTagName, u"tr")) {
        BeginOfferRow();
    } else if (IsTag(szTagName, u"/tr")) {
        FContentPosition = cpNone;
        FCurrentURL.clear();
        FCurrentTitle.clear();
    } else if (IsTag(szTagName, u"td")) {
        EnterCell(Attributes);
    } else if (FContentPosition == cpCarBrand && IsTag(szTagName, u"a")) {
        TakeOfferLink(Attributes);
    } else if (IsTag(szTagName, u"/tdbody")) {
        // Never fires on the shop's pages: they hold no "/tdbody" tag (the body ends with
        // "/tbody"), so the offer area runs to the end of the page, and nothing after the offer
        // table carries the offer cells' classes. Kept as it is on purpose: ending the area at
        // "/tbody" instead would be a guess, and one that loses the later offers if the shop
        // ever splits its offer table into several bodies.
        FOffers.End();
    }
}

void TTacotPlugin::StoreTitle() {
    StoreValue(colName, ReReadAs(FCurrentTitle, cpWindows1252));
    StoreValue(colURL, FCurrentURL);
}

void TTacotPlugin::DoContentText(TTextArg szText, TPosition, TPosition) {
    const std::u16string text = Trimmed(szText);
    switch (FContentPosition) {
    case cpCarBrand:
        FCurrentTitle = text;
        break;
    case cpCarModel:
        FCurrentTitle += u' ' + text;
        break;
    case cpColor:
        FCurrentTitle += u' ' + text;
        StoreTitle();
        break;
    case cpScale:
        StoreValue(colScale, Replaced(text, u'/', u':'));
        break;
    case cpProducerName:
        StoreValue(colProducer, ReReadAs(RemoveNumberSuffix(text), cpWindows1252));
        break;
    case cpShopNumber:
        StoreValue(colArticle, ReReadAs(text, cpWindows1252));
        break;
    case cpPrice:
        StorePrice(colPrice, szText);
        break;
    case cpNone:
        break;
    }
    // Only the first text run after a cell's tag belongs to the cell.
    FContentPosition = cpNone;
}

} // namespace ortelan
