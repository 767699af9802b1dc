#pragma once
// Conversion between UTF-16 text and the byte encodings the shops use, all through glibc iconv.
// Code pages are named by their Windows numbers, as the plugins name them.

#include <iconv.h>
#include <string>
#include <string_view>

namespace ortelan {

inline constexpr int cpWindows1250 = 1250;
inline constexpr int cpWindows1251 = 1251;
inline constexpr int cpWindows1252 = 1252;
inline constexpr int cpUTF16LE = 1200;
inline constexpr int cpUTF16BE = 1201;
inline constexpr int cpUTF8 = 65001;

// The single-byte code page in which page text without a byte-order mark is read, and which the
// plugins' literals assume.
inline constexpr int cpAnsi = cpWindows1251;

// Decodes bytes of codePage into UTF-16. Never fails: a byte that a single-byte Windows code
// page leaves undefined becomes the control character of the same value, and an invalid
// sequence of UTF-8 or UTF-16 becomes U+FFFD. An unknown code page number reads as cpAnsi.
std::u16string DecodeBytes(std::string_view bytes, int codePage);

// Decodes UTF-8 into text (its old content replaced) when all of it is well-formed, exactly as
// DecodeBytes would; false at the first ill-formed sequence, with text left unspecified. Lets a
// caller decode a page piece by piece and fall back to DecodeBytes for a page that needs
// replacement characters.
bool DecodeWellFormedUtf8(std::string_view bytes, std::u16string& text);

class TSingleByteTable;

// What one call of TLineDecoder::Decode read and wrote.
struct TDecodedLine {
    std::size_t Read = 0;
    std::size_t Written = 0;
};

// Decodes page text a line at a time, exactly as DecodeBytes would: UTF-8 (well-formed only) or
// a single-byte code page (cpAnsi for a number that is none). CR, LF and NUL are single bytes in
// all of them and never part of a multi-byte sequence, so the bytes can be cut into lines while
// they are decoded.
class TLineDecoder {
public:
    explicit TLineDecoder(int codePage);

    // Decodes from the start of bytes up to the first CR, LF or NUL byte (or the end) into out,
    // which has room for bytes.size() units: no byte yields more than one, though the units past
    // those written may be overwritten too. Read is std::string_view::npos at an ill-formed
    // UTF-8 sequence.
    TDecodedLine Decode(std::string_view bytes, char16_t* out) const;

private:
    static TDecodedLine DecodeUtf8(std::string_view bytes, char16_t* out);
    static TDecodedLine DecodeSingleByte(const TSingleByteTable& table, std::string_view bytes,
                                         char16_t* out);

    const TSingleByteTable* FTable; // null for UTF-8
};

// Encodes UTF-16 text in codePage. A character that a single-byte code page cannot hold becomes
// "?"; an unpaired surrogate becomes U+FFFD in UTF-8 and UTF-16. No byte-order mark is written.
std::string EncodeText(std::u16string_view text, int codePage);

// One iconv conversion descriptor, closed when the object goes. Converts whole buffers,
// replacing what iconv refuses instead of failing.
class TIconv {
public:
    // Throws std::runtime_error when glibc does not know one of the encodings.
    TIconv(const char* toEncoding, const char* fromEncoding);
    ~TIconv();
    TIconv(const TIconv&) = delete;
    TIconv& operator=(const TIconv&) = delete;

    // Converts input; where a sequence is invalid or cut off, appends replacement (already in
    // the target encoding) and skips inputUnit bytes.
    std::string Convert(std::string_view input, std::size_t inputUnit,
                        std::string_view replacement);

    // Converts input and reports whether iconv accepted all of it.
    bool TryConvert(std::string_view input, std::string& output);

private:
    iconv_t FHandle;
};

} // namespace ortelan
