/*
 * Turns an enumeration value into its text by using its number as the index into a fixed table.
 */
#include "analytics/EventNames.h"

#include <array>
#include <cstddef>

namespace tk {

namespace {

// Position is the only link to the enumeration, so a value added or moved there must be added or
// moved here.
constexpr std::array<std::string_view, 9> kUpgradeNames{"CarSpeed", "CarSpawn",  "TollSpeed", "Money", "Lane",
                                                        "Growth",   "Buildings", "Ship",      "empty"};
constexpr std::array<std::string_view, 7> kRewardedNames{
    "SpeedX2", "Cars", "MoneyX2", "BonusMoneyX3", "GateSpeed", "UpgradeButton", "ExpX2"};

template <std::size_t N>
std::string_view NameOf(const std::array<std::string_view, N>& names, int value) {
    // For the nine upgrade names, 8 gives "empty" while 9 and -1 give "Unknown".
    if (value >= 0 && static_cast<std::size_t>(value) < N) return names[static_cast<std::size_t>(value)];
    return "Unknown";
}

}  // namespace

std::string_view UpgradeTypeName(UpgradeType type) {
    return NameOf(kUpgradeNames, static_cast<int>(type));
}

std::string_view RewardedAdTypeName(RewardedAdType type) {
    return NameOf(kRewardedNames, static_cast<int>(type));
}

}  // namespace tk
