#include "html/WebHTMLLex.h"
#include "util/Utf16Text.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace ortelan {
namespace {

using namespace std::string_view_literals;

// Tokens written compactly: a text token as [word], a tag as <name|line|line>. Appended piece by
// piece: at -O3 GCC 12 takes "[" + text for an overlapping copy (-Wrestrict, a false positive).
std::string Describe(const TWebToken& token) {
    if (token.TokenType() == TWebTokenType::ttTEXT) {
        std::string out = "[";
        out += ToUtf8(static_cast<const TWebTextToken&>(token).TokenText());
        return out + "]";
    }
    const auto& tag = static_cast<const TWebTagToken&>(token);
    std::string out = "<";
    out += ToUtf8(tag.TokenText());
    for (const std::u16string& line : tag.Attributes()) {
        out += '|';
        out += ToUtf8(line);
    }
    return out + ">";
}

// Lexes text to its end; every token but the last must move the position forward.
std::string Lex(std::u16string_view text) {
    TWebHTMLLex lex;
    TWebMemoryStream stream{text, 0};
    std::string out;
    for (std::size_t calls = 0; calls <= text.size() + 1; ++calls) {
        const std::size_t before = stream.Position;
        const TWebToken& token = lex.GetToken(stream);
        EXPECT_LE(stream.Position, text.size());
        if (token.TokenType() == TWebTokenType::ttEOF) {
            return out;
        }
        EXPECT_GT(stream.Position, before) << out;
        out += Describe(token);
    }
    ADD_FAILURE() << "no end of input";
    return out;
}

struct TLexCase {
    std::u16string_view In;
    std::string Tokens;
};

void ExpectTokens(const std::vector<TLexCase>& cases) {
    for (const TLexCase& c : cases) {
        EXPECT_EQ(Lex(c.In), c.Tokens) << ToUtf8(c.In);
    }
}

TEST(HTMLLexer, TextWordsAndWhitespace) {
    ExpectTokens({
        {u"a  b\r\n", "[a][ ][b][ ]"},
        {u"\t\r\n x", "[ ][x]"},
        {u"Preis: 12,95 EUR", "[Preis:][ ][12,95][ ][EUR]"},
        {u"a\0b"sv, "[ab]"},   // NUL is read but never kept
        {u"\0\0<b>"sv, "<b>"}, // a word of NULs is no token
        {u"x>y", "[x>y]"},     // ">" outside a tag is text
        {u"é ß", "[é][ ][ß]"},
    });
}

TEST(HTMLLexer, TagsAndEndTags) {
    ExpectTokens({
        {u"<TD class=x>", "<TD|class=x>"},
        {u"</td>", "</td>"},
        {u"</>", "</>"},
        {u"<1>", "<1>"},
        {u"<Äpfel>", "<Äpfel>"},
        {u"<a\r\nhref=x>", "<a|href=x>"},
        {u"<p>a</p>", "<p>[a]</p>"},
    });
}

TEST(HTMLLexer, SelfClosingTags) {
    ExpectTokens({
        {u"<br/>", "<br/>"},
        {u"<br />", "<br></br>"},
        {u"<img src='a.jpg'/>", "<img|src=a.jpg></img>"},
        {u"<a href=x/>", "<a|href=x/>"},
        {u"<a /><b />", "<a></a><b></b>"},
        {u"<a / b=c>", "<a|b=c>"}, // a "/" not followed by ">" is dropped
        {u"<a //>", "<a>"},
    });
}

// Decided for this system: a "/>" that no tag asked for is a word of text, and the empty tag
// stack is never read.
TEST(HTMLLexer, SlashGreaterWithoutATagIsText) {
    ExpectTokens({
        {u"x />\r\n", "[x][ ][/>][ ]"},
        {u"x />y", "[x][ ][/>y]"},
        {u"/>", "[/>]"},
        {u"a/ b", "[a/][ ][b]"},
    });
}

TEST(HTMLLexer, AttributesStoredReplacedAndDeleted) {
    ExpectTokens({
        {u"<input checked value=''>", "<input>"},
        {u"<a HREF='x' href='y'>", "<a|href=y>"},
        {u"<a href='x' HREF=''>", "<a>"},
        {u"<a x=1 y=2 X=3>", "<a|X=3|y=2>"},
        {u"<a b=c=d>", "<a|b=c=d>"},
        {u"<a b = \"c d\">", "<a|b=c d>"},
        {u"<a b=c\"d'e>", "<a|b=c\"d'e>"},
        {u"<a t=\"it's <b>\">", "<a|t=it's <b>>"},
        {u"<a \"x y\"=1>", "<a|x y=1>"},
        {u"<a =v>", "<a|=v>"},
        {u"<a b/c=d>", "<a|b/c=d>"},
        {u"<a b>", "<a>"},
        {u"<a b= >c", "<a>[c]"},
        {u"<a b= c>", "<a|b=c>"},
        {u"<a b=\0c>"sv, "<a|b=c>"},
    });
}

TEST(HTMLLexer, QuotedValueEndsAtALineBreak) {
    ExpectTokens({
        {u"<a title=\"one\r\ntwo three href='z'>", "<a|title=one|href=z>"},
        {u"<a title='one\ntwo'>x", "<a|title=one>[x]"},
        // After the break the rest of the line is read as names without "=".
        {u"<a b='c\r\nd=e'>", "<a|b=c|d=e'>"},
    });
}

TEST(HTMLLexer, AttributeNamesContainingEqualsNeverMatch) {
    // A line's name ends at its first "=", so "x=y" finds no line and "x" finds the second.
    ExpectTokens({
        {u"<a x=1 \"x=y\"=2 \"x=y\"=3>", "<a|x=1|x=y=2|x=y=3>"},
        {u"<a x=1 \"x=y\"=2 x='' x=3>", "<a|x=3>"},
    });
}

TEST(HTMLLexer, Comments) {
    ExpectTokens({
        {u"<!-- note -->", "<!--|    note -->"},
        {u"<!--x-->", "<!-->"},
        {u"<!--x-->y", "<!-->[y]"},
        {u"<!--a--b c-->", "<!--|    c-->"},
        {u"<!-- a <b> c -->d", "<!--|    a <b> c -->[d]"},
        {u"<!-- a --->", "<!--|    a --->"},
        {u"<!--'x'-->", "<!--|   'x'-->"},
        {u"<!-- open\r\n", "<!--|    open\r>"}, // runs to the end; its last character goes
        {u"<!----->", "<!-->"},
    });
}

TEST(HTMLLexer, MarkupThatIsNoTagBecomesText) {
    ExpectTokens({
        {u"<!DOCTYPE html>", "[ ][html>]"},
        {u"<?xml version='1.0'?>", "<?xml|version=1.0>"},
        {u"x < y>z", "[x][ ]<>[z]"},
        {u"<>a=b>c", "<|a=b>[c]"},
        {u"if (a<b)\r\n", "[if][ ][(a]<b)>"},
        {u"<_x>", "[>]"},
        {u"/<b>", "[>]"}, // the "/" is dropped and "<b" is no name
        {u"<!x\"y\">", "[\"y\">]"},
    });
}

// Decided for this system: input without a final line break is read safely; whatever stands
// past the end reads as the end of the input.
TEST(HTMLLexer, InputWithoutAFinalLineBreak) {
    ExpectTokens({
        {u"", ""},
        {u"<", ""},
        {u"<a", ""},
        {u"<!--", ""},
        {u"<a b", "<a>"},
        {u"<a b=", "<a>"},
        {u"<a b='", "<a>"},
        {u"<a b='x", "<a|b=x>"},
        {u"<a b=x", "<a|b=x>"},
        {u"<a /", "<a>"},
        {u"<a ", "<a>"},
        {u"<!-- x", "<!--|    >"},
        {u"/", "[/]"},
        {u"a/", "[a/]"},
        {u"x ", "[x][ ]"},
    });
}

TEST(HTMLLexer, PositionsAfterEachToken) {
    const std::u16string_view text = u"<br />x <a href=u>";
    TWebHTMLLex lex;
    TWebMemoryStream stream{text, 0};
    std::vector<std::size_t> positions;
    while (lex.GetToken(stream).TokenType() != TWebTokenType::ttEOF) {
        positions.push_back(stream.Position);
    }
    // "br" stops on the "/", which the "/br" then consumes.
    EXPECT_EQ(positions, (std::vector<std::size_t>{4, 6, 7, 8, 18}));
}

// Each token's type and the position after it, consecutive text tokens reduced to the last.
std::vector<std::pair<TWebTokenType, std::size_t>> RunEnds(std::u16string_view text, bool runs) {
    TWebHTMLLex lex(false);
    TWebMemoryStream stream{text, 0};
    std::vector<std::pair<TWebTokenType, std::size_t>> ends;
    for (std::size_t calls = 0; calls <= text.size() + 1; ++calls) {
        const TWebToken& token = runs ? lex.GetRunToken(stream) : lex.GetToken(stream);
        const TWebTokenType type = token.TokenType();
        if (type == TWebTokenType::ttTEXT && !ends.empty() && ends.back().first == type) {
            ends.pop_back();
        }
        ends.emplace_back(type, stream.Position);
        if (type == TWebTokenType::ttEOF) {
            break;
        }
    }
    return ends;
}

// A run token ends exactly where the last of the text tokens it stands for ends, whatever
// follows: markup that is no tag, "/" with and without a pending "/>", words of NULs.
TEST(HTMLLexer, RunTokensEndWhereTheirTextTokensEnd) {
    const std::u16string_view cases[] = {
        u"Porsche 911 Carrera\r\n  <td>x</td>"sv,
        u"a/b /c / <br/> d/>e <img src=x /> f / > g"sv,
        u"1 < 2 <!DOCTYPE html> <3 x"sv,
        u"ab\0<b> \0\0 <i> a\0 b \0"sv,
        u"word\0\0\0"sv,
        u"text <"sv,
        u"x /<b> y"sv,
        u"t\u00A0u\tv <!-- c --> w"sv,
    };
    for (const std::u16string_view text : cases) {
        EXPECT_EQ(RunEnds(text, true), RunEnds(text, false)) << ToUtf8(text);
    }
}

TEST(HTMLLexer, SkipSpacesStopsAtTheFirstOtherCharacter) {
    TWebMemoryStream stream{u" \t\r\n\u00A0x", 0};
    TWebHTMLLex::SkipSpaces(stream);
    EXPECT_EQ(stream.Position, 4u); // a no-break space is not whitespace here
}

TEST(HTMLLexer, WordsCanBeLeftUnmaterialised) {
    TWebHTMLLex lex(false);
    const std::u16string_view text = u"abc <b x=1>";
    TWebMemoryStream stream{text, 0};
    const TWebToken& word = lex.GetToken(stream);
    ASSERT_EQ(word.TokenType(), TWebTokenType::ttTEXT);
    EXPECT_EQ(static_cast<const TWebTextToken&>(word).TokenText(), u"");
    EXPECT_EQ(stream.Position, 3u);
    lex.GetToken(stream);
    EXPECT_EQ(Describe(lex.GetToken(stream)), "<b|x=1>");
}

TEST(HTMLLexer, ResetForgetsAPendingEndTag) {
    TWebHTMLLex lex;
    const std::u16string_view text = u"<br />";
    TWebMemoryStream stream{text, 0};
    lex.GetToken(stream); // "br", with "/br" pending
    lex.Reset();
    EXPECT_EQ(Describe(lex.GetToken(stream)), "[/>]");
}

TEST(HTMLLexer, TokensAreValuesThatCopy) {
    TWebTagToken tag(u"a", TStringList{u"href=x"});
    const TWebTagToken copy = tag;
    tag.Attributes() = TWebAttributes();
    EXPECT_EQ(copy.TokenType(), TWebTokenType::ttTAG);
    EXPECT_EQ(copy.Attributes().Lines(), TStringList{u"href=x"});
    EXPECT_EQ(TWebToken().TokenType(), TWebTokenType::ttEOF);
    EXPECT_EQ(TWebTextToken().TokenType(), TWebTokenType::ttTEXT);
    EXPECT_EQ(TWebEofToken().TokenType(), TWebTokenType::ttEOF);
}

// The store rules exactly as stated, line by line over the list.
void NaiveStore(TStringList& list, const std::u16string& name, const std::u16string& value) {
    const int index = list.IndexOfName(name);
    if (!value.empty()) {
        if (index >= 0) {
            list[index] = name + u"=" + value;
        } else {
            list.Add(name + u"=" + value);
        }
    } else if (index >= 0) {
        list.Delete(index);
    }
}

// Everything a listener reads of the attributes agrees with the list of lines.
void ExpectReadsAsLines(const TWebAttributes& attributes, const TStringList& lines) {
    ASSERT_EQ(attributes.Lines(), lines);
    ASSERT_EQ(attributes.Count(), lines.Count());
    for (int i = 0; i < lines.Count(); ++i) {
        ASSERT_EQ(attributes.Name(i), lines.Name(i)) << i;
        ASSERT_EQ(attributes.ValueFromIndex(i), lines.ValueFromIndex(i)) << i;
        ASSERT_EQ(attributes.Value(lines.Name(i)), lines.Value(lines.Name(i))) << i;
    }
}

TEST(HTMLLexer, ManyAttributesFollowTheSameStoreRules) {
    // Few names with case variants (ASCII and not: "Я"/"я", the Kelvin sign folds to "k"),
    // names holding "=", and frequent deletions, over lists long enough to be indexed. Names and
    // values come as spans of the page half of the time, as the lexer hands them over, and as
    // text of their own otherwise, as a value without its NULs comes.
    const std::u16string names[] = {u"a",   u"A", u"b", u"k", u"K",  u"\u212A", u"Я",    u"я",
                                    u"x=y", u"x", u"",  u"=", u"ab", u"aB",     u"href", u"HREF"};
    const std::u16string values[] = {u"", u"1", u"2", u"v=w", u""};
    std::mt19937 random(20240611);
    TWebAttributes attributes; // one object for every round, as the lexer keeps one
    for (int round = 0; round < 300; ++round) {
        struct TStore {
            std::u16string Name;
            std::u16string Value;
            std::size_t InPage; // where the name starts in the page; npos: text of its own
        };
        std::vector<TStore> stores;
        std::u16string page;
        const int count = static_cast<int>(random() % 400);
        for (int i = 0; i < count; ++i) {
            TStore store{names[random() % std::size(names)], values[random() % std::size(values)],
                         std::u16string::npos};
            if (random() % 4 == 0) {
                store.Name += FromAscii(std::to_string(random() % 60)); // many distinct names
            }
            if (random() % 2 == 0) {
                store.InPage = page.size();
                page += store.Name + store.Value;
            }
            stores.push_back(std::move(store));
        }
        const std::u16string_view text = page;
        attributes.Begin(text);
        TStringList expected;
        for (const TStore& store : stores) {
            NaiveStore(expected, store.Name, store.Value);
            if (store.InPage == std::u16string::npos) {
                attributes.Store(store.Name, store.Value);
            } else {
                attributes.Store(text.substr(store.InPage, store.Name.size()),
                                 text.substr(store.InPage + store.Name.size(), store.Value.size()));
            }
        }
        attributes.End();
        ExpectReadsAsLines(attributes, expected);
        if (HasFailure()) {
            FAIL() << "round " << round;
        }
    }
}

TEST(HTMLLexer, AttributesGivenAsLinesReadAsTheLexersWould) {
    const TStringList lines{u"href=/a", u"plain", u"x==y", u"=z", u"HREF=/b"};
    const TWebAttributes attributes = lines;
    ExpectReadsAsLines(attributes, lines);
    EXPECT_EQ(attributes.Value(u"Href"), u"/a");
    EXPECT_EQ(attributes.Value(u"x"), u"=y");
    EXPECT_EQ(attributes.Value(u"plain"), u"");
    EXPECT_THROW((void)attributes.Name(5), std::out_of_range);
    EXPECT_THROW((void)attributes.ValueFromIndex(-1), std::out_of_range);
}

} // namespace
} // namespace ortelan
