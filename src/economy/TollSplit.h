#pragma once

#include <cstdint>

#include "engine/StdCompat.h"

namespace tk {

// A paying car's money split by the factors in force when it paid: what it would have paid at the
// plain pace and money per car, and the uplift shared between the taps and the boosters in
// proportion to the logarithm of each one's factor (so two doublings share it evenly whatever their
// order). A factor at or below 1, or a broken one, raises nothing and takes no share.
struct TollShares {
    double plain = 0;
    double taps = 0;
    double boosters = 0;
};

// The split worked out from scratch, every logarithm taken anew.
TollShares SplitToll(double amount, float tap, float speed, float money);

// The split from the logarithms of the taps' raise and of the boosters' (summed) and the product
// of the factors that raise the pay: the one place both versions compute it, so that they can only
// differ in where those come from.
inline TollShares SplitByLogs(double amount, double taps, double boosters, double raise) {
    if (taps + boosters <= 0.0) return {amount, 0.0, 0.0};
    const double plain = amount / raise;
    const double uplift = amount - plain;
    const double tapShare = boosters == 0.0 ? uplift : taps == 0.0 ? 0.0 : uplift * taps / (taps + boosters);
    return {plain, tapShare, uplift - tapShare};
}

// The same split, bit for bit, for tolls that come several times a frame under factors that change
// a few times a minute: the logarithms and the product of the last factors seen are kept, and taken
// again only when one of the factors changes (compared as bits, so a NaN is a factor like another).
class TollSplitter {
  public:
    // Inline: it runs for every paying car, and does next to nothing while the factors stay.
    TollShares Split(double amount, float tap, float speed, float money) {
        if (!known_ || bit_cast<uint32_t>(tap) != tap_ || bit_cast<uint32_t>(speed) != speed_ ||
            bit_cast<uint32_t>(money) != money_)
            Refresh(tap, speed, money);
        return SplitByLogs(amount, taps_, boosters_, raise_);
    }

  private:
    void Refresh(float tap, float speed, float money);

    bool known_ = false;
    uint32_t tap_ = 0, speed_ = 0, money_ = 0;  // the bits of the factors the values below belong to
    double taps_ = 0;                           // the logarithm of the taps' raise
    double boosters_ = 0;                       // the sum of the boosters' logarithms
    double raise_ = 1;                          // the product of the factors that raise the pay
};

}  // namespace tk
