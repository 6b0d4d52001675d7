/*
 * Tags upgrades for purchases, events and analytics, with `empty` meaning none chosen.
 */
#pragma once

#include <cstdint>

namespace tk {

enum class UpgradeType : int32_t {
    CarSpeed = 0,
    CarSpawn = 1,
    TollSpeed = 2,
    Money = 3,
    Lane = 4,
    Growth = 5,
    Buildings = 6,
    Ship = 7,
    empty = 8,
};

}  // namespace tk
