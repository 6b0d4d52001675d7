#include "platform/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstddef>

#include <fmt/format.h>

namespace tk {

namespace {

constexpr int kSignificantDigits = 15;

// |amount| x 10^decimals, rounded half away from zero on the amount's 15 significant digits,
// as a decimal digit string without leading zeros ("" for zero). Done on the digits themselves:
// the whole part of a large amount does not fit any integer type.
std::string ScaledRoundedDigits(double amount, int decimals) {
    // "d.dddddddddddddde+XX", formatted on the stack: money labels are refreshed many times a second.
    char buffer[48];
    const auto written =
        fmt::format_to_n(buffer, sizeof buffer, "{:.{}e}", std::fabs(amount), kSignificantDigits - 1);
    const std::string_view scientific(buffer, static_cast<std::size_t>(written.out - buffer));
    std::string digits;
    digits += scientific[0];
    digits.append(scientific.substr(2, kSignificantDigits - 1));
    const std::size_t e = scientific.find('e');
    int exponent = 0;
    const char* first = scientific.data() + e + 1;
    if (*first == '+') ++first;
    std::from_chars(first, scientific.data() + scientific.size(), exponent);

    // How many of the digits lie at or above the last place we keep.
    const int keep = exponent + 1 + decimals;
    std::string kept;
    if (keep >= kSignificantDigits) {
        kept = digits + std::string(static_cast<std::size_t>(keep - kSignificantDigits), '0');
    } else if (keep >= 0) {
        kept = digits.substr(0, static_cast<std::size_t>(keep));
        if (digits[static_cast<std::size_t>(keep)] >= '5') {
            std::size_t i = kept.size();
            while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
            if (i == 0) {
                kept.insert(kept.begin(), '1');
            } else {
                ++kept[i - 1];
            }
        }
    }
    const std::size_t nonZero = kept.find_first_not_of('0');
    return nonZero == std::string::npos ? std::string() : kept.substr(nonZero);
}

const char* NonFiniteText(double amount) {
    if (std::isnan(amount)) return "NaN";
    return amount > 0 ? "Infinity" : "-Infinity";
}

}  // namespace

std::string FormatWholeNumber(double amount) {
    if (!std::isfinite(amount)) return NonFiniteText(amount);
    const std::string whole = ScaledRoundedDigits(amount, 0);
    if (whole.empty()) return whole;
    return amount < 0 ? "-" + whole : whole;
}

std::string FormatOneDecimal(double amount) {
    if (!std::isfinite(amount)) return NonFiniteText(amount);
    const std::string tenths = ScaledRoundedDigits(amount, 1);
    if (tenths.empty()) return tenths;
    std::string text = tenths.substr(0, tenths.size() - 1);
    if (tenths.back() != '0') {
        text += '.';
        text += tenths.back();
    }
    return amount < 0 ? "-" + text : text;
}

}  // namespace tk
