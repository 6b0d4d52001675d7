/*
 * Requests a GateSpeed2X boost of 60 seconds when the reward is granted.
 */
#include "boosters/GateSpeedBooster.h"

#include "core/EventManager.h"
#include "economy/BonusMultipliers.h"

namespace tk {

void GateSpeedBooster::GiveBoost() {
    EventManager::ActivateBoost(BoosterType::GateSpeed2X, 60);
}

}  // namespace tk
