#pragma once
// Money as a whole number of ten-thousandths, so no amount ever passes through a binary
// floating-point value.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ortelan {

class TCurrency {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr TCurrency() = default;
    static constexpr TCurrency FromRaw(std::int64_t tenThousandths) {
        TCurrency c;
        c.FRaw = tenThousandths;
        return c;
    }
    static constexpr TCurrency FromUnits(std::int64_t units) { return FromRaw(units * Scale); }

    constexpr std::int64_t Raw() const { return FRaw; }
    // For display only (the grid's sort and number format); never for arithmetic.
    double ToDouble() const { return static_cast<double>(FRaw) / Scale; }

    friend constexpr TCurrency operator-(TCurrency a, TCurrency b) {
        return FromRaw(a.FRaw - b.FRaw);
    }
    // NOLINTNEXTLINE(modernize-use-nullptr): clang-tidy 14 misreads the defaulted comparison.
    friend constexpr auto operator<=>(TCurrency, TCurrency) = default;

private:
    std::int64_t FRaw = 0;
};

// Reads a decimal number: an optional sign, digits, and at most one decimalSeparator followed
// by digits; at least one digit. Rounded to the nearest ten-thousandth (halves away from zero).
// Anything else, or an amount outside the range of TCurrency, gives nothing.
std::optional<TCurrency> ParseDecimal(std::u16string_view text, char16_t decimalSeparator);

// The program's own number format, in which plugins store prices and the content parser reads
// them back: a full stop, no grouping, no trailing zeros ("1234.5", "12", "-0.25"). It does not
// depend on the user's locale.
std::u16string CurrencyToText(TCurrency value);
TCurrency TextToCurrency(std::u16string_view text); // 0 when text is not such a number

// Exactly four decimals ("12.5000"), as the command-line tool prints amounts.
std::string CurrencyToFixed4(TCurrency value);

} // namespace ortelan
