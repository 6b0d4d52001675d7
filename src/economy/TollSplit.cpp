/*
 * Turns a toll's three factors into the logarithms and the product SplitByLogs needs, either
 * afresh for one toll or kept in a TollSplitter until a factor changes.
 */
#include "economy/TollSplit.h"

#include <cmath>

namespace tk {

namespace {

double LogOfRaise(float factor) {
    const double f = static_cast<double>(factor);
    return std::isfinite(f) && f > 1.0 ? std::log(f) : 0.0;
}

// Gives 1 wherever LogOfRaise gives 0, so a factor of 0.5 or NaN neither shrinks the product nor
// takes a share.
double Raise(float factor) {
    return LogOfRaise(factor) > 0.0 ? static_cast<double>(factor) : 1.0;
}

}  // namespace

TollShares SplitToll(double amount, float tap, float speed, float money) {
    return SplitByLogs(amount, LogOfRaise(tap), LogOfRaise(speed) + LogOfRaise(money),
                       Raise(tap) * Raise(speed) * Raise(money));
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
