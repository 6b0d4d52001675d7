#include "economy/UpgradePrices.h"

#include <cmath>

namespace tk {

// Levels come from save files and may be corrupt. A negative level prices like level 0, so no price is
// ever negative (buying would pay the player). The compounding loops stop once the price is +infinity:
// every factor is above 1, so that is the only value a step cannot change, and it is reached after at
// most a few thousand steps, however absurd the level.
namespace {

double CityPrice(int32_t level, double power, double scale) {
    const double l = static_cast<double>(level < 0 ? 0 : level);
    return (std::pow(l, power) + 1.0) * scale;
}

}  // namespace

double UpgradePrices::StandardPrice(int32_t level) {
    // The rate is chosen once for the whole curve, not per step: from level 9 on every step uses 0.8.
    // Both are the single-precision constants of the original tuning (0.699999988079071 and
    // 0.800000011920929), which is why level 1 costs 16.99999988079071 and not 17.
    const double rate = static_cast<double>(level < 9 ? 0.7f : 0.8f);
    double price = 10.0;
    for (int32_t i = 0; i < level; ++i) {
        if (std::isinf(price)) break;
        price = price + price * rate;
    }
    return price;
}

double UpgradePrices::LanePrice(int32_t unlockedLaneCount) {
    double price = 100.0;
    for (int32_t i = 1; i < unlockedLaneCount; ++i) {
        if (std::isinf(price)) break;
        // i + 0.5 is formed in single precision (exact for any lane count a map can have).
        const float half = static_cast<float>(i) + 0.5f;
        price = price + price * 10 * static_cast<double>(half);
    }
    return price;
}

double UpgradePrices::CityGrowthPrice(int32_t level) {
    return CityPrice(level, 3.0, 10'000.0);
}

double UpgradePrices::CityBuildingsPrice(int32_t level) {
    return CityPrice(level, 6.0, 100'000.0);
}

double UpgradePrices::ShipPrice(int32_t level) {
    return CityPrice(level, 6.0, 1'000'000.0);
}

}  // namespace tk
