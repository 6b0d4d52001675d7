#include "economy/UpgradeManager.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "economy/BonusMultipliers.h"

namespace tk {

// A level comes from a save file, which may be corrupt: it can be negative or absurdly large
// (2'000'000'000). The formulas below must stay safe and fast for any int32:
// - a negative level counts as level 0 (no growth steps, no city bonus), so a corrupt save can never
//   produce negative money per car or cars driving backwards;
// - the compounding loops stop as soon as a step can no longer change the value. Growth reaches +infinity
//   after a few thousand steps; the shrinking float factors end at 0 or stick at a tiny denormal (0.92
//   times the smallest denormals rounds back to the same number). Either way the remaining steps could
//   not change the result, so a level of two billion costs no more than a level of two thousand.
namespace {

int32_t NonNegative(int32_t level) {
    return level < 0 ? 0 : level;
}

// value × factor, `steps` times, every step rounded to float.
float ShrinkSteps(float value, float factor, int32_t steps) {
    for (int32_t i = 0; i < steps; ++i) {
        const float next = value * factor;
        if (next == value) break;
        value = next;
    }
    return value;
}

// The money of a car before its multipliers: 10, grown by the same rounded step once per money
// level. Every car that pays asks for it, so the steps are taken once for every level, up to the
// first that reaches infinity, and looked up from then on (the same values, step for step). The
// steps stand out of the way of the lookup, which every paying car makes twice.
[[gnu::noinline]] std::vector<double> MoneyBases() {
    // The 0.4 is the single-precision constant of the original tuning: 0.4000000059604645, not 0.4.
    const double rate = static_cast<double>(0.4f);
    std::vector<double> values{10.0};
    while (!std::isinf(values.back())) values.push_back(values.back() + values.back() * rate);
    return values;
}

double MoneyBase(int32_t level) {
    static const std::vector<double> bases = MoneyBases();
    const auto index = static_cast<std::size_t>(NonNegative(level));
    return index < bases.size() ? bases[index] : bases.back();
}

}  // namespace

double UpgradeManager::GetMoneyValue(const SceneData& sceneData) {
    const int32_t growth = NonNegative(sceneData.cityGrowthLevel);
    const double base = MoneyBase(sceneData.moneyLevel);

    const double multiplier = static_cast<double>(BonusMultipliers::finalMoneyMultiplier);
    const double bonus = growth != 0 ? ((base * multiplier) / 10.0) * static_cast<double>(growth) : 0.0;
    const double alwaysX2 = BonusMultipliers::isAlwaysX2 ? 2.0 : 1.0;
    return (bonus + base * multiplier) * alwaysX2;
}

float UpgradeManager::GetCarSpeedValue(const SceneData& sceneData) {
    const float level = static_cast<float>(NonNegative(sceneData.carSpeedLevel));
    const float slope = level * -0.0005f;
    const float x = slope + 0.02f;
    const float step = x > 0.0f ? x : 0.01f;
    const float rise = step * level;
    const float value = rise + 0.15f;
    return value;
}

float UpgradeManager::GetTollSpeedValue(const SceneData& sceneData) {
    const int32_t level = NonNegative(sceneData.tollSpeedLevel);
    const int32_t buildings = NonNegative(sceneData.cityBuildingsLevel);

    // Levels 0 and 1 both give 15: the first 0.92 step comes with level 2.
    const float t = ShrinkSteps(15.0f, 0.92f, level - 1);

    float extra = 0.0f;
    if (buildings != 0) {
        // B × 10 is an integer product; 64 bits so that a corrupt level cannot overflow it.
        const int64_t tenTimes = static_cast<int64_t>(buildings) * 10;
        const float divisor = static_cast<float>(tenTimes);
        extra = t / divisor;
    }
    const float value = t + extra;
    return value;
}

float UpgradeManager::GetCarSpawnValue(const SceneData& sceneData) {
    const int32_t level = NonNegative(sceneData.carSpawnRateLevel);
    // Levels 0 and 1 both give 13.95: the first 0.93 step comes with level 2.
    const float interval = ShrinkSteps(13.95f, 0.93f, level - 1);
    // With one or two lanes the traffic upgrade has no effect yet.
    return sceneData.unlockedLaneCount < 3 ? 8.0f : interval;
}

}  // namespace tk
