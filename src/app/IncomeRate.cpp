#include "app/IncomeRate.h"

#include <algorithm>
#include <cmath>

#include "core/SceneData.h"
#include "economy/UpgradeManager.h"
#include "traffic/Toll.h"

namespace tk {

namespace {

// As the lane draws its waits: from the last 2 s of the spawn interval, never below 0.1 s.
constexpr double kSpawnWindow = 2.0;
constexpr double kMinSpawnWait = 0.1;
// The arm's pace is 1 plus a random share drawn up to a quarter of the toll speed.
constexpr double kRandomShare = 0.25;
// How far the next car drives up to the gate after a release (about a car and the gap behind it),
// in units, and the frames a second that a car's step is counted in.
constexpr double kMoveUpUnits = 6.0;
constexpr double kStepsPerSecond = 60.0;

}  // namespace

double MeanSpawnGapSeconds(const SceneData& sceneData) {
    const double interval = static_cast<double>(UpgradeManager::GetCarSpawnValue(sceneData));
    const double low = std::max(interval - kSpawnWindow, kMinSpawnWait);
    return (low + std::max(interval, low)) / 2.0;
}

double MeanGateTurnSeconds(const SceneData& sceneData) {
    const double toll = static_cast<double>(UpgradeManager::GetTollSpeedValue(sceneData));
    // The raise lasts 2 × toll at a pace drawn evenly from [1, 1 + toll / 4]; its mean is the
    // integral of 2 × toll / pace over that range, divided by its width.
    const double spread = toll * kRandomShare;
    const double raise = spread > 1e-9 ? 2.0 * toll * std::log1p(spread) / spread : 2.0 * toll;
    const double drop = static_cast<double>(Toll::kLowerSeconds) / (1.0 + spread / 2.0);
    const double step = static_cast<double>(UpgradeManager::GetCarSpeedValue(sceneData)) * kStepsPerSecond;
    const double moveUp = step > 0 ? kMoveUpUnits / step : 0.0;
    return raise + drop + moveUp;
}

double FullRateIncomePerSecond(const SceneData& sceneData) {
    if (sceneData.unlockedLaneCount <= 0) return 0.0;
    const double cycle = std::max(MeanSpawnGapSeconds(sceneData), MeanGateTurnSeconds(sceneData));
    if (!(cycle > 0)) return 0.0;
    return UpgradeManager::GetMoneyValue(sceneData) * sceneData.unlockedLaneCount / cycle;
}

double OfflineIncomePerSecond(const SceneData& sceneData) {
    const double interval = static_cast<double>(UpgradeManager::GetCarSpawnValue(sceneData));
    if (!(interval > 0)) return 0.0;
    return UpgradeManager::GetMoneyValue(sceneData) * sceneData.unlockedLaneCount / interval / 5.0;
}

}  // namespace tk
