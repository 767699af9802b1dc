#pragma once
// What every shop recogniser needs: tag and attribute tests, trimming, prefixes and re-reading
// page text in the shop's own code page. Tag names and attribute values compare whole and
// ignoring ASCII letter case; texts are searched case-sensitively.

#include "html/WebAttributes.h"
#include "util/Currency.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ortelan::plugin {

// The tag's name is ATagName, ignoring ASCII letter case ("/div" for an end tag).
bool IsTag(std::u16string_view szTagName, std::u16string_view ATagName);

// The value of the attribute named AName; empty when it is missing, written without "=", or
// empty: all three count as absent.
std::u16string_view AttributeValue(const TWebAttributes& Attributes, std::u16string_view AName);
bool HasAttribute(const TWebAttributes& Attributes, std::u16string_view AName);

// The attribute is present and its value equals AValue, ignoring ASCII letter case.
bool AttributeIs(const TWebAttributes& Attributes, std::u16string_view AName,
                 std::u16string_view AValue);

// Whole-text equality ignoring ASCII letter case.
bool SameAscii(std::u16string_view a, std::u16string_view b);

// Leading and trailing characters with codes up to 32 removed.
std::u16string Trimmed(std::u16string_view AText);

bool BeginsWith(std::u16string_view AText, std::u16string_view APrefix);
bool Contains(std::u16string_view AText, std::u16string_view APart);

// The run of digits "0" to "9" starting at AIndex (0-based); empty when AIndex is past the end.
std::u16string DigitsAt(std::u16string_view AText, std::size_t AIndex);

// Page text was read in the ANSI code page; this gives the shop's own characters back.
std::u16string ReReadAs(std::u16string_view AText, int ACodePage);

// The other way round: a shop's own words (written readable, "Výrobce:") as they arrive once
// the shop's page, written in ACodePage, has been read in the ANSI code page ("V\u044Drobce:"
// for Windows-1250; for a UTF-8 shop, its UTF-8 bytes read in the ANSI code page). A label is
// compared with page text in this form. It goes through the code-page tables, so compute each
// label once (a function-local static), never per event.
std::u16string AsReadInAnsi(std::u16string_view AText, int ACodePage);

// A price as the value table stores it (the program's own number format).
std::u16string PriceText(TCurrency APrice);

// A phrase as a shop with a single-byte code page expects it in a URL: its bytes in ACodePage,
// percent-encoded as URLEncodeAnsi does (a character the code page lacks is sent as "?").
std::u16string URLEncodeInCodePage(std::u16string_view AText, int ACodePage);

// AText with every AFrom written as ATo.
std::u16string Replaced(std::u16string_view AText, char16_t AFrom, char16_t ATo);

// The decimal integer AText spells (an optional sign, then digits only, within 32 bits);
// ADefault for any other text.
int IntegerOr(std::u16string_view AText, int ADefault);

// The whole number a shop shows in AText, as a plugin's price reading reads whole units: leading
// characters up to the first digit "0" to "9" skipped (a sign too), then digits with every
// AThousands dropped, up to the first other character. 0 when there is no digit, when an
// ADecimal stands among the digits (no whole number), or above 2147483647. Leading zeros add
// nothing ("007" is 7).
std::int32_t WholeNumberIn(std::u16string_view AText, char16_t AThousands, char16_t ADecimal);

// The characters a scale is written with ("1:43").
constexpr bool IsScaleChar(char16_t c) {
    return (c >= u'0' && c <= u'9') || c == u':';
}

// The scale written after a label that ends at AFrom ("Maßstab 1:43" from 7 gives "1:43"):
// the spaces after the label skipped (the text's last character is never taken for one), then
// the scale characters of the word that follows, up to the next space; its other characters
// are dropped ("M1:8x7" gives "1:87"). Empty when nothing follows the label.
std::u16string ScaleAfterLabel(std::u16string_view AText, std::size_t AFrom);

// The states a recogniser has already entered for the current offer: a small set over an
// enumeration of at most 32 values.
template <typename TState> class TStateSet {
public:
    void Include(TState AState) { FBits |= Bit(AState); }
    void Exclude(TState AState) { FBits &= ~Bit(AState); }
    bool Has(TState AState) const { return (FBits & Bit(AState)) != 0; }
    // Holds AState but not ANot: how the recognisers test the progress through an offer.
    bool HasBut(TState AState, TState ANot) const { return Has(AState) && !Has(ANot); }
    bool Empty() const { return FBits == 0; }
    bool IsExactly(TState AState) const { return FBits == Bit(AState); }
    void Clear() { FBits = 0; }

private:
    static std::uint32_t Bit(TState AState) {
        return std::uint32_t{1} << static_cast<unsigned>(AState);
    }
    std::uint32_t FBits = 0;
};

// Every occurrence of AFrom (not empty) replaced by ATo, left to right, without rescanning.
std::u16string ReplaceAll(std::u16string_view AText, std::u16string_view AFrom,
                          std::u16string_view ATo);

// The attribute is present and its value, trimmed, equals AValue ignoring ASCII letter case.
bool TrimmedAttributeIs(const TWebAttributes& Attributes, std::u16string_view AName,
                        std::u16string_view AValue);

// Every " " becomes "+": how the shops want the words of a phrase joined in their addresses.
std::u16string SpacesToPlus(std::u16string_view AText);

// A plugin's column name from its table of names; empty outside the table.
std::u16string ColumnNameAt(std::span<const std::u16string_view> ANames, int AIndex);

} // namespace ortelan::plugin
