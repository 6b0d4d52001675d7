/*
 * Granting the offer asks EventManager to run the Speed2X boost for 60 seconds.
 */
#include "boosters/SpeedBooster.h"

#include "core/EventManager.h"
#include "economy/BonusMultipliers.h"

namespace tk {

void SpeedBooster::GiveBoost() {
    EventManager::ActivateBoost(BoosterType::Speed2X, 60);
}

}  // namespace tk
