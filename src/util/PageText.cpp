#include "util/PageText.h"

#include "util/CodePage.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace ortelan {

namespace {

struct TByteOrderMark {
    std::string_view Bytes;
    int CodePage;
};

constexpr std::array<TByteOrderMark, 3> ByteOrderMarks{{
    {"\xFF\xFE", cpUTF16LE},
    {"\xFE\xFF", cpUTF16BE},
    {"\xEF\xBB\xBF", cpUTF8},
}};

constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";

} // namespace

std::u16string DecodeWithByteOrderMark(std::string_view bytes) {
    for (const TByteOrderMark& mark : ByteOrderMarks) {
        if (bytes.starts_with(mark.Bytes)) {
            return DecodeBytes(bytes.substr(mark.Bytes.size()), mark.CodePage);
        }
    }
    return DecodeBytes(bytes, cpAnsi);
}

namespace {

template <typename TChar> constexpr bool IsLineBreak(TChar c) {
    return c == TChar('\r') || c == TChar('\n');
}

// The first CR or LF (or NUL, with EndAtNul) at or after from, or units.size().
template <bool EndAtNul> std::size_t FindLineEnd(std::u16string_view units, std::size_t from) {
    std::size_t at = from;
    // Only units up to CR need a closer look.
    while (at < units.size() &&
           (units[at] > u'\r' || !(IsLineBreak(units[at]) || (EndAtNul && units[at] == 0)))) {
        ++at;
    }
    return at;
}

// Where the line after the one ending at end starts: behind its CR LF, CR or LF.
template <typename TChar>
std::size_t NextLineStart(std::basic_string_view<TChar> units, std::size_t end) {
    const std::size_t next = end + 1;
    return units[end] == TChar('\r') && next < units.size() && units[next] == TChar('\n') ? next + 1
                                                                                          : next;
}

// Cuts units into lines at CR LF, CR or LF (with EndAtNul, ending at the first NUL) and hands
// each line's bounds to line(start, end). A final line break starts no further line.
template <bool EndAtNul, typename TLine> void CutLines(std::u16string_view units, TLine&& line) {
    for (std::size_t start = 0; start < units.size();) {
        const std::size_t end = FindLineEnd<EndAtNul>(units, start);
        if (end == units.size() || (EndAtNul && units[end] == 0)) {
            if (end > start) {
                line(start, end);
            }
            return;
        }
        line(start, end);
        start = NextLineStart(units, end);
    }
}

template <typename TChar> std::size_t CountLineBreaks(std::basic_string_view<TChar> units) {
    std::size_t breaks = 0;
    for (const TChar c : units) {
        breaks += IsLineBreak(c) ? 1 : 0;
    }
    return breaks;
}

// The most units the joined lines of units can take, when no unit decodes into more than one:
// a lone CR or LF becomes CR LF, and a last line without a break gets one.
template <typename TChar> std::size_t JoinedRoom(std::basic_string_view<TChar> units) {
    return units.size() + CountLineBreaks(units) + 2;
}

// Writes lines, each followed by CR LF, into a page's text, and records where each line ends.
// The text is given its room before it is written, so that it is never moved while it grows.
class TLineWriter {
public:
    TLineWriter(std::u16string& text, std::vector<std::size_t>& lineEnds, std::size_t room)
        : FText(text), FLineEnds(lineEnds) {
        FLineEnds.clear();
        MakeRoom(room);
    }

    bool HasRoom(std::size_t units) const { return FWritten + units <= FText.size(); }
    void MakeRoom(std::size_t units) {
        // Only what lies beyond the previous page's text is filled in first.
        if (!HasRoom(units)) {
            FText.resize(FWritten + units);
        }
        FOut = FText.data();
    }

    char16_t* Cursor() { return FOut + FWritten; }
    void Advance(std::size_t units) { FWritten += units; }
    void EndLine() {
        FLineEnds.push_back(FWritten);
        FOut[FWritten++] = u'\r';
        FOut[FWritten++] = u'\n';
    }
    void Finish() { FText.resize(FWritten); }

private:
    std::u16string& FText;
    std::vector<std::size_t>& FLineEnds;
    char16_t* FOut = nullptr;
    std::size_t FWritten = 0;
};

} // namespace

TStringList SplitLines(std::u16string_view text) {
    TStringList lines;
    CutLines<false>(text, [&](std::size_t start, std::size_t end) {
        lines.Add(std::u16string(text.substr(start, end - start)));
    });
    return lines;
}

namespace {

// The first CR, LF or NUL byte at or after from, or bytes.size(). Eight bytes at a time: a
// word holds one of them only if it holds a byte below 0x0E, and page lines are long.
std::size_t FindLineEnd(std::string_view bytes, std::size_t from) {
    constexpr std::uint64_t Ones = 0x0101010101010101ULL;
    constexpr std::uint64_t HighBits = 0x8080808080808080ULL;
    std::size_t at = from;
    for (; bytes.size() - at >= 8; at += 8) {
        std::uint64_t eight = 0;
        std::memcpy(&eight, bytes.data() + at, 8);
        if (((eight - Ones * 0x0E) & ~eight & HighBits) != 0) {
            break;
        }
    }
    while (at < bytes.size() && !IsLineBreak(bytes[at]) && bytes[at] != '\0') {
        ++at;
    }
    return at;
}

// Lines decoded one by one straight from the bytes, so that the page never exists as one
// UTF-16 text besides its lines: for a large page that text is fresh memory, and touching it
// costs more than the decoding. False at an ill-formed UTF-8 sequence: the whole page then takes
// DecodeBytes' replacement rules.
bool SplitDecodedLines(std::string_view bytes, const TLineDecoder& decoder, TStringList& lines) {
    std::u16string line;
    for (std::size_t start = 0; start < bytes.size();) {
        const std::size_t end = FindLineEnd(bytes, start);
        line.resize(end - start);
        const TDecodedLine decoded = decoder.Decode(bytes.substr(start, end - start), line.data());
        if (decoded.Read == std::string_view::npos) {
            return false;
        }
        line.resize(decoded.Written);
        if (end == bytes.size() || bytes[end] == '\0') {
            if (end > start) {
                lines.Add(line);
            }
            return true;
        }
        lines.Add(line);
        start = NextLineStart(bytes, end);
    }
    return true;
}

} // namespace

TStringList BytesToLines(std::string_view body) {
    TStringList lines;
    if (body.starts_with(Utf8Mark)) {
        if (SplitDecodedLines(body.substr(Utf8Mark.size()), TLineDecoder(cpUTF8), lines)) {
            return lines;
        }
        lines.Clear();
    } else if (!body.starts_with(ByteOrderMarks[0].Bytes) &&
               !body.starts_with(ByteOrderMarks[1].Bytes)) {
        SplitDecodedLines(body, TLineDecoder(cpAnsi), lines);
        return lines;
    }
    const std::u16string text = DecodeWithByteOrderMark(body);
    CutLines<true>(text, [&](std::size_t start, std::size_t end) {
        lines.Add(text.substr(start, end - start));
    });
    return lines;
}

namespace {

// The room a body is first given: the bytes themselves, and some for lines that end in a lone CR
// or LF and become CR LF. Pages whose lines end so are common, and most lines are longer than
// this share allows for; a page of shorter ones is given the room it needs when it runs out.
std::size_t FirstRoom(std::string_view bytes) {
    return bytes.size() + bytes.size() / 16 + 2;
}

// Decodes bytes line by line with decoder into out; false at an ill-formed sequence.
bool WriteLines(std::string_view bytes, const TLineDecoder& decoder, TLineWriter& out) {
    for (std::size_t start = 0; start < bytes.size();) {
        const std::string_view rest = bytes.substr(start);
        if (!out.HasRoom(rest.size() + 2)) {
            out.MakeRoom(JoinedRoom(rest));
        }
        const TDecodedLine line = decoder.Decode(rest, out.Cursor());
        if (line.Read == std::string_view::npos) {
            return false;
        }
        out.Advance(line.Written);
        const std::size_t end = start + line.Read;
        if (end == bytes.size() || bytes[end] == '\0') {
            if (end > start) {
                out.EndLine();
            }
            break;
        }
        out.EndLine();
        start = NextLineStart(bytes, end);
    }
    out.Finish();
    return true;
}

} // namespace

void TPageText::AssignBytes(std::string_view body) {
    if (body.starts_with(Utf8Mark)) {
        // A well-formed UTF-8 page is decoded line by line as it is cut; a page with an
        // ill-formed sequence is decoded as a whole below, for iconv's replacement rules.
        const std::string_view bytes = body.substr(Utf8Mark.size());
        TLineWriter out(FText, FLineEnds, FirstRoom(bytes));
        if (WriteLines(bytes, TLineDecoder(cpUTF8), out)) {
            return;
        }
    } else if (!body.starts_with(ByteOrderMarks[0].Bytes) &&
               !body.starts_with(ByteOrderMarks[1].Bytes)) {
        // Without a mark every byte is one character of cpAnsi.
        TLineWriter out(FText, FLineEnds, FirstRoom(body));
        WriteLines(body, TLineDecoder(cpAnsi), out);
        return;
    }
    AssignDecoded(DecodeWithByteOrderMark(body));
}

void TPageText::AssignDecoded(std::u16string_view text) {
    TLineWriter out(FText, FLineEnds, JoinedRoom(text));
    CutLines<true>(text, [&](std::size_t start, std::size_t end) {
        std::memcpy(out.Cursor(), text.data() + start, (end - start) * sizeof(char16_t));
        out.Advance(end - start);
        out.EndLine();
    });
    out.Finish();
}

void TPageText::AssignLines(const TStringList& lines) {
    std::size_t room = 0;
    for (const std::u16string& line : lines) {
        room += line.size() + 2;
    }
    TLineWriter out(FText, FLineEnds, room);
    for (const std::u16string& line : lines) {
        std::memcpy(out.Cursor(), line.data(), line.size() * sizeof(char16_t));
        out.Advance(line.size());
        out.EndLine();
    }
    out.Finish();
}

void TPageText::Clear() {
    FText.clear();
    FLineEnds.clear();
}

TStringList TPageText::Lines() const {
    TStringList lines;
    lines.Reserve(FLineEnds.size());
    std::size_t start = 0;
    for (const std::size_t end : FLineEnds) {
        lines.Add(FText.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

} // namespace ortelan
