#include "platform/NumberFormat.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "platform/FifteenDigits.h"

namespace tk {

namespace {

constexpr int kSignificantDigits = 15;

// Room for the longest pattern: a sign, the whole part of the largest double (309 digits), the point
// and a decimal.
constexpr std::size_t kLongest = 320;

// Writes n in decimal at `out` (n > 0), and returns the end.
char* WriteDigits(uint64_t n, char* out) {
    char reversed[20];
    int count = 0;
    for (; n != 0; n /= 10) reversed[count++] = static_cast<char>('0' + n % 10);
    while (count > 0) *out++ = reversed[--count];
    return out;
}

// |amount| x 10^decimals, rounded half away from zero on the amount's 15 significant digits, as a
// decimal digit string without leading zeros (nothing for zero) written at `out`; returns its end.
// Done on the digits themselves: the whole part of a large amount does not fit any integer type.
char* ScaledRoundedDigits(double amount, int decimals, char* out) {
    const FifteenDigits fifteen = RoundToFifteenDigits(amount);
    if (fifteen.digits == 0) return out;
    // How many of the digits lie at or above the last place we keep.
    const int keep = fifteen.exponent + 1 + decimals;
    if (keep >= kSignificantDigits) {
        out = WriteDigits(fifteen.digits, out);
        for (int i = kSignificantDigits; i < keep; ++i) *out++ = '0';
        return out;
    }
    if (keep < 0) return out;
    const uint64_t below = kPowersOfTen[kSignificantDigits - keep];  // the first digit dropped's weight × 10
    uint64_t kept = fifteen.digits / below;
    if (fifteen.digits % below >= below / 2) ++kept;  // the first digit dropped is 5 or more
    return kept == 0 ? out : WriteDigits(kept, out);
}

const char* NonFiniteText(double amount) {
    if (std::isnan(amount)) return "NaN";
    return amount > 0 ? "Infinity" : "-Infinity";
}

}  // namespace

void AppendWholeNumber(std::string& out, double amount) {
    if (!std::isfinite(amount)) {
        out += NonFiniteText(amount);
        return;
    }
    char buffer[kLongest];
    char* const digits = buffer + 1;
    char* const end = ScaledRoundedDigits(amount, 0, digits);
    if (end == digits) return;
    char* begin = digits;
    if (amount < 0) *--begin = '-';
    out.append(begin, end);
}

void AppendOneDecimal(std::string& out, double amount) {
    if (!std::isfinite(amount)) {
        out += NonFiniteText(amount);
        return;
    }
    char buffer[kLongest];
    char* const digits = buffer + 1;
    char* end = ScaledRoundedDigits(amount, 1, digits);
    if (end == digits) return;
    // The tenths digit is the last: it moves one place right behind a point, or goes when it is 0.
    const char tenths = end[-1];
    if (tenths == '0') {
        --end;
    } else {
        end[-1] = '.';
        *end++ = tenths;
    }
    char* begin = digits;
    if (amount < 0) *--begin = '-';
    out.append(begin, end);
}

std::string FormatWholeNumber(double amount) {
    std::string text;
    AppendWholeNumber(text, amount);
    return text;
}

std::string FormatOneDecimal(double amount) {
    std::string text;
    AppendOneDecimal(text, amount);
    return text;
}

}  // namespace tk
