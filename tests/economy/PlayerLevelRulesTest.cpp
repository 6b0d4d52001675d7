#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "economy/PlayerLevelRules.h"

namespace tk {
namespace {

TEST(PlayerLevelRulesTest, RequiredXpTable) {
    // Exact: the single-precision power and product show in every digit (level 1 is not 196).
    const std::vector<std::pair<int32_t, double>> table = {
        {1, 195.99998474121094}, {2, 274.3999938964844}, {3, 1920.7998046875}, {4, 2689.119873046875},
        {5, 3764.767578125},     {6, 10541.349609375},   {7, 14757.888671875}, {8, 20661.04296875},
        {9, 28925.4609375},      {10, 40495.64453125},
    };
    for (const auto& [level, required] : table) {
        EXPECT_EQ(PlayerLevelRules::CalculateRequiredXp(level), required) << "level " << level;
    }
}

TEST(PlayerLevelRulesTest, RequiredXpIsTheExactPowerRoundedOnce) {
    // The levels where the single-precision power is one unit in the last place off.
    const std::vector<std::pair<int32_t, double>> table = {
        {94, 0x1.0ed8a8p+56}, {146, 0x1.405abp+81}, {224, 0x1.236438p+119}, {235, 0x1.70c0bp+124}};
    for (const auto& [level, required] : table) {
        EXPECT_EQ(PlayerLevelRules::CalculateRequiredXp(level), required) << "level " << level;
    }
    // Every level up to the last finite one: 1.4f to the power, worked out in extended precision.
    for (int32_t level = 0; level <= 250; ++level) {
        const float base = level <= 2 ? 100.0f : (level <= 5 ? 500.0f : 1000.0f);
        const float power =
            static_cast<float>(std::pow(static_cast<long double>(1.4f), static_cast<long double>(level + 1)));
        EXPECT_EQ(PlayerLevelRules::CalculateRequiredXp(level), static_cast<double>(base * power))
            << "level " << level;
    }
}

TEST(PlayerLevelRulesTest, AbsurdLevelsGiveAValueWithoutOverflow) {
    // level + 1 would overflow int32 at the top; the requirement simply becomes unreachable.
    EXPECT_EQ(PlayerLevelRules::CalculateRequiredXp(std::numeric_limits<int32_t>::max()),
              std::numeric_limits<double>::infinity());
    EXPECT_EQ(PlayerLevelRules::CalculateRequiredXp(2'000'000'000), std::numeric_limits<double>::infinity());
    EXPECT_EQ(PlayerLevelRules::CalculateRequiredXp(-1), 100.0);
    EXPECT_EQ(PlayerLevelRules::CalculateRequiredXp(std::numeric_limits<int32_t>::min()), 0.0);
}

}  // namespace
}  // namespace tk
