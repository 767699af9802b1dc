#include "util/PageText.h"

#include <gtest/gtest.h>

namespace ortelan {
namespace {

TEST(PageText, LineBreaksOfEveryKindGiveTheSameLines) {
    const TStringList expected{u"a", u"b", u"", u"c"};
    EXPECT_EQ(BytesToLines("a\r\nb\r\n\r\nc"), expected);
    EXPECT_EQ(BytesToLines("a\nb\n\nc\n"), expected);
    EXPECT_EQ(BytesToLines("a\rb\r\rc\r"), expected);
    EXPECT_EQ(BytesToLines("a\r\nb\n\rc").Count(), 4); // LF then CR: two breaks
}

TEST(PageText, FinalLineBreakStartsNoLine) {
    EXPECT_EQ(BytesToLines("a\r\n"), TStringList{u"a"});
    EXPECT_EQ(BytesToLines("a\r\n\r\n"), (TStringList{u"a", u""}));
    EXPECT_EQ(BytesToLines("\r\n"), TStringList{u""});
    EXPECT_TRUE(BytesToLines("").IsEmpty());
    EXPECT_TRUE(BytesToLines("\xEF\xBB\xBF").IsEmpty());
}

TEST(PageText, ByteOrderMarksSelectTheDecodingAndAreDropped) {
    EXPECT_EQ(BytesToLines("\xEF\xBB\xBF"
                           "Stra\xC3\x9F"
                           "e"),
              TStringList{u"Straße"});
    EXPECT_EQ(BytesToLines(std::string("\xFF\xFE"
                                       "a\0\n\0\x16\x04",
                                       8)),
              (TStringList{u"a", u"Ж"}));
    EXPECT_EQ(BytesToLines(std::string("\xFE\xFF\0a\0\r\x04\x16", 8)), (TStringList{u"a", u"Ж"}));
}

TEST(PageText, WithoutAMarkEveryByteIsAnAnsiCharacter) {
    EXPECT_EQ(BytesToLines("Ma\xDF"), TStringList{u"MaЯ"});                      // Latin-1 «Maß»
    EXPECT_EQ(BytesToLines("\xCC\xEE\xE4\xE5\xEB\xFC"), TStringList{u"Модель"}); // Windows-1251
    EXPECT_EQ(BytesToLines("<meta charset=utf-8>\xC3\xBC"), TStringList{u"<meta charset=utf-8>Гј"});
}

TEST(PageText, TextEndsAtItsFirstNul) {
    EXPECT_EQ(BytesToLines(std::string("ab\ncd\0ef\ngh", 11)), (TStringList{u"ab", u"cd"}));
    EXPECT_TRUE(BytesToLines(std::string(1000, '\0')).IsEmpty());
    EXPECT_EQ(BytesToLines(std::string("\xEF\xBB\xBFx\0y", 6)), TStringList{u"x"});
    // A NUL just after a line break: the break was the text's last, and starts no line.
    EXPECT_EQ(BytesToLines(std::string("a\n\0b", 4)), TStringList{u"a"});
    EXPECT_EQ(BytesToLines(std::string("a\r\0\nb", 5)), TStringList{u"a"});
    EXPECT_EQ(BytesToLines(std::string("a\r\n\0", 4)), TStringList{u"a"});
}

TEST(PageText, InvalidUTF8AfterAMarkStillLoads) {
    EXPECT_EQ(BytesToLines("\xEF\xBB\xBF"
                           "a\xC3\n\xFF"
                           "b"),
              (TStringList{u"a\uFFFD", u"\uFFFDb"}));
}

// UTF-8 pages are cut into lines before they are decoded: the lines must be those of the whole
// decoded text cut at its first NUL, breaks and NULs inside or beside long runs, multi-byte
// characters and ill-formed sequences included.
TEST(PageText, UTF8LinesCutFromTheBytesMatchTheDecodedText) {
    const std::string mark = "\xEF\xBB\xBF";
    const std::string cases[] = {
        "0123456789abcdef\r\n0123456789\rabcdefgh\n\n01234567",
        std::string("\xD0\x9C\xD0\xBE\xD0\xB4\xD0\xB5\xD0\xBB\xD1\x8C 1:43\r\nStra\xC3\x9F") +
            "e \xF0\x9F\x9A\x97 long enough line\r\n",
        std::string("first line of text\r\nsecond\0\xFF third", 34),
        std::string("0123456789\0\r\nabc", 16),
        std::string("01234567\x01\x0E\x0D\x0F") + "abcdefgh\x0C\x0B\x0A",
        "well-formed first line\r\nthen \xE2\x82 cut\r\nand \xC0\xAF overlong",
        "abcdefg\xE2\r\x82\xAC",
        "\r\n\r\n\n\r",
    };
    for (const std::string& page : cases) {
        const std::string body = mark + page;
        const std::u16string text = DecodeWithByteOrderMark(body);
        EXPECT_EQ(BytesToLines(body),
                  SplitLines(std::u16string_view(text).substr(0, text.find(u'\0'))))
            << page;
    }
}

// The scanner's text of a page is its lines joined, each followed by CR LF, whichever way the
// page came: as bytes of every kind (decoded straight into the text) or as lines. A text written
// over a longer or shorter one before it is the same as a fresh one.
TEST(PageText, TextIsTheLinesJoinedWhateverCameBefore) {
    const std::string cases[] = {
        "",
        "a\r\nb\n\nc\r",
        std::string(40, 'x') + "\n" + std::string(3, 'y') + "\r" + std::string(17, 'z'),
        "\n\n\n\r\r\r\r\n\n",
        std::string(
            "\xEF\xBB\xBF\xD0\x9C\xD0\xBE\xD0\xB4\xD0\xB5\xD0\xBB\xD1\x8C 1:43\nStra\xC3\x9F") +
            "e \xF0\x9F\x9A\x97\r\n",
        "\xEF\xBB\xBFwell-formed line\r\nthen \xE2\x82 cut\r\nend",
        std::string("\xFF\xFE"
                    "a\0\n\0\x16\x04",
                    8),
        std::string("ab\ncd\0ef\ngh", 11),
        "Ma\xDF\r\n\xCC\xEE\xE4\xE5\xEB\xFC",
    };
    TPageText reused;
    for (const std::string& before : {std::string(5000, 'w') + "\n", std::string("s")}) {
        for (const std::string& body : cases) {
            const TStringList lines = BytesToLines(body);
            for (const bool fromBytes : {true, false}) {
                reused.AssignBytes(before);
                TPageText fresh;
                for (TPageText* page : {&reused, &fresh}) {
                    if (fromBytes) {
                        page->AssignBytes(body);
                    } else {
                        page->AssignLines(lines);
                    }
                    EXPECT_EQ(page->Text(), lines.Text()) << body;
                    EXPECT_EQ(page->LineCount(), static_cast<std::size_t>(lines.Count())) << body;
                    EXPECT_EQ(page->Lines(), lines) << body;
                }
            }
        }
    }
}

// Lines given as they are keep line breaks inside them: the lines come back unchanged.
TEST(PageText, LinesComeBackAsGiven) {
    const TStringList lines{u"a\rb", u"", u"c\r\n", u"\nd"};
    TPageText page;
    page.AssignLines(lines);
    EXPECT_EQ(page.Text(), lines.Text());
    EXPECT_EQ(page.Lines(), lines);
    page.Clear();
    EXPECT_TRUE(page.Text().empty());
    EXPECT_TRUE(page.Lines().IsEmpty());
}

} // namespace
} // namespace ortelan
