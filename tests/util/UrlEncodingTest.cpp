/*
 * Tables of inputs and their expected percent-encoded forms check that URLEncodeUTF8 and
 * URLEncodeAnsi escape the same ASCII characters and differ only in the bytes they produce for
 * non-ASCII characters, and that EncodeSpaces changes spaces alone.
 */
#include "util/UrlEncoding.h"

#include <gtest/gtest.h>

namespace ortelan {
namespace {

TEST(URLEncoding, UTF8AndAnsiBytesArePercentEncoded) {
    struct Case {
        std::u16string_view In;
        std::u16string_view Utf8;
        std::u16string_view Ansi;
    };
    // Letters, digits, "+" and "!*-._~" pass through in both encodings; the 中 row expects "%3F",
    // an encoded "?", from the ANSI form where UTF-8 gives three bytes.
    const Case cases[] = {
        {u"Porsche 911", u"Porsche%20911", u"Porsche%20911"},
        {u"a+b (c)", u"a+b%20%28c%29", u"a+b%20%28c%29"},
        {u"Ж 1:43", u"%D0%96%201%3A43", u"%C6%201%3A43"},
        {u"中", u"%E4%B8%AD", u"%3F"},
        {u"!*-._~%&'/=?", u"!*-._~%25%26%27%2F%3D%3F", u"!*-._~%25%26%27%2F%3D%3F"},
        {u"", u"", u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(URLEncodeUTF8(c.In), c.Utf8);
        EXPECT_EQ(URLEncodeAnsi(c.In), c.Ansi);
    }
}

TEST(EncodeSpaces, OnlySpacesChange) {
    EXPECT_EQ(EncodeSpaces(u"/list?p=2"), u"/list?p=2");
    // An existing "%20" is left as is, not encoded again.
    EXPECT_EQ(EncodeSpaces(u"/a b%20c d"), u"/a%20b%20c%20d");
}

} // namespace
} // namespace ortelan
