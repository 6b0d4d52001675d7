#pragma once

#include <string_view>

#include "boosters/RewardedAdType.h"
#include "economy/UpgradeType.h"

namespace tk {

// The value names exactly as declared, as the outside services receive them. A value outside the
// enumeration (a damaged number) gives "Unknown".
std::string_view UpgradeTypeName(UpgradeType type);
std::string_view RewardedAdTypeName(RewardedAdType type);

}  // namespace tk
