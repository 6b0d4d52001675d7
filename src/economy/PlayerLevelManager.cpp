#include "economy/PlayerLevelManager.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "analytics/AnalyticsManager.h"
#include "core/EventManager.h"
#include "economy/BonusMultipliers.h"
#include "economy/PlayerLevelRules.h"
#include "platform/Log.h"

namespace tk {

void PlayerLevelManager::OnEnable() {
    levelUpButtonClickedSub_ = EventManager::levelUpButtonClicked.Connect<&PlayerLevelManager::LevelUp>(this);
}

void PlayerLevelManager::OnDisable() {
    levelUpButtonClickedSub_.Reset();
}

void PlayerLevelManager::Init(PlayerData& record) {
    playerData = &record;
    playerData->requiredXP = PlayerLevelRules::CalculateRequiredXp(playerData->level);
}

void PlayerLevelManager::AddXP(double amount) {
    if (isXpMaxed) return;
    // A NaN would stick in the bar for good: it is never full again and never levels up.
    if (!std::isfinite(amount)) {
        Log::Write(fmt::format("PlayerLevelManager: ignored experience of {}", amount));
        return;
    }
    // The whole amount is added, so the bar may end above the requirement; the excess goes at the level-up.
    playerData->currentXP += static_cast<double>(BonusMultipliers::finalExpMultiplier) * amount;
    if (playerData->currentXP >= playerData->requiredXP) isXpMaxed = true;
}

void PlayerLevelManager::LevelUp() {
    if (playerData->level < std::numeric_limits<int32_t>::max()) ++playerData->level;
    playerData->currentXP = 0;
    playerData->requiredXP = PlayerLevelRules::CalculateRequiredXp(playerData->level);
    EventManager::LevelUp();
    isXpMaxed = false;
    if (AnalyticsManager::Instance) AnalyticsManager::Instance->LogLevelUp(playerData->level);
}

void PlayerLevelManager::XpMaxed() {
    isXpMaxed = true;
}

}  // namespace tk
