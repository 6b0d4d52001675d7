#pragma once

#include <cstdint>

namespace tk {

// What a rewarded advert is watched for.
enum class RewardedAdType : int32_t {
    SpeedX2 = 0,
    Cars = 1,
    MoneyX2 = 2,
    BonusMoneyX3 = 3,
    GateSpeed = 4,
    UpgradeButton = 5,
    ExpX2 = 6
};

enum class BonusMoneyType : int32_t { Ship = 0, LevelUp = 1, OfflineGain = 2 };

}  // namespace tk
