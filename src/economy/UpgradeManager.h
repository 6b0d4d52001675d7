#pragma once

#include "core/SceneData.h"

namespace tk {

// What a map's upgrade levels do to its income and traffic. Stateless: every caller hands in the map record.
//
// Money per car is double precision; the three traffic values are single precision with every step rounded
// to float, because the balance was tuned on exactly those rounded numbers.
class UpgradeManager {
  public:
    // Money one car pays at a toll of this map now: 10 × 1.4^moneyLevel, times the income multiplier,
    // plus 10 % per city growth level, doubled under the always-x2 switch.
    static double GetMoneyValue(const SceneData& sceneData);

    // Forward step of a car per frame; rises to level 20, falls back, then grows by 0.01 per level from 40
    // on.
    static float GetCarSpeedValue(const SceneData& sceneData);

    // Time base of a toll gate's barrier (smaller is faster); city buildings add a little back.
    static float GetTollSpeedValue(const SceneData& sceneData);

    // Longest wait in seconds between two new cars on one lane; fixed at 8 while fewer than three lanes are
    // open.
    static float GetCarSpawnValue(const SceneData& sceneData);
};

}  // namespace tk
