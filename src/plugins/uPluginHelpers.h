#pragma once
// What every shop recogniser needs: tag and attribute tests, trimming, prefixes and re-reading
// page text in the shop's own code page. Tag names and attribute values compare whole and
// ignoring ASCII letter case; texts are searched case-sensitively.

#include "util/uCurrency.h"
#include "util/uStringList.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace ortelan::plugin {

// The tag's name is ATagName, ignoring ASCII letter case ("/div" for an end tag).
bool IsTag(std::u16string_view szTagName, std::u16string_view ATagName);

// The value of the attribute named AName; empty when it is missing, written without "=", or
// empty: all three count as absent.
std::u16string_view AttributeValue(const TStringList& Attributes, std::u16string_view AName);
bool HasAttribute(const TStringList& Attributes, std::u16string_view AName);

// The attribute is present and its value equals AValue, ignoring ASCII letter case.
bool AttributeIs(const TStringList& Attributes, std::u16string_view AName,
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

// A price as the value table stores it (the program's own number format).
std::u16string PriceText(TCurrency APrice);

// Every " " becomes "+": how the shops want the words of a phrase joined in their addresses.
std::u16string SpacesToPlus(std::u16string_view AText);

// A set of a recogniser's states, such as the states already seen for the current offer.
// TEnum is an enumeration with at most 32 members.
template <typename TEnum> class TPositionSet {
public:
    void Include(TEnum APosition) { FBits |= Bit(APosition); }
    bool Has(TEnum APosition) const { return (FBits & Bit(APosition)) != 0; }
    bool Empty() const { return FBits == 0; }
    void Clear() { FBits = 0; }

private:
    static std::uint32_t Bit(TEnum APosition) {
        return std::uint32_t{1} << static_cast<unsigned>(APosition);
    }
    std::uint32_t FBits = 0;
};

} // namespace ortelan::plugin
