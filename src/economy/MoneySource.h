#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tk {

// Where a credit to a map's money comes from. A paying car's money is split afterwards into the
// plain toll and what the tap button's and the boosters' factors added to it; the rest are the
// bonuses as collected, plain or multiplied after an advert.
enum class MoneySource : uint8_t {
    Tolls,
    Taps,
    Boosters,
    Offline,
    OfflineX5,
    LevelUp,
    LevelUpX10,
    Ship,
    ShipX10,
    Debug,
};

inline constexpr std::size_t kMoneySourceCount = 10;

// The names of the events file and the dump, in the order of the enumeration.
inline constexpr std::array<std::string_view, kMoneySourceCount> kMoneySourceNames = {
    "tolls", "taps", "boosters", "offline", "offlineX5", "levelUp", "levelUpX10", "ship", "shipX10", "debug"};

constexpr std::string_view MoneySourceName(MoneySource source) {
    return kMoneySourceNames[static_cast<std::size_t>(source)];
}

constexpr std::optional<MoneySource> MoneySourceNamed(std::string_view name) {
    for (std::size_t i = 0; i < kMoneySourceCount; ++i)
        if (kMoneySourceNames[i] == name) return static_cast<MoneySource>(i);
    return std::nullopt;
}

}  // namespace tk
