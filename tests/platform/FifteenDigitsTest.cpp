#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <vector>

#include "engine/StdCompat.h"
#include "platform/FifteenDigits.h"

namespace tk {
namespace {

void ExpectAsFormatted(double amount) {
    const FifteenDigits want = RoundToFifteenDigitsByFormatting(amount);
    const FifteenDigits got = RoundToFifteenDigits(amount);
    EXPECT_TRUE(got == want) << amount << " (bits " << std::hex << bit_cast<uint64_t>(amount) << std::dec
                             << "): " << got.digits << "e" << got.exponent << ", formatted " << want.digits
                             << "e" << want.exponent;
}

// The amounts where a shortcut from the shortest decimal would go wrong first: next to the powers
// of ten (where the step of the fifteenth digit changes tenfold), on the powers of two (whose
// shortest decimal is sought in an uneven interval), at the ends of the range, in the subnormals,
// on exact halves of the fifteenth digit, and where rounding carries into a new power.
TEST(FifteenDigitsTest, EdgesRoundAsFormatted) {
    constexpr double kMax = std::numeric_limits<double>::max();
    constexpr double kMin = std::numeric_limits<double>::min();
    std::vector<double> amounts = {
        0.0,
        -0.0,
        1.0,
        0.5,
        0.49999999999999994,
        0.1,
        kMax,
        -kMax,
        kMin,
        std::nextafter(kMin, 0.0),
        std::numeric_limits<double>::denorm_min(),
        4.9406564584124654e-324 * 3,
        1234567890123455.0,  // an exact half of the fifteenth digit: ties as the formatting ties
        1234567890123465.0,
        999999999999999.5,
        9999999999999995.0,  // rounds up into the next power
        99999999999999.99,
        1.00000000000000049,
        9.99999999999999e22,
        3857817600.0,
        1.15,
        1e23,  // not a double: its neighbours are
    };
    // Every normal power of two: the one case where the ulp below is half the ulp above.
    for (int e = -1022; e <= 1023; ++e) amounts.push_back(std::ldexp(1.0, e));
    for (int e = -307; e <= 308; ++e) {
        const double power = std::pow(10.0, e);
        double below = power, above = power;
        for (int step = 0; step < 4; ++step) {
            amounts.push_back(below);
            amounts.push_back(above);
            below = std::nextafter(below, 0.0);
            above = std::nextafter(above, kMax);
        }
    }
    // Money per car as the upgrades grow it: 10, then 1.4 times more a level, in double steps.
    for (double money = 10; std::isfinite(money); money += money * static_cast<double>(0.4f))
        amounts.push_back(money);
    for (double amount : amounts) ExpectAsFormatted(amount);
}

// Amounts of every size from their bits, and amounts whose shortest decimal has sixteen or seventeen
// digits next to a half of the fifteenth: most take the shortcut, the rest the formatting.
TEST(FifteenDigitsTest, SeededAmountsRoundAsFormatted) {
    std::mt19937_64 random(20270102);
    for (int i = 0; i < 60000; ++i) {
        const double amount = bit_cast<double>(random());
        if (std::isfinite(amount)) ExpectAsFormatted(amount);
    }
    std::uniform_int_distribution<int> exponent(-300, 300), tail(30, 70);
    std::uniform_int_distribution<uint64_t> digits(100000000000000, 999999999999999);
    char text[64];
    for (int i = 0; i < 60000; ++i) {
        std::snprintf(text, sizeof text, "%llue%d",
                      static_cast<unsigned long long>(digits(random) * 100 + tail(random)), exponent(random));
        double amount = 0;
        ParseFloat(text, amount);
        ExpectAsFormatted(amount);
        ExpectAsFormatted(std::nextafter(amount, 0.0));
    }
}

}  // namespace
}  // namespace tk
