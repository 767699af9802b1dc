/*
 * Checks the fixed-point currency helpers. It covers parsing a decimal with a given separator into
 * ten-thousandths, writing the shortest text that reads back to the same value, and writing
 * exactly four decimals.
 */
#include "util/Currency.h"

#include <gtest/gtest.h>

namespace ortelan {
namespace {

// Raw counts ten-thousandths, so 1234.5 gives 12345000. A fifth decimal of 5 rounds up and 4 is
// dropped: 0.00005 gives 1, 0.00004 gives 0, and 1.99995 carries into 20000. One unit past
// INT64_MAX (…5808) and twenty digits fail instead of wrapping, as does a separator other than the
// one given.
TEST(Currency, ParseDecimalRoundsToTenThousandths) {
    struct Case {
        std::u16string_view Text;
        char16_t Separator;
        std::optional<std::int64_t> Raw;
    };
    const Case cases[] = {
        {u"1234.5", u'.', 12345000},
        {u"1234,5", u',', 12345000},
        {u"12", u'.', 120000},
        {u"12.", u'.', 120000},
        {u".5", u'.', 5000},
        {u"0.00005", u'.', 1},
        {u"0.00004", u'.', 0},
        {u"-2.5", u'.', -25000},
        {u"1.99995", u'.', 20000},
        {u"", u'.', std::nullopt},
        {u".", u'.', std::nullopt},
        {u"1.2.3", u'.', std::nullopt},
        {u"1,5", u'.', std::nullopt},
        {u"1 5", u'.', std::nullopt},
        {u"99999999999999999999", u'.', std::nullopt},
        {u"922337203685477.5807", u'.', INT64_MAX},
        {u"922337203685477.5808", u'.', std::nullopt},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseDecimal(c.Text, c.Separator);
        ASSERT_EQ(parsed.has_value(), c.Raw.has_value())
            << std::string(c.Text.begin(), c.Text.end());
        if (parsed) {
            EXPECT_EQ(parsed->Raw(), *c.Raw) << std::string(c.Text.begin(), c.Text.end());
        }
    }
}

TEST(Currency, DefaultNumberFormatRoundTripsExactly) {
    for (const std::int64_t raw : std::initializer_list<std::int64_t>{
             0, 1, 125000, -25000, 12345678901234, INT64_MAX, INT64_MIN + 1}) {
        const TCurrency value = TCurrency::FromRaw(raw);
        EXPECT_EQ(TextToCurrency(CurrencyToText(value)), value) << raw;
    }
    // Trailing zeros are dropped, so raw 120000 writes 12. Text that does not parse reads as zero.
    EXPECT_EQ(CurrencyToText(TCurrency::FromRaw(12345000)), u"1234.5");
    EXPECT_EQ(CurrencyToText(TCurrency::FromRaw(120000)), u"12");
    EXPECT_EQ(CurrencyToText(TCurrency::FromRaw(-2500)), u"-0.25");
    EXPECT_EQ(TextToCurrency(u"abc"), TCurrency{});
}

// There are always four decimals, and the sign stays even below one unit: raw -1 writes -0.0001.
TEST(Currency, FixedFourDecimals) {
    EXPECT_EQ(CurrencyToFixed4(TCurrency::FromRaw(125000)), "12.5000");
    EXPECT_EQ(CurrencyToFixed4(TCurrency{}), "0.0000");
    EXPECT_EQ(CurrencyToFixed4(TCurrency::FromRaw(-1)), "-0.0001");
}

} // namespace
} // namespace ortelan
