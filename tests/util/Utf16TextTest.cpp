/*
 * Runs ReadInteger over a table of strings, each paired with the int32 it should yield, or nullopt
 * when the text must be refused.
 */
#include "util/Utf16Text.h"

#include <gtest/gtest.h>
#include <optional>

namespace ortelan::test {
namespace {

TEST(Text, ReadIntegerTakesWholeDecimalIntegersWithin32Bits) {
    // An optional sign and leading zeros are accepted, while empty text, a lone sign, any space,
    // comma or letter, and values one past either end of the int32 range are refused.
    const std::pair<std::u16string_view, std::optional<std::int32_t>> cases[] = {
        {u"0", 0},
        {u"12345", 12345},
        {u"+7", 7},
        {u"-7", -7},
        {u"007", 7},
        {u"2147483647", 2147483647},
        {u"-2147483648", INT32_MIN},
        {u"2147483648", std::nullopt},
        {u"-2147483649", std::nullopt},
        {u"", std::nullopt},
        {u"-", std::nullopt},
        {u" 5", std::nullopt},
        {u"5 ", std::nullopt},
        {u"12a", std::nullopt},
        {u"1,5", std::nullopt},
        {u"top", std::nullopt},
    };
    for (const auto& [text, value] : cases) {
        // The narrow copy names the failing case and keeps only the low byte of each char16_t,
        // which is enough for these ASCII inputs.
        EXPECT_EQ(ReadInteger(text), value) << std::string(text.begin(), text.end());
    }
}

} // namespace
} // namespace ortelan::test
