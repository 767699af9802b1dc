#include "plugins/RecogniserHelpers.h"
#include "util/Utf16Text.h"

#include <gtest/gtest.h>

namespace ortelan::test {
namespace {

using plugin::IntegerOr;
using plugin::Replaced;

TEST(PluginHelpers, IntegerOrReadsWholeDecimalIntegersOnly) {
    const std::pair<std::u16string_view, int> cases[] = {
        {u"0", 0},
        {u"12", 12},
        {u"007", 7},
        {u"+3", 3},
        {u"-4", -4},
        {u"2147483647", 2147483647},
        {u"-2147483648", -2147483647 - 1},
        {u"2147483648", -1},
        {u"99999999999999999999", -1},
        {u"", -1},
        {u"-", -1},
        {u"+", -1},
        {u" 1", -1},
        {u"1 ", -1},
        {u"3.0", -1},
        {u"0x10", -1},
        {u"x", -1},
        {u"\uFF11", -1}, // a full-width digit one
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(IntegerOr(text, -1), value) << ToUtf8(text);
    }
}

TEST(PluginHelpers, ReplacedWritesEveryOccurrence) {
    EXPECT_EQ(Replaced(u"1/43", u'/', u':'), u"1:43");
    EXPECT_EQ(Replaced(u" a  b ", u' ', u'+'), u"+a++b+");
    EXPECT_EQ(Replaced(u"abc", u'x', u'y'), u"abc");
    EXPECT_EQ(Replaced(u"", u'x', u'y'), u"");
}

} // namespace
} // namespace ortelan::test
