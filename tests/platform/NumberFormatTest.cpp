/*
 * Pins down the texts that FormatWholeNumber and FormatOneDecimal produce. An amount is first
 * rounded to 15 significant digits and then to the places of the pattern, with halves going away
 * from zero, so -7.5 gives "-8".
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/NumberFormat.h"

namespace tk {
namespace {

struct Case {
    double amount;
    const char* text;
};

TEST(NumberFormat, WholeNumberPattern) {
    const Case cases[] = {
        {0, ""},
        {-0.0, ""},
        {0.3, ""},
        {0.5, "1"},
        {0.49999999999999994, "1"},  // 15 digits first: 0.500000000000000, which rounds up
        {7.5, "8"},
        {16.99999988079071, "17"},
        {14.000000059604645, "14"},
        {999.4, "999"},
        {999.5, "1000"},
        {5000, "5000"},
        {1234567.5, "1234568"},
        {-7.5, "-8"},
        {-0.3, ""},
        {5e-324, ""},
        {1e21, "1000000000000000000000"},
        {123456789012345678.0, "123456789012346000"},  // digits beyond the 15th are not invented
    };
    for (const auto& c : cases) EXPECT_EQ(FormatWholeNumber(c.amount), c.text) << c.amount;
}

TEST(NumberFormat, OneDecimalPattern) {
    const Case cases[] = {
        {0, ""},
        {0.04, ""},
        {0.05, ".1"},
        {0.5, ".5"},
        {1.15, "1.2"},
        {1.234, "1.2"},
        {1.25, "1.3"},
        {1.4976, "1.5"},
        {1.9835930219113538, "2"},
        {2.0, "2"},
        {2.5, "2.5"},
        {3.5704674630867084, "3.6"},
        {3.8578176, "3.9"},
        {9.95, "10"},
        {41.6, "41.6"},
        {999.96, "1000"},
        {5000, "5000"},
        {-2.55, "-2.6"},
        {-0.04, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatOneDecimal(c.amount), c.text) << c.amount;
}

TEST(NumberFormat, HugeAmountsKeepAllTheirWholeDigits) {
    // The double nearest 1e300 is not exactly that power of ten; the zeros follow from keeping 15
    // digits.
    EXPECT_EQ(FormatWholeNumber(1e300), "1" + std::string(300, '0'));
    EXPECT_EQ(FormatOneDecimal(-1e20), "-100000000000000000000");
}

TEST(NumberFormat, NonFiniteAmountsAreNamed) {
    const double inf = std::numeric_limits<double>::infinity();
    // Both functions must have the same signature, or this list would not compile.
    for (auto* format : {&FormatWholeNumber, &FormatOneDecimal}) {
        EXPECT_EQ(format(std::nan("")), "NaN");
        EXPECT_EQ(format(inf), "Infinity");
        EXPECT_EQ(format(-inf), "-Infinity");
    }
}

}  // namespace
}  // namespace tk
