/*
 * Checks recoding between the ANSI page and a shop's code page, and that recoding to ANSI keeps
 * only the first line.
 */
#include "util/Recoding.h"
#include "util/UrlEncoding.h"

#include <gtest/gtest.h>

namespace ortelan {
namespace {

TEST(Recoding, MovesTextBetweenTheAnsiPageAndAShopsPage) {
    // ü is byte FC in 1252; the ANSI page reads that byte as ь, and URL encoding writes it as %FC.
    EXPECT_EQ(RecodeToAnsi(u"Müller", 1252), u"Mьller");
    EXPECT_EQ(URLEncodeAnsi(RecodeToAnsi(u"Müller", 1252)), u"M%FCller");
    EXPECT_EQ(RecodeFromAnsi(u"MaЯstab", 1252), u"Maßstab");
    EXPECT_EQ(RecodeFromAnsi(u"Модель", 1251), u"Модель");
    EXPECT_EQ(RecodeFromAnsi(u"Straб", 1252), u"Straá");
    EXPECT_EQ(RecodeFromAnsi(u"中", 1251), u"?");
    EXPECT_EQ(RecodeFromAnsi(u"Stra\u0413\u045F", 65001), u"Straß"); // UTF-8 bytes read as 1251
}

TEST(Recoding, RecodeToAnsiKeepsOnlyTheFirstLine) {
    EXPECT_EQ(RecodeToAnsi(u"a\r\nb", 1252), u"a");
    EXPECT_EQ(RecodeToAnsi(u"a\nb", 1250), u"a");
    EXPECT_EQ(RecodeToAnsi(u"", 1252), u"");
    EXPECT_EQ(RecodeToAnsi(u"Жук\rx", 65001), u"Жук");
    // For 1200 and 1201 the text comes back as given.
    EXPECT_EQ(RecodeToAnsi(u"Жук", 1200), u"Жук");
    EXPECT_EQ(RecodeToAnsi(u"Жук", 1201), u"Жук");
}

} // namespace
} // namespace ortelan
