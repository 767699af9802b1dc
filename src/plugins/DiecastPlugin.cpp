/*
 * Maps the many spellings of model producers onto one canonical name and implements the offer-row,
 * price and table-depth helpers shared by the shop plugins. LoadTranslations registers each
 * "|"-separated key of a producer against its canonical name, and GetTranslatorClass hands out
 * that translator only for the producer column. BeginOfferRow, BeginNumberedOffer, StoreValue and
 * StorePrice share FOfferRow: the row advances only once the table holds a row, and every value is
 * written into the current row. FollowTables keeps a table depth for an offer area and ends the
 * area when its outermost table closes.
 */
#include "plugins/DiecastPlugin.h"

#include "plugins/RecogniserHelpers.h"
#include "util/LinkResolver.h"

#include <array>

namespace ortelan {

namespace {

struct TProducer {
    std::u16string_view Name;
    std::u16string_view Keys; // separated by "|"
};

// Every canonical name, lower-cased, is one of its own keys, so translating twice changes
// nothing more than translating once.
constexpr std::array<TProducer, 59> Producers{{
    {u"A.C.O.", u"a.c.o|a.c.o.|aco"},
    {u"Auto Art", u"aa|auto art|auto-art|autoart"},
    {u"Abrex", u"abrex"},
    {u"Absolute Hot", u"absolute hot"},
    {u"Action Performance", u"action performance"},
    {u"Altaya", u"altaya|altaya 007 collection|altaya chrome collection|altaya sainz "
                u"collection|altaya/schuco"},
    {u"Amalgam", u"amalgam"},
    {u"Apex", u"apex"},
    {u"Arai", u"arai"},
    {u"Art Model", u"art model|art-model"},
    {u"Automobilia", u"automobilia"},
    {u"AutoSport", u"auto sport|autosport"},
    {u"Bang", u"bang"},
    {u"Bauer", u"bauer"},
    {u"BBR", u"bbr|bbr/gasoline"},
    {u"Bburago", u"bburago"},
    {u"Bell", u"bell"},
    {u"Benteli", u"benteli"},
    {u"Best", u"best"},
    {u"Biante", u"biante"},
    {u"Bizarre", u"bizarre"},
    {u"Brekina", u"brekina"},
    {u"Brumm", u"brumm|brumm/oldcars"},
    {u"BUB", u"bub"},
    {u"Caps", u"caps"},
    {u"Cararama", u"cararama"},
    {u"ClassicBus", u"classic bus|classicbus"},
    {u"CMC", u"cmc"},
    {u"Contact", u"contact"},
    {u"Corgi", u"corgi"},
    {u"De Agostini", u"de agostini|dea|deagostini"},
    {u"Delius Klasing", u"delius klasing"},
    {u"Delprado", u"delprado|del prado"},
    {u"Detail Cars", u"detail cars|detailcars"},
    {u"DIP Models", u"dip|dip models"},
    {u"Ebbro", u"ebbro"},
    {u"Eligor", u"eligor|eligor autos"},
    {u"Ertl", u"ertl"},
    {u"Exact Detail", u"exact detail|exactdetail"},
    {u"Exclusiv Cars", u"exclusiv cars|exclusivcars"},
    {u"Exoto", u"exoto"},
    {u"Figutec", u"figutec"},
    {u"Fischer", u"fischer"},
    {u"Fronti Art", u"fronti art|frontiart"},
    {u"Fujimi", u"fujimi"},
    {u"Foxtoys", u"foxtoys"},
    {u"Herpa", u"herpa|herpa 1/43e"},
    {u"IST Models", u"istmodels|ist-models|ist models"},
    {u"IXO", u"ixo|ixo models|ixo-models"},
    {u"Knopp", u"knopp"},
    {u"Minichamps", u"minichamps"},
    {u"Neo Scale Models", u"neo|neo models|neo scale models|neo scale-models"},
    {u"Norev", u"norev"},
    {u"Premium ClassiXXs", u"premium classixxs|premium cls|premiumclassixxs"},
    {u"Schuco", u"schuco"},
    {u"Spark", u"spark|spark model|spark-model"},
    {u"SunStar", u"sun star|sun-star|sunstar"},
    {u"Trofeu", u"trofeu"},
    {u"Yat Ming", u"yat ming|yat ming signatur series|yat ming signature series|yatming"},
}};

} // namespace

// Each key is cut off at the next bar, so "bbr|bbr/gasoline" registers "bbr" and then
// "bbr/gasoline", both mapped to "BBR".
void TDiecastProducerTranslator::LoadTranslations() {
    for (const TProducer& producer : Producers) {
        std::u16string_view keys = producer.Keys;
        while (!keys.empty()) {
            const std::size_t bar = keys.find(u'|');
            AddTranslation(keys.substr(0, bar), producer.Name);
            // For the last key the bar is npos: substr(0, npos) has taken the whole rest, and
            // emptying keys ends the loop.
            keys = bar == std::u16string_view::npos ? std::u16string_view{} : keys.substr(bar + 1);
        }
    }
}

TTranslatorClass TDiecastPlugin::GetTranslatorClass(int AIndex) const {
    // Any other column index gets nullptr, which means no translator class.
    return IsProducerColumn(AIndex) ? &TTranslator::Create<TDiecastProducerTranslator> : nullptr;
}

void TDiecastPlugin::AddLinkedPage(std::u16string_view ASiteAddress, std::u16string_view AHref) {
    const std::u16string page = ResolveLink(ASiteAddress, AHref);
    if (!page.empty()) {
        AddPage(page);
    }
}

// On a fresh page RowCount() is 0, so the first offer stays in row 0; once it has stored a value,
// the next call moves on to row 1.
void TDiecastPlugin::BeginOfferRow() {
    if (RowCount() > 0) {
        ++FOfferRow;
    }
}

void TDiecastPlugin::BeginNumberedOffer(std::u16string_view AName) {
    // The row advances before the number is replaced, so BeginOfferRow sees the table as the
    // previous offer left it.
    BeginOfferRow();
    FOfferNumber = plugin::IntegerOr(AName, -1);
}

void TDiecastPlugin::StoreValue(int ACol, std::u16string_view AText) {
    SetValue(FOfferRow, ACol, AText);
}

void TDiecastPlugin::StorePrice(int ACol, std::u16string_view AText) {
    // The text is parsed to a number and turned back into text by PriceText, so the table never
    // holds the shop's own spelling.
    SetValue(FOfferRow, ACol, plugin::PriceText(ParsePrice(AText, false)));
}

// Traced: the area's table gives depth 1, a nested table 2, the nested "/table" 1, and the area's
// "/table" 0, which ends the area; both closes return Closed.
TTableStep TOfferArea::FollowTables(std::u16string_view ATagName) {
    if (plugin::IsTag(ATagName, u"table")) {
        ++FTableDepth;
        return TTableStep::Opened;
    }
    if (plugin::IsTag(ATagName, u"/table")) {
        --FTableDepth;
        if (FTableDepth == 0) {
            End();
        }
        return TTableStep::Closed;
    }
    return TTableStep::Other;
}

} // namespace ortelan
