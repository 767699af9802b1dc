#pragma once
// The grid's rows as other programs read them: tab-separated text for the clipboard, CSV for a
// file. Plain functions over the rows, so every field can be checked without a window.
//
// Text cells come from web pages, and a spreadsheet reads a cell that starts with "=", "+",
// "-", "@", a tab or a carriage return as a formula; such a cell gets an apostrophe in front,
// the usual way to keep it text. Prices are numbers and are written as numbers.

#include "ui/ResultsModel.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <span>
#include <vector>

namespace ortelan {

// What a row is written as, one field a column.
enum class TExportField {
    Article,
    Title,
    Price,
    Currency,
    Producer,
    Scale,
    Shop,
    OfferURL,
    ShopURL
};

// The fields of the shown columns in the order shown, the currency right after the price (an
// amount means nothing without it), then the offer's and the shop's address in full.
std::vector<TExportField> ExportFields(std::span<const int> AShownColumns);

// The header caption of a field, in the window's language.
QString ExportFieldCaption(TExportField AField);

// A header line and the rows, every cell as it is to be written.
struct TExportTable {
    QStringList Header;
    std::vector<QStringList> Rows;
};

// Prices are written with ADecimalPoint and no grouping; every other cell goes through
// FormulaSafe.
TExportTable MakeExportTable(std::span<const TExportField> AFields,
                             std::span<const TResultRow* const> ARows,
                             const QString& ADecimalPoint);

// AText, with an apostrophe in front when a spreadsheet would read it as a formula.
QString FormulaSafe(const QString& AText);

// An amount as a plain number: an optional minus, the units without grouping, ADecimalPoint
// and two decimals, rounded half away from zero ("1234.50").
QString PlainAmount(TCurrency AAmount, const QString& ADecimalPoint);

// One line per row after the header line, cells joined by tabs, every line ending in a line
// feed. The format has no quoting, so a tab or a line break inside a cell becomes a space.
QString TabSeparatedText(const TExportTable& ATable);

// RFC 4180: UTF-8 with a byte-order mark (spreadsheets then read it as UTF-8 without asking),
// cells joined by commas, a cell holding a comma, a double quote or a line break in double
// quotes with its quotes doubled, every line ending in CR LF.
QByteArray CsvBytes(const TExportTable& ATable);

} // namespace ortelan
