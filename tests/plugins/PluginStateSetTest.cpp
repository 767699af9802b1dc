/*
 * Checks TStateSet's include, exclude and whole-set queries on a small enum, and checks that
 * ReplaceAll makes one pass from left to right.
 */
#include "plugins/RecogniserHelpers.h"

#include <gtest/gtest.h>

namespace ortelan::test {
namespace {

using namespace plugin;

// stLast sits far above the other members, so a high value is tested alongside the low ones.
enum TState { stNone, stA, stB, stLast = 15 };

TEST(PluginHelpers, StateSetTracksEachStateApart) {
    TStateSet<TState> set;
    EXPECT_TRUE(set.Empty());
    set.Include(stNone);
    EXPECT_TRUE(set.IsExactly(stNone));
    set.Include(stLast);
    EXPECT_TRUE(set.Has(stLast));
    EXPECT_FALSE(set.IsExactly(stNone));
    // HasBut is expected true while stNone is in and stA is out, and false once stA joins.
    EXPECT_TRUE(set.HasBut(stNone, stA));
    set.Include(stA);
    EXPECT_FALSE(set.HasBut(stNone, stA));
    set.Exclude(stNone);
    EXPECT_FALSE(set.Has(stNone));
    EXPECT_TRUE(set.Has(stA));
    EXPECT_FALSE(set.Has(stB));
    set.Clear();
    EXPECT_TRUE(set.Empty());
}

TEST(PluginHelpers, ReplaceAll) {
    struct Case {
        std::u16string_view Text, From, To, Result;
    };
    // Matches do not overlap and replaced text is not scanned again, so "aaa" with "aa" gives
    // "ba". An empty From leaves the text unchanged.
    const Case cases[] = {
        {u"a&amp;b&amp;c", u"&amp;", u"&", u"a&b&c"},
        {u"&amp;amp;", u"&amp;", u"&", u"&amp;"}, // no rescan of what was replaced
        {u"a b", u" ", u"%", u"a%b"},
        {u"abc", u"", u"x", u"abc"},
        {u"", u"a", u"b", u""},
        {u"aaa", u"aa", u"b", u"ba"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReplaceAll(c.Text, c.From, c.To), c.Result);
    }
}

} // namespace
} // namespace ortelan::test
