#include "util/CodePage.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <utility>
#include <vector>

namespace ortelan {

static_assert(std::endian::native == std::endian::little,
              "UTF-16 text is exchanged with iconv as UTF-16LE");

namespace {

constexpr const char* InternalEncoding = "UTF-16LE";

struct TCodePageName {
    int Number;
    const char* IconvName;
};

// Windows code page numbers and the names glibc knows them by.
constexpr std::array<TCodePageName, 16> SingleByteCodePages{{
    {1250, "WINDOWS-1250"},
    {1251, "WINDOWS-1251"},
    {1252, "WINDOWS-1252"},
    {1253, "WINDOWS-1253"},
    {1254, "WINDOWS-1254"},
    {1255, "WINDOWS-1255"},
    {1256, "WINDOWS-1256"},
    {1257, "WINDOWS-1257"},
    {1258, "WINDOWS-1258"},
    {866, "CP866"},
    {20866, "KOI8-R"},
    {28591, "ISO-8859-1"},
    {28592, "ISO-8859-2"},
    {28595, "ISO-8859-5"},
    {28605, "ISO-8859-15"},
    {874, "WINDOWS-874"},
}};

// Eight ASCII bytes, as read from memory into word, written as eight UTF-16 units.
void Widen8(std::uint64_t word, char16_t* out) {
    using TBytes = unsigned char __attribute__((vector_size(8)));
    using TUnits = std::uint16_t __attribute__((vector_size(16)));
    TBytes bytes;
    std::memcpy(&bytes, &word, sizeof bytes);
    const TUnits units = __builtin_convertvector(bytes, TUnits);
    std::memcpy(out, &units, sizeof units);
}

constexpr std::uint64_t Ones = 0x0101010101010101ULL;
constexpr std::uint64_t HighBits = 0x8080808080808080ULL;

std::uint64_t LoadEight(std::string_view bytes, std::size_t at) {
    std::uint64_t eight = 0;
    std::memcpy(&eight, bytes.data() + at, 8);
    return eight;
}

// The high bit of each byte of eight below 0x0E: CR, LF and NUL are among them, and page text
// holds hardly any other. Exact for the first such byte, which is all a reader looks for.
std::uint64_t BytesBelow0E(std::uint64_t eight) {
    return (eight - Ones * 0x0E) & ~eight & HighBits;
}

// How many of the eight bytes (in memory order) come before the first one marked in mask.
std::size_t FirstMarked(std::uint64_t mask) {
    return static_cast<std::size_t>(std::countr_zero(mask)) / 8;
}

constexpr bool EndsLine(unsigned char b) {
    return b == '\r' || b == '\n' || b == '\0';
}

} // namespace

// The 256 characters of a single-byte code page, read from iconv once, and the way back.
class TSingleByteTable {
public:
    explicit TSingleByteTable(const char* iconvName) {
        TIconv toText(InternalEncoding, iconvName);
        for (int byte = 0; byte < 256; ++byte) {
            const char in = static_cast<char>(byte);
            std::string out;
            char16_t c = static_cast<char16_t>(byte); // undefined byte: same-valued control
            if (toText.TryConvert(std::string_view(&in, 1), out) && out.size() == 2) {
                std::memcpy(&c, out.data(), 2);
            }
            FToText[static_cast<std::size_t>(byte)] = c;
        }
        FAsciiAsIs = true;
        for (int byte = 0; byte < 0x80; ++byte) {
            FAsciiAsIs &= FToText[static_cast<std::size_t>(byte)] == byte;
        }
        for (int byte = 255; byte >= 0; --byte) {
            FFromText.emplace_back(FToText[static_cast<std::size_t>(byte)],
                                   static_cast<unsigned char>(byte));
        }
        // Stable sort keeps the lowest byte first for a character that two bytes denote.
        std::stable_sort(FFromText.begin(), FFromText.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    }

    char16_t Character(unsigned char byte) const { return FToText[byte]; }
    bool AsciiAsIs() const { return FAsciiAsIs; }

    std::string Encode(std::u16string_view text) const {
        std::string bytes(text.size(), '?');
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto found =
                std::lower_bound(FFromText.begin(), FFromText.end(), text[i],
                                 [](const auto& entry, char16_t c) { return entry.first < c; });
            if (found != FFromText.end() && found->first == text[i]) {
                bytes[i] = static_cast<char>(found->second);
            }
        }
        return bytes;
    }

private:
    std::array<char16_t, 256> FToText{};
    // The code page's first half is ASCII, as with every Windows code page: such bytes need no
    // table and can be widened several at a time.
    bool FAsciiAsIs = false;
    std::vector<std::pair<char16_t, unsigned char>> FFromText;
};

namespace {

// Tables are built on first use and never change afterwards.
template <std::size_t Index> const TSingleByteTable& TableAt() {
    static const TSingleByteTable table(SingleByteCodePages[Index].IconvName);
    return table;
}

template <std::size_t... Indexes>
const TSingleByteTable* FindTable(int codePage, std::index_sequence<Indexes...>) {
    const TSingleByteTable* found = nullptr;
    ((SingleByteCodePages[Indexes].Number == codePage ? (found = &TableAt<Indexes>(), 0) : 0), ...);
    return found;
}

const TSingleByteTable& SingleByteTable(int codePage) {
    const TSingleByteTable* table =
        FindTable(codePage, std::make_index_sequence<SingleByteCodePages.size()>{});
    return table != nullptr
               ? *table
               : *FindTable(cpAnsi, std::make_index_sequence<SingleByteCodePages.size()>{});
}

const char* UnicodeEncodingName(int codePage) {
    switch (codePage) {
    case cpUTF8:
        return "UTF-8";
    case cpUTF16LE:
        return "UTF-16LE";
    case cpUTF16BE:
        return "UTF-16BE";
    default:
        return nullptr;
    }
}

std::u16string BytesToText(const std::string& bytes) {
    std::u16string text(bytes.size() / 2, u'\0');
    std::memcpy(text.data(), bytes.data(), text.size() * 2);
    return text;
}

std::string_view TextAsBytes(std::u16string_view text) {
    return {reinterpret_cast<const char*>(text.data()), text.size() * 2};
}

// The code point of one well-formed multi-byte UTF-8 sequence at bytes[at] (lead byte lead),
// with its length; length 0 when the sequence is ill-formed or cut off.
struct TUtf8Sequence {
    char32_t CodePoint;
    std::size_t Length;
};

bool IsContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// The multi-byte forms: the range of their lead bytes, their length, the payload bits of the
// lead byte and their smallest code point (anything below it is an overlong form).
struct TUtf8Form {
    unsigned char FirstLead;
    unsigned char LastLead;
    std::size_t Length;
    unsigned char LeadBits;
    char32_t Smallest;
};

constexpr std::array<TUtf8Form, 3> Utf8Forms{{
    {0xC2, 0xDF, 2, 0x1F, 0x80},
    {0xE0, 0xEF, 3, 0x0F, 0x800},
    {0xF0, 0xF4, 4, 0x07, 0x10000},
}};

TUtf8Sequence ReadUtf8Sequence(std::string_view bytes, std::size_t at, unsigned char lead) {
    const auto form = std::find_if(Utf8Forms.begin(), Utf8Forms.end(), [lead](const TUtf8Form& f) {
        return lead >= f.FirstLead && lead <= f.LastLead;
    });
    if (form == Utf8Forms.end()) {
        return {0, 0};
    }
    const std::size_t length = form->Length;
    char32_t cp = lead & form->LeadBits;
    if (bytes.size() - at < length) {
        return {0, 0};
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(bytes[at + i]);
        if (!IsContinuation(b)) {
            return {0, 0};
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < form->Smallest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return {0, 0};
    }
    return {cp, length};
}

} // namespace

TLineDecoder::TLineDecoder(int codePage)
    : FTable(codePage == cpUTF8 ? nullptr : &SingleByteTable(codePage)) {}

// UTF-8 decoded without iconv, which costs several times more per byte than reading page text
// otherwise does. Only for well-formed input, where the result cannot differ: at the first
// ill-formed sequence it gives up, and iconv's replacement rules apply to the whole page.
//
// Page text is mostly ASCII: eight bytes at a time are widened while none is above ASCII or
// ends the line; where one does, the bytes before it are kept and it is read on its own.
TDecodedLine TLineDecoder::DecodeUtf8(std::string_view bytes, char16_t* out) {
    std::size_t at = 0;
    std::size_t written = 0;
    for (;;) {
        while (bytes.size() - at >= 8) {
            const std::uint64_t eight = LoadEight(bytes, at);
            const std::uint64_t marked = (eight & HighBits) | BytesBelow0E(eight);
            Widen8(eight, out + written);
            if (marked != 0) {
                const std::size_t plain = FirstMarked(marked);
                at += plain;
                written += plain;
                break;
            }
            at += 8;
            written += 8;
        }
        if (at == bytes.size()) {
            return {at, written};
        }
        const auto lead = static_cast<unsigned char>(bytes[at]);
        if (lead < 0x80) {
            if (EndsLine(lead)) {
                return {at, written};
            }
            out[written++] = lead;
            ++at;
            continue;
        }
        // Two-byte characters (Cyrillic, the accented Latin letters) are most of what is not
        // ASCII: C2 to DF followed by a continuation byte is always one well-formed character.
        if (lead >= 0xC2 && lead <= 0xDF && bytes.size() - at >= 2 &&
            IsContinuation(static_cast<unsigned char>(bytes[at + 1]))) {
            out[written++] = static_cast<char16_t>(
                ((lead & 0x1F) << 6) | (static_cast<unsigned char>(bytes[at + 1]) & 0x3F));
            at += 2;
            continue;
        }
        const TUtf8Sequence sequence = ReadUtf8Sequence(bytes, at, lead);
        if (sequence.Length == 0) {
            return {std::string_view::npos, written};
        }
        at += sequence.Length;
        if (sequence.CodePoint < 0x10000) {
            out[written++] = static_cast<char16_t>(sequence.CodePoint);
            continue;
        }
        const char32_t offset = sequence.CodePoint - 0x10000;
        out[written++] = static_cast<char16_t>(0xD800 + (offset >> 10));
        out[written++] = static_cast<char16_t>(0xDC00 + (offset & 0x3FF));
    }
}

// One unit per byte; ASCII is widened eight bytes at a time where the code page keeps it as it
// is, as every Windows code page does.
TDecodedLine TLineDecoder::DecodeSingleByte(const TSingleByteTable& table, std::string_view bytes,
                                            char16_t* out) {
    std::size_t at = 0;
    for (;;) {
        while (table.AsciiAsIs() && bytes.size() - at >= 8) {
            const std::uint64_t eight = LoadEight(bytes, at);
            const std::uint64_t marked = (eight & HighBits) | BytesBelow0E(eight);
            Widen8(eight, out + at);
            if (marked != 0) {
                at += FirstMarked(marked);
                break;
            }
            at += 8;
        }
        if (at == bytes.size()) {
            return {at, at};
        }
        const auto byte = static_cast<unsigned char>(bytes[at]);
        if (EndsLine(byte)) {
            return {at, at};
        }
        out[at++] = table.Character(byte);
    }
}

TDecodedLine TLineDecoder::Decode(std::string_view bytes, char16_t* out) const {
    return FTable == nullptr ? DecodeUtf8(bytes, out) : DecodeSingleByte(*FTable, bytes, out);
}

bool DecodeWellFormedUtf8(std::string_view bytes, std::u16string& text) {
    // Line ends are decoded like any other byte: the decoder is handed the rest after each.
    const TLineDecoder decoder(cpUTF8);
    text.resize(bytes.size());
    std::size_t at = 0;
    std::size_t written = 0;
    while (at < bytes.size()) {
        const TDecodedLine line = decoder.Decode(bytes.substr(at), text.data() + written);
        if (line.Read == std::string_view::npos) {
            return false;
        }
        at += line.Read;
        written += line.Written;
        if (at < bytes.size()) {
            text[written++] = static_cast<unsigned char>(bytes[at++]);
        }
    }
    text.resize(written);
    return true;
}

TIconv::TIconv(const char* toEncoding, const char* fromEncoding)
    : FHandle(iconv_open(toEncoding, fromEncoding)) {
    // iconv_open reports failure with this very value.
    if (FHandle == reinterpret_cast<iconv_t>(-1)) { // NOLINT(performance-no-int-to-ptr)
        throw std::runtime_error(std::string("Unsupported conversion from ") + fromEncoding +
                                 " to " + toEncoding);
    }
}

TIconv::~TIconv() {
    iconv_close(FHandle);
}

std::string TIconv::Convert(std::string_view input, std::size_t inputUnit,
                            std::string_view replacement) {
    iconv(FHandle, nullptr, nullptr, nullptr, nullptr);
    std::string output(input.size() * 2 + 16, '\0');
    // iconv's interface takes non-const pointers but does not write through the input one.
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    std::size_t written = 0;
    while (inLeft > 0) {
        char* out = output.data() + written;
        std::size_t outLeft = output.size() - written;
        const std::size_t result = iconv(FHandle, &in, &inLeft, &out, &outLeft);
        written = output.size() - outLeft;
        if (result != static_cast<std::size_t>(-1)) {
            break;
        }
        if (errno == E2BIG) {
            output.resize(output.size() * 2);
            continue;
        }
        // EILSEQ or EINVAL: an invalid or cut-off sequence at `in`.
        if (output.size() - written < replacement.size()) {
            output.resize(output.size() * 2 + replacement.size());
        }
        output.replace(written, replacement.size(), replacement);
        written += replacement.size();
        const std::size_t skip = std::min(inputUnit, inLeft);
        in += skip;
        inLeft -= skip;
        iconv(FHandle, nullptr, nullptr, nullptr, nullptr);
    }
    output.resize(written);
    return output;
}

bool TIconv::TryConvert(std::string_view input, std::string& output) {
    iconv(FHandle, nullptr, nullptr, nullptr, nullptr);
    output.assign(input.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    char* out = output.data();
    std::size_t outLeft = output.size();
    const std::size_t result = iconv(FHandle, &in, &inLeft, &out, &outLeft);
    output.resize(output.size() - outLeft);
    return result != static_cast<std::size_t>(-1) && inLeft == 0;
}

std::u16string DecodeBytes(std::string_view bytes, int codePage) {
    const char* unicodeName = UnicodeEncodingName(codePage);
    if (unicodeName == nullptr) {
        const TSingleByteTable& table = SingleByteTable(codePage);
        std::u16string text(bytes.size(), u'\0');
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            text[i] = table.Character(static_cast<unsigned char>(bytes[i]));
        }
        return text;
    }
    if (bytes.empty()) {
        return {};
    }
    if (codePage == cpUTF8) {
        std::u16string text;
        if (DecodeWellFormedUtf8(bytes, text)) {
            return text;
        }
    }
    TIconv toText(InternalEncoding, unicodeName);
    const std::size_t unit = codePage == cpUTF8 ? 1 : 2;
    return BytesToText(toText.Convert(bytes, unit, TextAsBytes(u"\uFFFD")));
}

std::string EncodeText(std::u16string_view text, int codePage) {
    const char* unicodeName = UnicodeEncodingName(codePage);
    if (unicodeName == nullptr) {
        return SingleByteTable(codePage).Encode(text);
    }
    if (text.empty()) {
        return {};
    }
    TIconv toBytes(unicodeName, InternalEncoding);
    const std::string replacement = toBytes.Convert(TextAsBytes(u"\uFFFD"), 2, "");
    return toBytes.Convert(TextAsBytes(text), 2, replacement);
}

} // namespace ortelan
