#include "html/WebHTMLLex.h"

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

// Eight UTF-16 units in one vector register, as SSE2 and NEON hold them.
using TEightUnits = std::uint16_t __attribute__((vector_size(16)));
// What comparing eight units gives: each lane all ones where the comparison holds, else zeros.
using TEightMarks = std::int16_t __attribute__((vector_size(16)));

TEightUnits EightOf(char16_t unit) {
    return TEightUnits{unit, unit, unit, unit, unit, unit, unit, unit};
}

// How many of eight units come before the first one marked; 8 when none is.
std::size_t FirstMarkedUnit(TEightMarks marked) {
    std::array<std::uint64_t, 2> halves{};
    std::memcpy(halves.data(), &marked, sizeof marked);
    if (halves[0] != 0) {
        return static_cast<std::size_t>(std::countr_zero(halves[0])) / 16;
    }
    if (halves[1] != 0) {
        return 4 + static_cast<std::size_t>(std::countr_zero(halves[1])) / 16;
    }
    return 8;
}

// The first unit at or after pos that is one of units, or text.size(). The loops that look for
// the end of a value or of a run of text test eight units at a time: most units are none of the
// few that end them.
template <std::size_t N>
std::size_t FindAnyOf(std::u16string_view text, std::size_t pos,
                      const std::array<char16_t, N>& units) {
    for (; text.size() - pos >= 8; pos += 8) {
        TEightUnits eight;
        std::memcpy(&eight, text.data() + pos, sizeof eight);
        TEightMarks marked{};
        for (const char16_t unit : units) {
            marked |= eight == EightOf(unit);
        }
        const std::size_t first = FirstMarkedUnit(marked);
        if (first < 8) {
            return pos + first;
        }
    }
    for (; pos < text.size(); ++pos) {
        for (const char16_t unit : units) {
            if (text[pos] == unit) {
                return pos;
            }
        }
    }
    return pos;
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

constexpr std::size_t NotFound = static_cast<std::size_t>(-1);

// How many strings the collector keeps aside for tags with more attributes than the one before.
constexpr std::size_t SpareLines = 64;

// Line buffers pass from tag to tag, so a short name=value leaves its buffer to a long one as
// often as not; a buffer that has to grow grows to at least this size, which holds the usual
// link or image address, and is then seldom reallocated again.
constexpr std::size_t LineBufferSize = 96;

// A buffer that grew beyond this for one long value is not kept for the short values after it:
// a page must not leave megabytes behind in a line of the next tag.
constexpr std::size_t LongLine = 4096;

// Writes name=value over line, in the buffer it already has when that is large enough.
void Compose(std::u16string& line, std::u16string_view name, std::u16string_view value) {
    const std::size_t size = name.size() + 1 + value.size();
    if (line.capacity() > LongLine && size <= LongLine) {
        std::u16string().swap(line);
    }
    if (line.capacity() < size) {
        line.reserve(std::max(size, LineBufferSize));
    }
    line.resize(size);
    char16_t* const out = line.data();
    std::copy(name.begin(), name.end(), out);
    out[name.size()] = u'=';
    std::copy(value.begin(), value.end(), out + name.size() + 1);
}

// Up to this many lines a tag's list is searched line by line; beyond it by folded name, so
// that a tag with thousands of attributes costs no more per attribute than a small one.
constexpr std::size_t IndexThreshold = 32;

} // namespace

void TWebAttributeCollector::Begin(TStringList& list) {
    FList = &list;
    FCount = 0;
    FDeleted = false;
}

void TWebAttributeCollector::Clear() {
    Begin(FOwn);
    FList = nullptr;
}

std::u16string TWebAttributeCollector::FoldedKey(std::u16string_view name) {
    std::u16string key(name.size(), u'\0');
    for (std::size_t i = 0; i < name.size(); ++i) {
        key[i] = FoldCase(name[i]);
    }
    return key;
}

std::size_t TWebAttributeCollector::Find(std::u16string_view name) {
    if (FIndexed) {
        const auto found = FIndex.find(FoldedKey(name));
        if (found == FIndex.end() || found->second.Head == found->second.Lines.size()) {
            return NotFound;
        }
        return found->second.Lines[found->second.Head];
    }
    const std::vector<std::u16string>& lines = Lines();
    for (std::size_t i = 0; i < FCount; ++i) {
        const TLine& line = FLines[i];
        if (line.Alive && line.NameLength == name.size() &&
            SameTextQuick(std::u16string_view(lines[i]).substr(0, line.NameLength), name)) {
            return i;
        }
    }
    return NotFound;
}

void TWebAttributeCollector::BuildIndex() {
    const std::vector<std::u16string>& lines = Lines();
    for (std::size_t i = 0; i < FCount; ++i) {
        const TLine& line = FLines[i];
        if (line.Alive) {
            const std::u16string_view name =
                std::u16string_view(lines[i]).substr(0, line.NameLength);
            FIndex[FoldedKey(name)].Lines.push_back(i);
        }
    }
    FIndexed = true;
}

void TWebAttributeCollector::Store(std::u16string_view name, std::u16string_view value) {
    // A line's name ends at its first "=", so a name holding one matches no line.
    const std::size_t nameLength = std::min(name.find(u'='), name.size());
    const std::size_t found = nameLength == name.size() ? Find(name) : NotFound;
    std::vector<std::u16string>& lines = Lines();
    if (value.empty()) {
        if (found == NotFound) {
            return;
        }
        // The line keeps its slot until the tag ends, so that the others keep their numbers.
        FLines[found].Alive = false;
        FDeleted = true;
        if (FIndexed) {
            ++FIndex[FoldedKey(name)].Head; // the deleted line was its name's first
        }
        return;
    }
    if (found != NotFound) {
        // The line keeps its place and takes the name as written this time.
        Compose(lines[found], name, value);
        return;
    }
    if (FCount == lines.size()) {
        if (FSpare.empty()) {
            lines.emplace_back();
        } else {
            lines.push_back(std::move(FSpare.back()));
            FSpare.pop_back();
        }
    }
    if (FCount == FLines.size()) {
        FLines.emplace_back();
    }
    Compose(lines[FCount], name, value);
    FLines[FCount] = {nameLength, true};
    ++FCount;
    if (FIndexed) {
        FIndex[FoldedKey(name.substr(0, nameLength))].Lines.push_back(FCount - 1);
    } else if (FCount >= IndexThreshold) {
        BuildIndex();
    }
}

bool TWebAttributeCollector::End(bool keepIfNone) {
    std::vector<std::u16string>& lines = Lines();
    if (FDeleted) {
        std::size_t alive = 0;
        for (std::size_t i = 0; i < FCount; ++i) {
            if (FLines[i].Alive) {
                lines[i].swap(lines[alive++]);
            }
        }
        FCount = alive;
    }
    const bool any = FCount != 0;
    if (!any && keepIfNone) {
        if (FIndexed) {
            FIndex = {};
            FIndexed = false;
        }
        FDeleted = false;
        return false;
    }
    // The strings the previous tag needed beyond this one's are kept aside for a later tag
    // with more attributes, so that the number of buffers in circulation stays the same.
    while (lines.size() > FCount) {
        if (FSpare.size() < SpareLines && lines.back().capacity() <= LongLine) {
            FSpare.push_back(std::move(lines.back()));
        }
        lines.pop_back();
    }
    if (FIndexed) {
        FIndex = {};
        FIndexed = false;
    }
    // One tag with thousands of attributes must not leave thousands of entries behind.
    if (FLines.size() > SpareLines) {
        FLines.resize(SpareLines);
        FLines.shrink_to_fit();
    }
    FCount = 0;
    FDeleted = false;
    return any;
}

void TWebAttributeCollector::MoveTo(TStringList& list) {
    End();
    list.Lines().swap(FOwn.Lines());
    FOwn.Clear();
    Clear();
}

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
    FBareTagToken.ViewTokenText(FName);
    return FBareTagToken;
}

const TWebToken& TWebHTMLLex::ReadComment(TWebMemoryStream& aStream, std::u16string_view name) {
    FTagToken.ViewTokenText(u"!--");
    TStringList& attributes = FTagToken.Attributes();
    FCollector.Begin(attributes);
    FCollector.End();
    if (name.substr(3).find(u"--") != std::u16string_view::npos) {
        if (ReadChar(aStream) == u'>') {
            return FTagToken; // «<!--x-->»: the whole comment was the name
        }
        StepBack(aStream);
    }
    // The body grows one character at a time until it ends in "-->"; its three leading spaces
    // can take no part in that, so the first "-->" ahead is where it stops.
    const std::u16string_view rest = aStream.Text.substr(aStream.Position);
    const std::size_t close = rest.find(u"-->");
    const std::size_t length = close == std::u16string_view::npos ? rest.size() : close + 3;
    std::u16string body;
    body.reserve(length + 3);
    body.assign(3, u' ').append(rest.substr(0, length));
    body.pop_back();
    aStream.Position += length;
    attributes.Add(std::move(body));
    return FTagToken;
}

const TWebToken& TWebHTMLLex::ReadTag(TWebMemoryStream& aStream, std::u16string_view name) {
    FCollector.Begin(FTagToken.Attributes());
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
        FCollector.Store(name, ReadValue(aStream, AttributeValueStop, FAttributeValue));
    }
    TWebTagToken& token = FCollector.End(true) ? FTagToken : FBareTagToken;
    token.ViewTokenText(name); // the source, or FName, which only the next call changes
    return token;
}

} // namespace ortelan
