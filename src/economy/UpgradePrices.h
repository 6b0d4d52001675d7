#pragma once

#include <cstdint>

namespace tk {

// Price curves of the upgrades, in double precision. The shop and the upgrade panel read them;
// each takes the level (or lane count) the map has now and returns the price of the next step.
struct UpgradePrices {
    // Car speed, traffic, toll speed and money per car share this curve, each with its own level:
    // 10 × 1.7^L below level 9, 10 × 1.8^L from level 9 on (the price almost triples from 8 to 9).
    static double StandardPrice(int32_t level);

    // Price of the next lane while unlockedLaneCount lanes are open: 100, 1 600, 41 600, ...
    static double LanePrice(int32_t unlockedLaneCount);

    // (G³ + 1) × 10 000.
    static double CityGrowthPrice(int32_t level);

    // (B⁶ + 1) × 100 000.
    static double CityBuildingsPrice(int32_t level);

    // (S⁶ + 1) × 1 000 000.
    static double ShipPrice(int32_t level);
};

}  // namespace tk
