#include "economy/CurrencyStringConverter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include <fmt/format.h>

#include "engine/StdCompat.h"
#include "platform/FifteenDigits.h"
#include "platform/NumberFormat.h"

namespace tk {

namespace {

struct SuffixRow {
    double from;
    double below;
    int suffix;  // index into numberRepresentationsList
};

// Tested in this order on the unscaled amount, so an amount equal to a bound takes the higher row
// (1e6 is "1M"). "LL" spans four powers of ten, up to 1e49, as it always has; the rows after it are
// shifted accordingly. The divisor of a row is its lower bound.
//
// The rows from "PP" on were added because an amount that matches no row used to come back as the
// text of the previous conversion, whatever amount that was: a balance of 1e56 would show the price
// or income that happened to be formatted just before it.
// Every amount now has a text of its own; past the last suffix it is written in scientific form.
constexpr SuffixRow kRows[] = {
    {1e3, 1e6, 0},    {1e6, 1e9, 1},    {1e9, 1e12, 2},   {1e12, 1e15, 3},  {1e15, 1e18, 4},
    {1e18, 1e21, 5},  {1e21, 1e24, 6},  {1e24, 1e27, 7},  {1e27, 1e30, 8},  {1e30, 1e33, 9},
    {1e33, 1e36, 10}, {1e36, 1e39, 11}, {1e39, 1e42, 12}, {1e42, 1e45, 13}, {1e45, 1e49, 14},
    {1e49, 1e52, 15}, {1e52, 1e55, 16}, {1e55, 1e58, 17}, {1e58, 1e61, 18}, {1e61, 1e64, 19},
    {1e64, 1e67, 20},
};

// "1.5e70": the mantissa with one decimal, taken from the same 15 significant digits the number
// patterns use, and the decimal exponent. A mantissa that rounds up to 10 moves to the next power.
// Engineering form keeps the exponent a multiple of three ("41.6e3"), its mantissa 1 to 999.9; a
// mantissa that rounds up to 1000 moves to the next step. `exponentStep` is 1 or 3.
std::string PowerOfTenText(double amount, int exponentStep) {
    // A correctly rounded quotient: the same double as the text "d.dddddddddddddd" reads as.
    const FifteenDigits fifteen = RoundToFifteenDigits(amount);
    double mantissa = static_cast<double>(fifteen.digits) / 1e14;
    int exponent = fifteen.exponent;

    // Only amounts of 1000 and more come here: the exponent is positive.
    const int shift = exponent % exponentStep;
    for (int i = 0; i < shift; ++i) mantissa *= 10.0;
    exponent -= shift;
    const std::string_view carried = exponentStep == 3 ? "1000" : "10";
    const std::string mantissaText = FormatOneDecimal(mantissa);
    if (mantissaText == carried) return fmt::format("1e{}", exponent + exponentStep);
    return fmt::format("{}e{}", mantissaText, exponent);
}

std::string ScientificText(double amount) {
    return PowerOfTenText(amount, 1);
}

MoneyNotation notation = MoneyNotation::Suffixes;
uint32_t notationChanges = 0;

// The rows follow each other without a gap, so an amount's row is the first that ends above it.
constexpr bool RowsFollowEachOther() {
    for (std::size_t i = 1; i < std::size(kRows); ++i)
        if (kRows[i].from != kRows[i - 1].below) return false;
    return true;
}
static_assert(RowsFollowEachOther());

// The text of x, written over `out`. Appended after clearing rather than assigned: GCC 12's optimiser
// warns (-Wrestrict) about assigning the literals.
void Convert(double x, std::string& out) {
    out.clear();
    if (x == 0.0) {
        out += '0';
    } else if (std::isnan(x)) {
        out += "NaN";
    } else if (std::isinf(x)) {
        out += x > 0 ? "Infinity" : "-Infinity";
    } else if (x < 1000.0) {
        // Negative amounts fall in here too and keep their minus sign: -1500 is "-1500".
        AppendWholeNumber(out, x);
    } else if (notation == MoneyNotation::Scientific) {
        out = ScientificText(x);
    } else if (notation == MoneyNotation::Engineering) {
        out = PowerOfTenText(x, 3);
    } else if (const SuffixRow* row = std::partition_point(std::begin(kRows), std::end(kRows),
                                                           [x](const SuffixRow& r) { return r.below <= x; });
               row != std::end(kRows)) {
        // No carry into the next suffix: 999 960 is "1000K", not "1M".
        AppendOneDecimal(out, x / row->from);
        out += CurrencyStringConverter::numberRepresentationsList[static_cast<std::size_t>(row->suffix)];
    } else {
        out = ScientificText(x);
    }
}

// The same few amounts are written again and again (the income over a gate, the prices in the
// shop) between balances that change with every car: the last few texts are kept, and a new one
// takes the place of the one used longest ago. A text depends on nothing but the amount's bits and
// the notation, whose change forgets them all. The texts stay where they are written: only the
// marks of their last use change.
struct RecentText {
    uint64_t bits = 0;
    uint64_t used = 0;  // 0: empty
    std::string text;
};
constexpr std::size_t kRecentTexts = 4;
std::array<RecentText, kRecentTexts> recentTexts;
uint64_t uses = 0;

void ForgetRecentTexts() {
    for (RecentText& recent : recentTexts) recent.used = 0;
}

const std::string& ConvertRemembered(double x) {
    const auto bits = bit_cast<uint64_t>(x);
    RecentText* oldest = &recentTexts[0];
    for (RecentText& recent : recentTexts) {
        if (recent.used != 0 && recent.bits == bits) {
            recent.used = ++uses;
            return recent.text;
        }
        if (recent.used < oldest->used) oldest = &recent;
    }
    oldest->bits = bits;
    oldest->used = ++uses;
    Convert(x, oldest->text);
    return oldest->text;
}

}  // namespace

std::string_view MoneyNotationName(MoneyNotation n) {
    switch (n) {
        case MoneyNotation::Scientific:
            return "scientific";
        case MoneyNotation::Engineering:
            return "engineering";
        case MoneyNotation::Suffixes:
            break;
    }
    return "suffixes";
}

void CurrencyStringConverter::SetNotation(MoneyNotation n) {
    if (n == notation) return;
    notation = n;
    ++notationChanges;
    ForgetRecentTexts();
}

MoneyNotation CurrencyStringConverter::Notation() {
    return notation;
}

uint32_t CurrencyStringConverter::NotationChanges() {
    return notationChanges;
}

std::string CurrencyStringConverter::ConvertCurrencyToString(double currency) {
    return GetCurrencyString(currency);
}

std::string CurrencyStringConverter::GetCurrencyString(double number) {
    number_txt = ConvertRemembered(number);
    return number_txt;
}

std::string CurrencyStringConverter::GetNumberRep(int i) {
    if (i < 0 || static_cast<std::size_t>(i) >= numberRepresentationsList.size()) return "";
    return std::string(numberRepresentationsList[static_cast<std::size_t>(i)]);
}

void CurrencyStringConverter::ResetStatics() {
    number_txt.clear();
    SetNotation(MoneyNotation::Suffixes);
    ForgetRecentTexts();
}

}  // namespace tk
