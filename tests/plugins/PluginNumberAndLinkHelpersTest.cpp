// The shared recogniser helpers that read numbers and trimmed attribute values.

#include "plugins/RecogniserHelpers.h"

#include <cstdint>
#include <gtest/gtest.h>

namespace ortelan::test {
namespace {

using namespace plugin;

// IntegerOr gives the fallback, here -1, unless the whole text is an optional sign and ASCII
// digits that fit in int32: "-2147483648" is read, "2147483648" falls back.
TEST(PluginHelpers, IntegerOrWithinThe32BitRange) {
    const std::pair<std::u16string_view, std::int32_t> cases[] = {
        {u"400061", 400061},
        {u"0042", 42},
        {u"+7", 7},
        {u"-3", -3},
        {u"2147483647", 2147483647},
        {u"-2147483648", INT32_MIN},
        {u"2147483648", -1},
        {u"99999999999999999999", -1},
        {u"", -1},
        {u"-", -1},
        {u"12a", -1},
        {u" 12", -1},
        {u"12 ", -1},
        {u"1.5", -1},
        {u"\uFF11", -1}, // a full-width digit is no decimal digit here
    };
    for (const auto& [text, value] : cases) {
        // The message narrows each UTF-16 unit to one char, so non-ASCII cases print garbled.
        EXPECT_EQ(IntegerOr(text, -1), value) << std::string(text.begin(), text.end());
    }
}

TEST(PluginHelpers, TrimmedAttributeIs) {
    const TStringList attributes{u"class= Product \t", u"id=x"};
    // The name match ignores case, and the stored value is trimmed of spaces, tabs and line ends
    // before a case-insensitive compare.
    EXPECT_TRUE(TrimmedAttributeIs(attributes, u"CLASS", u"product"));
    EXPECT_FALSE(TrimmedAttributeIs(attributes, u"class", u" Product "));
    // An absent attribute never matches, not even an empty expected value.
    EXPECT_FALSE(TrimmedAttributeIs(attributes, u"style", u""));
    EXPECT_TRUE(TrimmedAttributeIs(TStringList{u"class=product\r\n"}, u"class", u"product"));
}

} // namespace
} // namespace ortelan::test
