#include "economy/TollSplit.h"

#include <cmath>

#include "engine/StdCompat.h"

namespace tk {

namespace {

double LogOfRaise(float factor) {
    const double f = static_cast<double>(factor);
    return std::isfinite(f) && f > 1.0 ? std::log(f) : 0.0;
}

double Raise(float factor) {
    return LogOfRaise(factor) > 0.0 ? static_cast<double>(factor) : 1.0;
}

// The split from the logarithms and the product: the single place both versions compute it, so that
// they can only differ in where those come from.
TollShares Shares(double amount, double taps, double boosters, double raise) {
    if (taps + boosters <= 0.0) return {amount, 0.0, 0.0};
    const double plain = amount / raise;
    const double uplift = amount - plain;
    const double tapShare = boosters == 0.0 ? uplift : taps == 0.0 ? 0.0 : uplift * taps / (taps + boosters);
    return {plain, tapShare, uplift - tapShare};
}

}  // namespace

TollShares SplitToll(double amount, float tap, float speed, float money) {
    return Shares(amount, LogOfRaise(tap), LogOfRaise(speed) + LogOfRaise(money),
                  Raise(tap) * Raise(speed) * Raise(money));
}

TollShares TollSplitter::Split(double amount, float tap, float speed, float money) {
    if (!known_ || bit_cast<uint32_t>(tap) != tap_ || bit_cast<uint32_t>(speed) != speed_ ||
        bit_cast<uint32_t>(money) != money_)
        Refresh(tap, speed, money);
    return Shares(amount, taps_, boosters_, raise_);
}

void TollSplitter::Refresh(float tap, float speed, float money) {
    known_ = true;
    tap_ = bit_cast<uint32_t>(tap);
    speed_ = bit_cast<uint32_t>(speed);
    money_ = bit_cast<uint32_t>(money);
    taps_ = LogOfRaise(tap);
    boosters_ = LogOfRaise(speed) + LogOfRaise(money);
    raise_ = Raise(tap) * Raise(speed) * Raise(money);
}

}  // namespace tk
