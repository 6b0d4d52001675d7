#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "economy/TollSplit.h"
#include "engine/StdCompat.h"

namespace tk::testing {
namespace {

// The split as the ledger worked it out before anything was kept between tolls, written out again
// here so that both versions are held to it.
TollShares SplitAsFirstWritten(double amount, float tap, float speed, float money) {
    const auto logOfRaise = [](float factor) {
        const double f = static_cast<double>(factor);
        return std::isfinite(f) && f > 1.0 ? std::log(f) : 0.0;
    };
    const double taps = logOfRaise(tap);
    const double boosters = logOfRaise(speed) + logOfRaise(money);
    if (taps + boosters <= 0.0) return {amount, 0, 0};
    const auto raise = [&](float f) { return logOfRaise(f) > 0.0 ? static_cast<double>(f) : 1.0; };
    const double plain = amount / (raise(tap) * raise(speed) * raise(money));
    const double uplift = amount - plain;
    const double tapShare = boosters == 0.0 ? uplift : taps == 0.0 ? 0.0 : uplift * taps / (taps + boosters);
    return {plain, tapShare, uplift - tapShare};
}

uint64_t Bits(double value) {
    return bit_cast<uint64_t>(value);
}

void ExpectSameBits(const TollShares& got, const TollShares& want) {
    EXPECT_EQ(Bits(got.plain), Bits(want.plain));
    EXPECT_EQ(Bits(got.taps), Bits(want.taps));
    EXPECT_EQ(Bits(got.boosters), Bits(want.boosters));
}

// One splitter over a run of tolls whose factors change one at a time, back and forth, to broken
// values and back: every toll is split as if nothing had been kept. A splitter that missed a change
// of any one factor would split by the factors before it.
TEST(TollSplitTest, TheKeptSplitMatchesTheSplitFromScratchAsFactorsChange) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Step {
        double amount;
        float tap, speed, money;
    };
    const Step steps[] = {
        {120, 1, 1, 1},           // nothing raises the pay: all of it a toll
        {120, 1, 1, 1},           // the same factors again
        {120, 2, 1, 1},           // the tap alone
        {7.25, 2, 1, 1},          // another amount under kept factors
        {7.25, 2, 2, 1},          // the speed booster joins
        {1e30, 2, 2, 2},          // and the money booster
        {1e30, 1.5f, 2, 2},       // the tap slows: only the first factor changed
        {1e30, 1.5f, 2, 1},       // only the last factor changed
        {3, 1.5f, 0.5f, 1},       // a factor below one takes nothing
        {3, kNaN, 2, 1},          // a broken factor counts as none
        {3, kNaN, 2, 1},          // and is kept like any other
        {3, 2, kInf, 1},          // an infinite one as well
        {3, 2, 1, -0.0f},         // minus zero
        {-40, 2, 2, 1},           // a negative amount keeps its sign in every share
        {0, 2, 2, 1},             // nothing paid
        {1e-310, 2, 2, 2},        // a denormal amount
        {1.7e308, 4, 2, 2},       // the uplift times the logarithm overflows
        {120, 1, 1, 1},           // all factors back at one
        {120, 1.0000001f, 1, 1},  // the smallest raise there is
    };
    TollSplitter splitter;
    for (const Step& s : steps) {
        SCOPED_TRACE(::testing::Message()
                     << s.amount << " at " << s.tap << ", " << s.speed << ", " << s.money);
        const TollShares want = SplitAsFirstWritten(s.amount, s.tap, s.speed, s.money);
        ExpectSameBits(SplitToll(s.amount, s.tap, s.speed, s.money), want);
        ExpectSameBits(splitter.Split(s.amount, s.tap, s.speed, s.money), want);
    }
}

// Two doublings share the uplift evenly, whichever of them comes from the taps.
TEST(TollSplitTest, EqualFactorsShareTheUpliftEvenly) {
    const TollShares shares = SplitToll(120, 2, 2, 1);
    EXPECT_DOUBLE_EQ(shares.plain, 30);
    EXPECT_DOUBLE_EQ(shares.taps, 45);
    EXPECT_DOUBLE_EQ(shares.boosters, 45);
}

}  // namespace
}  // namespace tk::testing
