#include "platform/FifteenDigits.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string_view>

#include <fmt/format.h>

namespace tk {

namespace {

constexpr uint64_t kLowest = kPowersOfTen[14];  // 100000000000000, the smallest fifteen digits

// From the top: a shortest decimal of a double mostly has sixteen or seventeen digits.
int DigitCount(uint64_t n) {
    int count = 17;
    while (count > 1 && n < kPowersOfTen[count - 1]) --count;
    return count;
}

}  // namespace

FifteenDigits RoundToFifteenDigitsByFormatting(double amount) {
    // "d.dddddddddddddde+XX", formatted on the stack.
    char buffer[48];
    const auto written = fmt::format_to_n(buffer, sizeof buffer, "{:.14e}", std::fabs(amount));
    const std::string_view scientific(buffer, static_cast<std::size_t>(written.out - buffer));
    FifteenDigits out;
    out.digits = static_cast<uint64_t>(scientific[0] - '0');
    for (std::size_t i = 2; i < 16; ++i)
        out.digits = out.digits * 10 + static_cast<uint64_t>(scientific[i] - '0');
    const char* first = scientific.data() + scientific.find('e') + 1;
    if (*first == '+') ++first;
    std::from_chars(first, scientific.data() + scientific.size(), out.exponent);
    return out;
}

// Why the shortest decimal S fixes the digits: S lies within half an ulp of the amount x, and for a
// normal double half an ulp is less than 0.112 of a step of the fifteenth digit in x's decade (an
// ulp is at most x × 2^-52, and x < 10^(e+1)). S lies in that decade too, or is the power of ten
// just above it: were a power of ten between S and x, that power would be the shortest decimal. So
// with fifteen digits or fewer S is the nearest fifteen-digit number to x. With sixteen or
// seventeen, S is also the nearest decimal of its length to x, within half a unit of its last
// digit: its digits past the fifteenth say which way x rounds unless they are exactly a half (5 or
// 50), where x may lie on either side. The subnormals stay with the formatting: their ulp is no
// longer small beside their digits.
FifteenDigits RoundToFifteenDigits(double amount) {
    const double x = std::fabs(amount);
    if (x == 0.0) return {};
    if (x < std::numeric_limits<double>::min()) return RoundToFifteenDigitsByFormatting(amount);
    const auto shortest = fmt::detail::dragonbox::to_decimal(x);
    const uint64_t significand = shortest.significand;
    const int count = DigitCount(significand);
    FifteenDigits out;
    out.exponent = shortest.exponent + count - 1;
    if (count <= 15) {
        out.digits = significand * kPowersOfTen[15 - count];
        return out;
    }
    // The digits past the fifteenth, as hundredths of a step.
    const uint64_t step = kPowersOfTen[count - 15];
    const uint64_t past = (significand % step) * (count == 16 ? 10 : 1);
    if (past == 50) return RoundToFifteenDigitsByFormatting(amount);
    out.digits = significand / step;
    if (past > 50 && ++out.digits == kPowersOfTen[15]) {
        out.digits = kLowest;
        ++out.exponent;
    }
    return out;
}

}  // namespace tk
