// The grid's rows as text: which fields, in which order, and every cell as a spreadsheet gets
// it, through the clipboard's tab-separated text and through CSV.

#include "ui/RowExport.h"

#include "support/HostileTexts.h"
#include "ui/QtText.h"
#include "ui/UiTestSupport.h"

#include <gtest/gtest.h>
#include <limits>

namespace ortelan::test {
namespace {

using enum TExportField;

// Builds a result row from an offer through MakeItem. Every row in this file passes 1 as
// MakeResultRow's second argument.
TResultRow Row(const TOffer& AOffer) {
    return MakeResultRow(MakeItem(AOffer), 1);
}

// Currency follows Price only when Price is shown, and OfferURL and ShopURL are added after the
// shown fields in both cases.
TEST(RowExport, TheShownColumnsInTheirOrderTheCurrencyAfterThePriceTheAddressesLast) {
    const int shown[] = {clnTitle, clnPrice, clnShop, clnArticle, clnScale, clnProducer};
    EXPECT_EQ(ExportFields(shown), (std::vector<TExportField>{Title, Price, Currency, Shop, Article,
                                                              Scale, Producer, OfferURL, ShopURL}));
    const int withoutPrice[] = {clnShop, clnTitle};
    EXPECT_EQ(ExportFields(withoutPrice),
              (std::vector<TExportField>{Shop, Title, OfferURL, ShopURL}));
}

// Only a leading =, +, -, @, tab or CR earns the apostrophe. A leading space or LF, text that
// already starts with an apostrophe, Cyrillic text and the empty string are all left unchanged.
TEST(RowExport, TextThatASpreadsheetWouldReadAsAFormulaGetsAnApostrophe) {
    struct TCase {
        QString Text;
        QString Written;
    };
    const TCase cases[] = {
        {"=HYPERLINK(\"http://x\")", "'=HYPERLINK(\"http://x\")"},
        {"+1+2", "'+1+2"},
        {"-50% Rabatt", "'-50% Rabatt"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\t=1", "'\t=1"},
        {"\r=1", "'\r=1"},
        {"Ferrari = red", "Ferrari = red"}, // only the first character counts
        {" =1", " =1"},
        {"\n=1", "\n=1"},
        {"'quoted", "'quoted"},
        {"Порше", "Порше"},
        {"", ""},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(FormulaSafe(c.Text), c.Written) << c.Text.toStdString();
    }
}

TEST(RowExport, AmountsArePlainNumbersWithTwoDecimals) {
    struct TCase {
        std::int64_t Raw;
        const char* Text;
    };
    const TCase cases[] = {
        {12345000, "1234.50"},
        {0, "0.00"},
        {50, "0.01"}, // half a cent rounds away from zero
        {49, "0.00"},
        {-50, "-0.01"},
        {-49, "0.00"}, // no "-0.00"
        {-12345000, "-1234.50"},
        {123456789012345000, "12345678901234.50"},
        {std::numeric_limits<std::int64_t>::max(), "922337203685477.58"},
        {std::numeric_limits<std::int64_t>::min(), "-922337203685477.58"},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(PlainAmount(TCurrency::FromRaw(c.Raw), QStringLiteral(".")), c.Text) << c.Raw;
    }
    // The second argument is the decimal separator, so a comma here gives "1234,50".
    EXPECT_EQ(PlainAmount(TCurrency::FromRaw(12345000), QStringLiteral(",")), "1234,50");
}

TEST(RowExport, ATableHoldsTheCaptionsAndTheRowsAsWritten) {
    // The article, title, producer and shop each start with -, =, + or @ and so gain an
    // apostrophe. The URL keeps its comma, since quoting is left to the CSV writer.
    const TResultRow row = Row({.Article = u"-400061",
                                .Title = u"=cmd|' /C calc'!A0",
                                .PriceCents = 123450,
                                .Currency = TCurrencyKind::ckRUB,
                                .Producer = u"+Minichamps",
                                .Scale = u"1:43",
                                .Shop = u"@shop",
                                .URL = u"https://shop.example/p?a=1,2",
                                .ShopURL = u"https://shop.example/"});
    const TResultRow* rows[] = {&row};
    const TExportField fields[] = {Article, Title, Price,    Currency, Producer,
                                   Scale,   Shop,  OfferURL, ShopURL};
    // PriceCents 123450 becomes "1234.50", and the captions follow the order of the fields array.
    const TExportTable table = MakeExportTable(fields, rows, QStringLiteral("."));
    EXPECT_EQ(table.Header,
              (QStringList{"Артикул", "Наименование", "Цена", "Валюта", "Производитель", "Масштаб",
                           "Магазин", "Ссылка на предложение", "Сайт магазина"}));
    ASSERT_EQ(table.Rows.size(), 1U);
    EXPECT_EQ(
        table.Rows[0],
        (QStringList{"'-400061", "'=cmd|' /C calc'!A0", "1234.50", "RUB", "'+Minichamps", "1:43",
                     "'@shop", "https://shop.example/p?a=1,2", "https://shop.example/"}));
}

// A tab, a CR LF pair, a lone LF and a lone CR each become one space. Every row, the header
// included, ends in LF, and an empty first cell leaves the row starting with a tab.
TEST(RowExport, TabSeparatedTextHasNoTabsOrLineBreaksInsideACell) {
    const TExportTable table{{"A", "B"}, {{"one\ttwo", "three\r\nfour\nfive\rsix"}, {"", "x"}}};
    EXPECT_EQ(TabSeparatedText(table), "A\tB\none two\tthree four five six\n\tx\n");
}

// A field is quoted only when it holds a comma, a quote, an LF or a CR. Quotes inside it are
// doubled, line breaks inside quotes are kept as they are, an empty field stays unquoted, and
// every record ends in CR LF.
TEST(RowExport, CsvIsUtf8WithAByteOrderMarkQuotedWhereNeededWithCrLf) {
    const TExportTable table{{"Наименование", "Цена"},
                             {{"plain", "1.00"},
                              {"a,b", "2.00"},
                              {"say \"hi\"", "3.00"},
                              {"two\nlines", "4.00"},
                              {"cr\ronly", "5.00"},
                              {"", "6.00"}}};
    // The bytes after the byte order mark are the header captions in UTF-8.
    const QByteArray expected =
        "\xEF\xBB\xBF"
        "\xD0\x9D\xD0\xB0\xD0\xB8\xD0\xBC\xD0\xB5\xD0\xBD\xD0\xBE\xD0\xB2"
        "\xD0\xB0\xD0\xBD\xD0\xB8\xD0\xB5,\xD0\xA6\xD0\xB5\xD0\xBD\xD0\xB0\r\n"
        "plain,1.00\r\n"
        "\"a,b\",2.00\r\n"
        "\"say \"\"hi\"\"\",3.00\r\n"
        "\"two\nlines\",4.00\r\n"
        "\"cr\ronly\",5.00\r\n"
        ",6.00\r\n";
    EXPECT_EQ(CsvBytes(table), expected);
}

// Every hostile text, and the texts that matter to CSV and spreadsheets, comes back from the
// CSV exactly as the table held it.
TEST(RowExport, EveryTextComesBackFromTheCsvAsWritten) {
    TExportTable table{{"Text", "More"}, {}};
    std::vector<QString> texts{"a,b", "\"quoted\"", "two\r\nlines", "\n",         "\r",
                               "",    "'=1+2",      "Порше 911",    "€ 1.234,50", "  padded  "};
    for (const THostileText& hostile : HostileTexts()) {
        texts.push_back(ToQString(hostile.Text));
    }
    for (const QString& text : texts) {
        // The second column adds a comma, so every row carries at least one field that has to be
        // quoted.
        table.Rows.push_back({text, text + u','});
    }
    // ReadCsv is strict, so any quoting or line-end mistake in CsvBytes shows up as nullopt rather
    // than as a mismatched cell.
    const std::optional<std::vector<QStringList>> read = ReadCsv(CsvBytes(table));
    ASSERT_TRUE(read.has_value());
    // The extra record is the header.
    ASSERT_EQ(read->size(), texts.size() + 1);
    EXPECT_EQ((*read)[0], table.Header);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ((*read)[i + 1], table.Rows[i]) << texts[i].toStdString();
    }
}

} // namespace
} // namespace ortelan::test
