/*
 * Pins the prices and upgrade values of the economy to exact numbers, and checks that they stay
 * sensible at levels no ordinary game reaches. A test sets levels in a map record and passes it to
 * the value formulas, which also read the shared bonus multipliers; the price formulas take just a
 * level. Most comparisons are exact, because the values depend on rounding after each step and on
 * rates held in single precision. Reordering the arithmetic in a formula can therefore fail these
 * tests even when the mathematics is the same.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "content/GameStatics.h"
#include "core/SceneData.h"
#include "economy/BonusMultipliers.h"
#include "economy/UpgradeManager.h"
#include "economy/UpgradePrices.h"

namespace tk {
namespace {

// At this end level + 1 overflows an int32, and at the other end negating the level does, so the
// two show arithmetic done before the level is limited.
constexpr int32_t kMaxLevel = std::numeric_limits<int32_t>::max();
constexpr int32_t kMinLevel = std::numeric_limits<int32_t>::min();
constexpr double kInf = std::numeric_limits<double>::infinity();

class UpgradeFormulasTest : public ::testing::Test {
  protected:
    // The money multiplier and the doubling flag are static, so a value left by one test would
    // scale the money in the next.
    void SetUp() override { ResetGameStatics(); }
    void TearDown() override { ResetGameStatics(); }

    // Every level at `level`, three lanes open so the traffic level counts, no city levels.
    static SceneData MapAt(int32_t level) {
        SceneData map;
        map.carSpeedLevel = level;
        map.carSpawnRateLevel = level;
        map.tollSpeedLevel = level;
        map.moneyLevel = level;
        map.unlockedLaneCount = 3;
        return map;
    }
};

// The single-precision values are pinned to the exact float the stepwise float arithmetic gives.
// Where the table of worked values shows fewer digits (0.1695, 0.188), the float is written out in
// full; a computation in double rounded once at the end differs in the last bit at levels 8, 9 and 10.
struct WorkedRow {
    int32_t level;
    // Computed in double with a rate widened from float: 10 × (1 + 0.7f) is 16.99999988079071, not
    // 17.
    double standardPrice;
    // Grows by 0.4f a level, which is slightly above 0.4, hence 14.000000059604645 at level 1.
    double moneyPerCar;
    float carSpeed;
    // Shrinks by 8% a level, starting at level 2: 15 × 0.92 = 13.8. Level 1 still has the value of
    // level 0.
    float tollSpeed;
    // Follows the same pattern with 7%: 13.95 × 0.93 = 12.9735 at level 2.
    float spawnInterval;
};

TEST_F(UpgradeFormulasTest, WorkedValuesAtTheSameLevel) {
    const std::vector<WorkedRow> rows = {
        {0, 10.0, 10.0, 0.15f, 15.0f, 13.95f},
        {1, 16.99999988079071, 14.000000059604645, 0.169500008f, 15.0f, 13.95f},
        {2, 28.899999594688417, 19.600000166893004, 0.188000008f, 13.8f, 12.9735f},
        {8, 697.5757049670556, 147.57891062650765, 0.278f, 8.3677006f, 8.3937273f},
        {9, 1983.5930219113538, 206.61047575674957, 0.2895f, 7.6982846f, 7.8061666f},
        {10, 3570.4674630867084, 289.25466729094376, 0.300000012f, 7.0824218f, 7.2597351f},
    };
    for (const WorkedRow& row : rows) {
        SCOPED_TRACE(row.level);
        const SceneData map = MapAt(row.level);
        EXPECT_EQ(UpgradePrices::StandardPrice(row.level), row.standardPrice);
        EXPECT_EQ(UpgradeManager::GetMoneyValue(map), row.moneyPerCar);
        EXPECT_EQ(UpgradeManager::GetCarSpeedValue(map), row.carSpeed);
        EXPECT_EQ(UpgradeManager::GetTollSpeedValue(map), row.tollSpeed);
        EXPECT_EQ(UpgradeManager::GetCarSpawnValue(map), row.spawnInterval);
    }
}

TEST_F(UpgradeFormulasTest, StandardPriceFromLevelNineUsesTheHigherRateForEveryStep) {
    // Switching the rate per step (8 steps of 0.7, then 0.8) would give 1255.6 instead.
    EXPECT_EQ(UpgradePrices::StandardPrice(9), 1983.5930219113538);
    // Level 8 is 10 × 1.7^8 and level 9 is 10 × 1.8^9, so this one level multiplies the price by
    // about 2.84.
    EXPECT_GT(UpgradePrices::StandardPrice(9) / UpgradePrices::StandardPrice(8), 2.8);
}

TEST_F(UpgradeFormulasTest, LanePrices) {
    // The factor between neighbours grows by ten each time: 100 × 16 = 1 600, × 26 = 41 600, × 36
    // = 1 497 600, then × 46 and × 56.
    const std::vector<std::pair<int32_t, double>> cases = {
        {1, 100.0}, {2, 1'600.0}, {3, 41'600.0}, {4, 1'497'600.0}, {5, 68'889'600.0}, {6, 3'857'817'600.0},
    };
    for (const auto& [lanes, price] : cases) {
        EXPECT_EQ(UpgradePrices::LanePrice(lanes), price) << lanes << " lanes";
    }
}

TEST_F(UpgradeFormulasTest, CityPrices) {
    // The growth prices fit 10 000 × (1 + level³): 1, 2, 9 and 28 times the base. The ship prices
    // below fit 1 000 000 × (1 + level⁶), which makes level 2 cost 65 times the base.
    EXPECT_EQ(UpgradePrices::CityGrowthPrice(0), 10'000.0);
    EXPECT_EQ(UpgradePrices::CityGrowthPrice(1), 20'000.0);
    EXPECT_EQ(UpgradePrices::CityGrowthPrice(2), 90'000.0);
    EXPECT_EQ(UpgradePrices::CityGrowthPrice(3), 280'000.0);
    EXPECT_EQ(UpgradePrices::CityBuildingsPrice(0), 100'000.0);
    EXPECT_EQ(UpgradePrices::CityBuildingsPrice(1), 200'000.0);
    EXPECT_EQ(UpgradePrices::ShipPrice(0), 1'000'000.0);
    EXPECT_EQ(UpgradePrices::ShipPrice(1), 2'000'000.0);
    EXPECT_EQ(UpgradePrices::ShipPrice(2), 65'000'000.0);
}

TEST_F(UpgradeFormulasTest, MoneyValueWithCityGrowthAndMultipliers) {
    SceneData map;
    map.cityGrowthLevel = 1;
    EXPECT_EQ(UpgradeManager::GetMoneyValue(map), 11.0);

    // Multiplies on top of the city growth: 10 × 1.2 × 2 = 24.
    BonusMultipliers::finalMoneyMultiplier = 2.0f;
    map.cityGrowthLevel = 2;
    EXPECT_EQ(UpgradeManager::GetMoneyValue(map), 24.0);
}

TEST_F(UpgradeFormulasTest, MoneyValueCityGrowthAddsTenPercentPerLevel) {
    SceneData map;
    map.moneyLevel = 5;
    const double withoutGrowth = UpgradeManager::GetMoneyValue(map);
    map.cityGrowthLevel = 3;
    // Tolerates a difference in the last bits, because 1.3 is a literal here and need not equal
    // the factor built up from the level.
    EXPECT_DOUBLE_EQ(UpgradeManager::GetMoneyValue(map), 1.3 * withoutGrowth);
}

TEST_F(UpgradeFormulasTest, AlwaysX2DoublesTheMoneyValue) {
    SceneData map;
    map.moneyLevel = 8;
    map.cityGrowthLevel = 2;
    BonusMultipliers::finalMoneyMultiplier = 3.0f;
    const double single = UpgradeManager::GetMoneyValue(map);
    BonusMultipliers::isAlwaysX2 = true;
    // Exact equality is fair: doubling changes only the binary exponent, so it adds no rounding.
    // The flag stacks with the multiplier of 3 and does not replace it.
    EXPECT_EQ(UpgradeManager::GetMoneyValue(map), 2.0 * single);
}

TEST_F(UpgradeFormulasTest, CarSpeedRisesFallsBackAndClimbsAgain) {
    // Stepwise float results; rounded to four digits they are 0.35, 0.1695, 0.55, 0.56.
    const std::vector<std::pair<int32_t, float>> cases = {
        {20, 0.349999964f},
        {39, 0.169499978f},
        {40, 0.549999952f},
        {41, 0.56f},
    };
    for (const auto& [level, speed] : cases) {
        SceneData map;
        map.carSpeedLevel = level;
        EXPECT_EQ(UpgradeManager::GetCarSpeedValue(map), speed) << "level " << level;
    }
}

TEST_F(UpgradeFormulasTest, TollSpeedWithCityBuildings) {
    for (const int32_t level : {0, 1}) {
        SceneData map;
        map.tollSpeedLevel = level;
        map.cityBuildingsLevel = 1;
        // Both toll levels share the base of 15, and one buildings level raises it by a tenth to
        // 16.5.
        EXPECT_EQ(UpgradeManager::GetTollSpeedValue(map), 16.5f) << "level " << level;
        map.cityBuildingsLevel = 2;
        EXPECT_EQ(UpgradeManager::GetTollSpeedValue(map), 15.75f) << "level " << level;
    }
}

TEST_F(UpgradeFormulasTest, SpawnIntervalIgnoresTheTrafficLevelBelowThreeLanes) {
    for (const int32_t lanes : {1, 2}) {
        for (const int32_t level : {0, 1, 5, 50}) {
            SceneData map;
            map.unlockedLaneCount = lanes;
            map.carSpawnRateLevel = level;
            EXPECT_EQ(UpgradeManager::GetCarSpawnValue(map), 8.0f) << lanes << " lanes, level " << level;
        }
    }
    SceneData threeLanes;
    threeLanes.unlockedLaneCount = 3;
    // The third lane switches from the flat 8 to the traffic formula, so the interval is longer at
    // first and shrinks with the traffic level.
    EXPECT_EQ(UpgradeManager::GetCarSpawnValue(threeLanes), 13.95f);
    threeLanes.carSpawnRateLevel = 2;
    EXPECT_EQ(UpgradeManager::GetCarSpawnValue(threeLanes), 12.9735f);
}

// A corrupt save may hold any int32. The compounding loops must end quickly, land on the value that
// all the remaining steps would have produced, and negative levels must price and play like level 0.
TEST_F(UpgradeFormulasTest, AbsurdlyHighLevelsSaturateInsteadOfLooping) {
    for (const int32_t level : {5'000, 2'000'000'000, kMaxLevel}) {
        SCOPED_TRACE(level);
        EXPECT_EQ(UpgradePrices::StandardPrice(level), kInf);
        EXPECT_EQ(UpgradePrices::LanePrice(level), kInf);
        // City prices grow as a power of the level and do not compound: even (2^31)^6 is only
        // about 1e56, far below the limit of a double.
        EXPECT_TRUE(std::isfinite(UpgradePrices::CityGrowthPrice(level)));
        EXPECT_TRUE(std::isfinite(UpgradePrices::ShipPrice(level)));

        SceneData map = MapAt(level);
        map.cityGrowthLevel = level;
        map.cityBuildingsLevel = level;
        EXPECT_EQ(UpgradeManager::GetMoneyValue(map), kInf);
        EXPECT_TRUE(std::isfinite(UpgradeManager::GetCarSpeedValue(map)));

        // The shrinking factors settle on their smallest reachable value; later steps change nothing.
        SceneData settled = MapAt(5'000);
        // Kept equal to the other map, so that only the number of compounded steps differs between
        // the two.
        settled.cityBuildingsLevel = level;
        EXPECT_EQ(UpgradeManager::GetTollSpeedValue(map), UpgradeManager::GetTollSpeedValue(settled));
        EXPECT_EQ(UpgradeManager::GetCarSpawnValue(map), UpgradeManager::GetCarSpawnValue(settled));
        EXPECT_GE(UpgradeManager::GetTollSpeedValue(map), 0.0f);
        EXPECT_GE(UpgradeManager::GetCarSpawnValue(map), 0.0f);
    }
}

// The money of a car grows by one rounded step per level: every level, up to where it overflows
// and just past it, has the value the steps give when taken one by one.
TEST_F(UpgradeFormulasTest, MoneyValueAtEveryLevelIsItsStepsTakenOneByOne) {
    double stepped = 10.0;
    int32_t firstInfinite = -1;
    // 10 × 1.4^level passes the largest double a little after level 2 100, so this range covers
    // the overflow and some levels beyond it.
    for (int32_t level = 0; level < 2'200; ++level) {
        EXPECT_EQ(UpgradeManager::GetMoneyValue(MapAt(level)), stepped) << "level " << level;
        if (firstInfinite < 0 && std::isinf(stepped)) firstInfinite = level;
        // Uses the same widened float rate and one addition per level; a closed power would round
        // differently in the last digits.
        if (!std::isinf(stepped)) stepped += stepped * static_cast<double>(0.4f);
    }
    // Guards the loop itself: if no overflow had been met, the infinite part of the range would
    // have gone unchecked.
    EXPECT_GT(firstInfinite, 1'000) << "the steps overflow within the levels walked";
}

TEST_F(UpgradeFormulasTest, NegativeLevelsCountAsLevelZero) {
    const SceneData levelZero = MapAt(0);
    for (const int32_t level : {-1, -7, kMinLevel}) {
        SCOPED_TRACE(level);
        EXPECT_EQ(UpgradePrices::StandardPrice(level), 10.0);
        // The lowest lane price, the same as with one lane open.
        EXPECT_EQ(UpgradePrices::LanePrice(level), 100.0);
        EXPECT_EQ(UpgradePrices::CityGrowthPrice(level), 10'000.0);
        EXPECT_EQ(UpgradePrices::CityBuildingsPrice(level), 100'000.0);
        EXPECT_EQ(UpgradePrices::ShipPrice(level), 1'000'000.0);

        SceneData map = MapAt(level);
        map.cityGrowthLevel = level;
        map.cityBuildingsLevel = level;
        EXPECT_EQ(UpgradeManager::GetMoneyValue(map), UpgradeManager::GetMoneyValue(levelZero));
        EXPECT_EQ(UpgradeManager::GetCarSpeedValue(map), UpgradeManager::GetCarSpeedValue(levelZero));
        EXPECT_EQ(UpgradeManager::GetTollSpeedValue(map), UpgradeManager::GetTollSpeedValue(levelZero));
        EXPECT_EQ(UpgradeManager::GetCarSpawnValue(map), UpgradeManager::GetCarSpawnValue(levelZero));
    }
}

}  // namespace
}  // namespace tk
