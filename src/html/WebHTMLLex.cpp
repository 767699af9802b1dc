#include "html/WebHTMLLex.h"

#include "util/UnitSearch.h"
#include "util/Utf16Text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace ortelan {

namespace {

// What a read past the end of the text returns: a code that belongs to no character set and
// equals no character, so every rule treats it as the end of the input.
constexpr char32_t EndOfInput = 0xFFFFFFFF;

// Character sets hold the codes 0 to 255; a code above 255 belongs to none. A word reader stops
// at a stop character, reads over NUL without keeping it and keeps everything else.
enum TCharClass : std::uint8_t { ccKeep, ccStop, ccNul };
using TCharTable = std::array<std::uint8_t, 256>;

constexpr std::u16string_view SpaceChars = u"\t\n\r ";

constexpr TCharTable MakeStopTable(std::u16string_view stopChars) {
    TCharTable table{};
    table[0] = ccNul;
    for (const char16_t c : SpaceChars) {
        table[c] = ccStop;
    }
    for (const char16_t c : stopChars) {
        table[c] = ccStop;
    }
    return table;
}

constexpr TCharTable TextStop = MakeStopTable(u"<");
constexpr TCharTable NameStop = MakeStopTable(u">\"'");
constexpr TCharTable AttributeNameStop = MakeStopTable(u"=>");
constexpr TCharTable AttributeValueStop = MakeStopTable(u">");

// Every character above this one is kept by every table, so the word readers need not look
// letters and non-ASCII text up.
constexpr char16_t LastSpecialChar = u'>';

constexpr bool KeepsAllAbove(const TCharTable& table, char16_t last) {
    for (std::size_t c = last + 1; c < table.size(); ++c) {
        if (table[c] != ccKeep) {
            return false;
        }
    }
    return true;
}
static_assert(KeepsAllAbove(TextStop, LastSpecialChar) &&
              KeepsAllAbove(NameStop, LastSpecialChar) &&
              KeepsAllAbove(AttributeNameStop, LastSpecialChar) &&
              KeepsAllAbove(AttributeValueStop, LastSpecialChar));

constexpr bool IsSpace(char32_t c) {
    return c == u'\t' || c == u'\n' || c == u'\r' || c == u' ';
}

constexpr bool IsQuote(char32_t c) {
    return c == u'"' || c == u'\'';
}

char32_t ReadChar(TWebMemoryStream& s) {
    const std::size_t at = s.Position++;
    return at < s.Text.size() ? s.Text[at] : EndOfInput;
}

void StepBack(TWebMemoryStream& s) {
    --s.Position;
}

std::u16string_view Slice(std::u16string_view text, std::size_t begin, std::size_t end) {
    return begin < end ? text.substr(begin, end - begin) : std::u16string_view{};
}

void AppendWithoutNul(std::u16string& out, std::u16string_view read) {
    for (const char16_t c : read) {
        if (c != 0) {
            out.push_back(c);
        }
    }
}

// Reads up to (not over) the next stop character or the end; returns the span read.
std::u16string_view ScanWord(TWebMemoryStream& s, const TCharTable& stop, bool& sawNul) {
    const std::u16string_view text = s.Text;
    const std::size_t begin = s.Position;
    std::size_t pos = begin;
    sawNul = false;
    for (; pos < text.size(); ++pos) {
        const char16_t c = text[pos];
        if (c <= LastSpecialChar) {
            const std::uint8_t kind = stop[c];
            if (kind == ccStop) {
                break;
            }
            sawNul |= kind == ccNul;
        }
    }
    s.Position = pos;
    return Slice(text, begin, pos);
}

// The span without its NULs: the span itself when it has none, else a copy in scratch.
std::u16string_view WithoutNul(std::u16string_view read, bool sawNul, std::u16string& scratch) {
    if (!sawNul) {
        return read;
    }
    scratch.clear();
    AppendWithoutNul(scratch, read);
    return scratch;
}

// Reads up to (not over) the next stop character or the end. Returns whether the word holds a
// character, NULs not counted; stores it in word unless word is null.
bool ReadWord(TWebMemoryStream& s, const TCharTable& stop, std::u16string* word) {
    bool sawNul = false;
    const std::u16string_view read = ScanWord(s, stop, sawNul);
    if (word == nullptr) {
        return sawNul ? read.find_first_not_of(u'\0') != std::u16string_view::npos : !read.empty();
    }
    if (sawNul) {
        word->clear();
        AppendWithoutNul(*word, read);
    } else {
        word->assign(read);
    }
    return !word->empty();
}

// A quoted value runs to its closing quote or to a line break, either consumed; an unquoted one
// is a word. The value is a span of the text unless it held NULs, which are dropped in a copy
// kept in scratch; either stays valid until scratch is next used.
std::u16string_view ReadValue(TWebMemoryStream& s, const TCharTable& stop,
                              std::u16string& scratch) {
    const char32_t quote = ReadChar(s);
    bool sawNul = false;
    if (!IsQuote(quote)) {
        StepBack(s);
        const std::u16string_view read = ScanWord(s, stop, sawNul);
        return WithoutNul(read, sawNul, scratch);
    }
    const std::u16string_view text = s.Text;
    const std::size_t begin = std::min(s.Position, text.size());
    // NULs are dropped, the other units kept.
    const std::array<char16_t, 4> ends{static_cast<char16_t>(quote), u'\r', u'\n', u'\0'};
    std::size_t end = FindAnyOf(text, begin, ends);
    while (end < text.size() && text[end] == u'\0') {
        sawNul = true;
        end = FindAnyOf(text, end + 1, ends);
    }
    s.Position = end < text.size() ? end + 1 : end;
    return WithoutNul(Slice(text, begin, end), sawNul, scratch);
}

} // namespace

void TWebHTMLLex::SkipSpaces(TWebMemoryStream& aStream) {
    const std::u16string_view text = aStream.Text;
    std::size_t pos = aStream.Position;
    while (pos < text.size() && IsSpace(text[pos])) {
        ++pos;
    }
    aStream.Position = pos;
}

const TWebToken& TWebHTMLLex::GetToken(TWebMemoryStream& aStream) {
    const TWebToken& token = ReadToken(aStream);
    aStream.Position = std::min(aStream.Position, aStream.Text.size());
    return token;
}

namespace {

// The end of the words and whitespace from pos on that GetToken would return as plain text
// tokens: it stops before "<" and before a token that starts with "/", and before a word of
// NULs alone, which GetToken skips without a token. pos is where a token starts. Runs are read
// eight units at a time up to the next "<", "/" or NUL; only the word that holds a "/" or a NUL
// is read unit by unit, from its start.
std::size_t PlainTextEnd(std::u16string_view text, std::size_t pos) {
    constexpr std::array<char16_t, 3> Special{u'<', u'/', u'\0'};
    for (;;) {
        const std::size_t special = FindAnyOf(text, pos, Special);
        if (special == text.size() || text[special] == u'<') {
            return special;
        }
        // A token starts at pos and behind every whitespace unit.
        std::size_t word = special;
        while (word > pos && !IsSpace(text[word - 1])) {
            --word;
        }
        if (text[word] == u'/') {
            return word;
        }
        std::size_t end = word;
        bool kept = false;
        for (; end < text.size(); ++end) {
            const char16_t w = text[end];
            if (w <= LastSpecialChar && TextStop[w] == ccStop) {
                break;
            }
            kept |= w != 0;
        }
        if (!kept) {
            return word;
        }
        pos = end;
    }
}

} // namespace

const TWebToken& TWebHTMLLex::GetRunToken(TWebMemoryStream& aStream) {
    const TWebToken& token = GetToken(aStream);
    if (token.TokenType() == TWebTokenType::ttTEXT) {
        aStream.Position = PlainTextEnd(aStream.Text, aStream.Position);
    }
    return token;
}

const TWebToken& TWebHTMLLex::ReadToken(TWebMemoryStream& aStream) {
    // Markup that turns out not to be a tag restarts the reading where it stopped.
    for (;;) {
        if (aStream.AtEnd()) {
            return FEofToken;
        }
        char32_t c = ReadChar(aStream);
        if (IsSpace(c)) {
            SkipSpaces(aStream);
            return FSpaceToken;
        }
        if (c == u'/') {
            const char32_t next = ReadChar(aStream);
            // An empty stack means no tag asked for this "/>": it stays a word of text.
            if (next == u'>' && !FTagsStack.empty()) {
                return SelfClosedEnd();
            }
            StepBack(aStream);
            // On "/<" the "/" is dropped and the name read below starts with the "<", which
            // makes it no tag name; otherwise the "/" starts a word.
            c = next;
        }
        if (c != u'<') {
            StepBack(aStream);
            if (ReadWord(aStream, TextStop, FKeepWords ? &FName : nullptr)) {
                if (FKeepWords) {
                    FTextToken.SetTokenText(FName);
                }
                return FTextToken;
            }
            continue;
        }
        bool sawNul = false;
        const std::u16string_view name =
            WithoutNul(ScanWord(aStream, NameStop, sawNul), sawNul, FName);
        if (name.empty()) {
            ReadChar(aStream); // the character that stopped an empty name is dropped
        }
        if (aStream.AtEnd()) {
            return FEofToken; // an unfinished tag at the end is dropped
        }
        if (name.starts_with(u"!--")) {
            return ReadComment(aStream, name);
        }
        if (!name.empty() && name[0] != u'/' && name[0] != u'?' && !IsLetterOrDigit(name[0])) {
            continue; // «<!DOCTYPE html>» and the like come back as text
        }
        return ReadTag(aStream, name);
    }
}

const TWebToken& TWebHTMLLex::SelfClosedEnd() {
    FName.assign(u"/").append(FTagsStack.back());
    FTagsStack.pop_back();
    FTagToken.Attributes().Begin({});
    FTagToken.Attributes().End();
    FTagToken.ViewTokenText(FName);
    return FTagToken;
}

const TWebToken& TWebHTMLLex::ReadComment(TWebMemoryStream& aStream, std::u16string_view name) {
    FTagToken.ViewTokenText(u"!--");
    TWebAttributes& attributes = FTagToken.Attributes();
    attributes.Begin({});
    if (name.substr(3).find(u"--") != std::u16string_view::npos) {
        if (ReadChar(aStream) == u'>') {
            attributes.End();
            return FTagToken; // «<!--x-->»: the whole comment was the name
        }
        StepBack(aStream);
    }
    // The body grows one character at a time until it ends in "-->"; its three leading spaces
    // can take no part in that, so the first "-->" ahead is where it stops.
    const std::u16string_view rest = aStream.Text.substr(aStream.Position);
    const std::size_t close = rest.find(u"-->");
    const std::size_t length = close == std::u16string_view::npos ? rest.size() : close + 3;
    FName.assign(3, u' ').append(rest.substr(0, length));
    FName.pop_back();
    aStream.Position += length;
    attributes.AddPlain(FName);
    attributes.End();
    return FTagToken;
}

const TWebToken& TWebHTMLLex::ReadTag(TWebMemoryStream& aStream, std::u16string_view name) {
    TWebAttributes& attributes = FTagToken.Attributes();
    attributes.Begin(aStream.Text);
    for (;;) {
        SkipSpaces(aStream);
        if (aStream.AtEnd()) {
            break;
        }
        char32_t c = ReadChar(aStream);
        if (c == u'>') {
            break;
        }
        if (c == u'/') {
            if (aStream.AtEnd()) {
                break;
            }
            c = ReadChar(aStream);
            if (c == u'>') {
                // Leave the "/>" for the next call, which answers it with the end tag.
                FTagsStack.emplace_back(name);
                StepBack(aStream);
                StepBack(aStream);
                break;
            }
        }
        StepBack(aStream);
        // An unquoted name stops at "=", so only a quoted one can hold it.
        const bool quotedName = IsQuote(c);
        const std::u16string_view name = ReadValue(aStream, AttributeNameStop, FAttributeName);
        SkipSpaces(aStream);
        if (aStream.AtEnd()) {
            break;
        }
        c = ReadChar(aStream);
        if (c == u'>') {
            break;
        }
        if (c != u'=') {
            StepBack(aStream); // an attribute without "=" is never stored
            continue;
        }
        SkipSpaces(aStream);
        if (aStream.AtEnd()) {
            break;
        }
        const std::u16string_view value = ReadValue(aStream, AttributeValueStop, FAttributeValue);
        if (quotedName) {
            attributes.Store(name, value);
        } else {
            attributes.StoreWord(name, value);
        }
    }
    attributes.End();
    FTagToken.ViewTokenText(name); // the source, or FName, which only the next call changes
    return FTagToken;
}

} // namespace ortelan
