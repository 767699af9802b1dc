#pragma once
// The base of every shop plugin: it passes the producer column, and only that column, through
// the producer-name table, so that the same producer reads alike whichever shop lists it, and
// holds the building blocks that the shops' recognisers share.
//
// Building blocks, here and in RecogniserHelpers.h (plugin::):
//
// - The offer row. OfferRow() is the row of the value table that receives the current offer.
//   Call RestartOfferRows() in DoContentBeforeParse and BeginOfferRow() where the shop's page
//   starts an offer (its heading, picture, anchor, table row). StoreValue and StorePrice write
//   into that row.
// - BeginNumberedOffer(name) and OfferNumber(): an offer row opened by an anchor named with the
//   offer's number.
// - StorePrice(column, text): a price as the shop writes it, read with the plugin's separators
//   and stored as the value table expects. The one way a price reaches the table.
// - TOfferArea: the part of a page that holds the offers (begun at a tag the shop marks, ended
//   at most once); instead of a pair of started/parsed flags. Its FollowTables counts nested
//   tables for an area that is one table with everything inside it, and ends the area when
//   that table closes.
// - plugin::AsReadInAnsi(label, code page): a label written in the shop's own words, in the
//   form its page's text takes when read in the program's code page; compute it once (a
//   function-local static) and compare page text with that.
// - plugin::ScaleAfterLabel(text, end of label) and plugin::IsScaleChar: a scale such as "1:43"
//   after a label such as "Maßstab".
// - plugin::WholeNumberIn(text, thousands, decimal): a whole number such as an article number,
//   read as ParsePrice reads whole units, without going through money.
// - plugin::TStateSet: the states already met for the current offer.
// - AddLinkedPage: a further result page from a link on the page, through the link resolver.
// - offercolumns: the columns of a shop that lists an offer's values in the usual order.

#include "engine/plugin/Plugin.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace ortelan {

// The usual order of an offer's values: the columns of every shop that shows all eight this way,
// and the first seven of one without an availability column. A plugin brings the column numbers
// in with "using enum offercolumns::TColumn;" and names its columns from Names.
namespace offercolumns {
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
inline constexpr std::array<std::u16string_view, 8> Names{
    columns::ItemName,  columns::ItemPrice,   columns::ItemOldPrice, columns::ProducerName,
    columns::ItemScale, columns::ItemArticle, columns::ItemURL,      columns::ItemAvailability};
} // namespace offercolumns

// Spellings of model producers (keys, in lower case) and their canonical names.
class TDiecastProducerTranslator : public TTranslator {
protected:
    void LoadTranslations() override;
};

// What a tag did to the table depth of an offer area (TOfferArea::FollowTables).
enum class TTableStep : std::uint8_t { Other, Opened, Closed };

// The part of a page that holds the offers: nothing before it begins or after it ends is read.
// It begins at most once and ends at most once a page: once ended, a later tag that would begin
// it does not. Reset it before every content page.
class TOfferArea {
public:
    void Reset() {
        FBegun = false;
        FEnded = false;
        FTableDepth = 0;
    }
    // Begins the area, unless it has begun or ended on this page already.
    void Begin() {
        if (!FEnded) {
            FBegun = true;
        }
    }
    void End() { FEnded = true; }
    bool IsOpen() const { return FBegun && !FEnded; }

    // For an area that is one table with everything inside it, called for every tag while the
    // area is open (the area's own table first): "table" opens a level, so the area's table is
    // level 1 and a table nested in it level 2; "/table" closes one, and closing level 1 ends
    // the area. Any other tag leaves the depth alone.
    TTableStep FollowTables(std::u16string_view ATagName);

private:
    bool FBegun = false;
    bool FEnded = false;
    std::int32_t FTableDepth = 0;
};

class TDiecastPlugin : public TPlugin {
public:
    TTranslatorClass GetTranslatorClass(int AIndex) const override;
    // True for the index of the plugin's "ProducerName" column.
    virtual bool IsProducerColumn(int AIndex) const = 0;

protected:
    // The page that AHref, a link on one of the pages of the site at ASiteAddress, names, added
    // as a further result page (ResolveLink); a link that names none adds nothing.
    void AddLinkedPage(std::u16string_view ASiteAddress, std::u16string_view AHref);

    // The row of the value table that receives the current offer.
    int OfferRow() const { return FOfferRow; }
    // At the start of a content page (the value table has just been emptied): the first offer
    // goes to row 0, and no numbered offer has begun.
    void RestartOfferRows() {
        FOfferRow = 0;
        FOfferNumber = -1;
    }
    // A new offer takes the next row, but only once the table holds a row: what the page shows
    // before its first stored value (a head row, a picture without an offer) leaves row 0 to the
    // first offer. Later, an offer that stores nothing leaves its row empty.
    void BeginOfferRow();

    // For a shop that opens each offer at an anchor named with the offer's number
    // (<a name="400061">): the anchor's name AName begins the offer's row (BeginOfferRow) and
    // gives its number. OfferNumber is the integer the name spells (IntegerOr: a sign allowed,
    // so it may be negative), -1 for any other name and before the page's first numbered offer.
    void BeginNumberedOffer(std::u16string_view AName);
    std::int32_t OfferNumber() const { return FOfferNumber; }

    // AText in column ACol of the current offer's row.
    void StoreValue(int ACol, std::u16string_view AText);
    // The price the shop writes in AText, read with the plugin's own separators (ParsePrice:
    // leading non-digits skipped, thousands separators dropped, 0 without a number) and stored
    // in column ACol of the current offer's row in the program's number format, which the
    // content parser reads back.
    void StorePrice(int ACol, std::u16string_view AText);

private:
    std::int32_t FOfferRow = 0;
    std::int32_t FOfferNumber = -1;
};

} // namespace ortelan
