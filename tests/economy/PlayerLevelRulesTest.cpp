#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "economy/PlayerLevelRules.h"

namespace tk {
namespace {

TEST(PlayerLevelRulesTest, RequiredXpTable) {
    // Exact: the single-precision power and product show in every digit (level 1 is not 196).
    const std::vector<std::pair<int32_t, double>> table = {
        {1, 195.99998474121094}, {2, 274.3999938964844}, {3, 1920.7998046875},  {4, 2689.119873046875},
        {5, 3764.767578125},     {6, 10541.349609375},   {7, 14757.888671875}, {8, 20661.04296875},
        {9, 28925.4609375},      {10, 40495.64453125},
    };
    for (const auto& [level, required] : table) {
        EXPECT_EQ(PlayerLevelRules::CalculateRequiredXp(level), required) << "level " << level;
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
