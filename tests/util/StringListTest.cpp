/*
 * Checks TStringList's case-insensitive name=value lookup, which splits each line at its first
 * "=", its CRLF-terminated joined text, and the out_of_range errors raised for bad indexes.
 */
#include "util/StringList.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace ortelan {
namespace {

TEST(StringList, NamesAndValuesIgnoreLetterCase) {
    // Indexes 1 and 3 both have the name href in different case, so the first match, index 1,
    // wins; its value keeps the second "=" because only the first one splits.
    const TStringList list{u"class=a", u"HREF=x=y", u"plain line", u"href=second", u"=v"};
    EXPECT_EQ(list.IndexOfName(u"href"), 1);
    EXPECT_EQ(list.Value(u"Href"), u"x=y");
    EXPECT_EQ(list.Value(u"CLASS"), u"a");
    EXPECT_EQ(list.IndexOfName(u"plain line"), -1); // a line without "=" has no name
    EXPECT_EQ(list.Value(u"missing"), u"");
    EXPECT_EQ(list.Name(2), u"");
    // An empty name before "=" still yields the value after it.
    EXPECT_EQ(list.ValueFromIndex(4), u"v");
    EXPECT_EQ(list.IndexOfText(u"PLAIN LINE"), 2);
}

TEST(StringList, TextJoinsWithCrLf) {
    // Every line, including the empty middle one and the last, ends in CRLF.
    EXPECT_EQ((TStringList{u"a", u"", u"b"}).Text(), u"a\r\n\r\nb\r\n");
    EXPECT_EQ(TStringList{}.Text(), u"");
}

TEST(StringList, IndexErrorsThrowOutOfRange) {
    TStringList list{u"a"};
    // Both past-the-end and negative indexes throw.
    EXPECT_THROW((void)list[1], std::out_of_range);
    EXPECT_THROW((void)list[-1], std::out_of_range);
    EXPECT_THROW(list.Delete(3), std::out_of_range);
    // Deleting the only line leaves the list empty.
    list.Delete(0);
    EXPECT_TRUE(list.IsEmpty());
}

} // namespace
} // namespace ortelan
