/*
 * Reads and writes money amounts as text for TCurrency, which stores ten-thousandths in an int64.
 * ParseDecimal strips a sign, splits at the separator, checks every unit is an ASCII digit, then
 * ScaledMagnitude builds the scaled magnitude with overflow checks before the sign is applied. The
 * two writers share one way of getting an unsigned magnitude and zero-padding the remainder: one
 * trims trailing zeros, the other always prints four decimals.
 */
#include "util/Currency.h"

#include "util/Utf16Text.h"

#include <cstdlib>
#include <limits>

namespace ortelan {

namespace {

// Matches the four decimals that Scale holds; one more digit only decides the rounding, and any
// after it are ignored.
constexpr int FractionDigits = 4;
constexpr std::int64_t Limit = std::numeric_limits<std::int64_t>::max();

// Magnitude without sign; `digits` are the units of the number, `fraction` what follows the
// separator. Nothing when it does not fit.
std::optional<std::int64_t> ScaledMagnitude(std::u16string_view digits,
                                            std::u16string_view fraction) {
    std::int64_t value = 0;
    for (const char16_t c : digits) {
        const int d = c - u'0';
        // Checked before multiplying, so value * 10 + d never passes the int64 maximum.
        if (value > (Limit - d) / 10) {
            return std::nullopt;
        }
        value = value * 10 + d;
    }
    // The whole part must survive the multiplication by Scale further down.
    if (value > Limit / TCurrency::Scale) {
        return std::nullopt;
    }
    std::int64_t fractionValue = 0;
    std::int64_t place = TCurrency::Scale / 10;
    for (std::size_t i = 0; i < fraction.size() && i < FractionDigits; ++i, place /= 10) {
        fractionValue += (fraction[i] - u'0') * place;
    }
    // Only the fifth fraction digit rounds: "0.12345" gives 1234 + 1 = 1235, and "0.99995" gives
    // 10000, which carries into the units when added.
    if (fraction.size() > FractionDigits && fraction[FractionDigits] >= u'5') {
        ++fractionValue;
    }
    value *= TCurrency::Scale;
    if (value > Limit - fractionValue) {
        return std::nullopt;
    }
    return value + fractionValue;
}

bool AllDigits(std::u16string_view text) {
    for (const char16_t c : text) {
        if (!IsAsciiDigit(c)) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<TCurrency> ParseDecimal(std::u16string_view text, char16_t decimalSeparator) {
    bool negative = false;
    if (!text.empty() && (text.front() == u'-' || text.front() == u'+')) {
        negative = text.front() == u'-';
        text.remove_prefix(1);
    }
    const std::size_t separator = text.find(decimalSeparator);
    const std::u16string_view digits = text.substr(0, separator);
    const std::u16string_view fraction =
        separator == std::u16string_view::npos ? std::u16string_view{} : text.substr(separator + 1);
    // A lone sign or separator ("-", ".", "") has no digit; "5." and ".5" do pass.
    if (digits.empty() && fraction.empty()) {
        return std::nullopt;
    }
    // A second separator falls into fraction and fails the digit check there.
    if (!AllDigits(digits) || !AllDigits(fraction)) {
        return std::nullopt;
    }
    const std::optional<std::int64_t> magnitude = ScaledMagnitude(digits, fraction);
    if (!magnitude) {
        return std::nullopt;
    }
    // The magnitude never exceeds the int64 maximum, so negating it cannot overflow; rounding the
    // magnitude first makes halves go away from zero.
    return TCurrency::FromRaw(negative ? -*magnitude : *magnitude);
}

std::u16string CurrencyToText(TCurrency value) {
    const std::int64_t raw = value.Raw();
    // The magnitude as unsigned, so the smallest int64 has one too.
    const std::uint64_t magnitude =
        raw < 0 ? static_cast<std::uint64_t>(-(raw + 1)) + 1 : static_cast<std::uint64_t>(raw);
    std::string text = std::to_string(magnitude / TCurrency::Scale);
    std::uint64_t fraction = magnitude % TCurrency::Scale;
    if (fraction != 0) {
        // Adding Scale pads the remainder to four digits: 500 gives "10500", then "0500", then
        // "05", so 1234.05.
        std::string digits = std::to_string(fraction + TCurrency::Scale).substr(1);
        while (digits.back() == '0') {
            digits.pop_back();
        }
        text += '.' + digits;
    }
    if (raw < 0) {
        text.insert(text.begin(), '-');
    }
    return FromAscii(text);
}

TCurrency TextToCurrency(std::u16string_view text) {
    // A failed parse reads as zero, so "abc" and "0" give the same amount.
    return ParseDecimal(text, u'.').value_or(TCurrency{});
}

std::string CurrencyToFixed4(TCurrency value) {
    const std::int64_t raw = value.Raw();
    const std::uint64_t magnitude =
        raw < 0 ? static_cast<std::uint64_t>(-(raw + 1)) + 1 : static_cast<std::uint64_t>(raw);
    std::string text = std::to_string(magnitude / TCurrency::Scale) + '.' +
                       std::to_string(magnitude % TCurrency::Scale + TCurrency::Scale).substr(1);
    return raw < 0 ? '-' + text : text;
}

} // namespace ortelan
