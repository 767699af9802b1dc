/*
 * Checks that SpacesToPlus turns only plain spaces into '+', and that TStateSet keeps members 0
 * and 31 apart.
 */
#include "plugins/RecogniserHelpers.h"

#include <gtest/gtest.h>

namespace ortelan::test {
namespace {

using namespace plugin;

TEST(RecogniserHelpers, SpacesToPlus) {
    EXPECT_EQ(SpacesToPlus(u" porsche  911 "), u"+porsche++911+");
    // Tabs and no-break spaces are left as they are.
    EXPECT_EQ(SpacesToPlus(u"a\tb\u00A0c"), u"a\tb\u00A0c");
    EXPECT_EQ(SpacesToPlus(u""), u"");
}

TEST(RecogniserHelpers, PositionSet) {
    // sLast = 31 tests the highest position together with the first.
    enum TState { sFirst, sSecond, sLast = 31 };
    TStateSet<TState> set;
    EXPECT_TRUE(set.Empty());
    set.Include(sLast);
    set.Include(sFirst);
    EXPECT_TRUE(set.Has(sLast));
    EXPECT_TRUE(set.Has(sFirst));
    EXPECT_FALSE(set.Has(sSecond));
    EXPECT_FALSE(set.Empty());
    set.Clear();
    EXPECT_FALSE(set.Has(sLast));
    EXPECT_TRUE(set.Empty());
}

} // namespace
} // namespace ortelan::test
