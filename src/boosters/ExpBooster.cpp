/*
 * Requests an Exp2X boost of 300 seconds when the reward is granted.
 */
#include "boosters/ExpBooster.h"

#include "core/EventManager.h"
#include "economy/BonusMultipliers.h"

namespace tk {

void ExpBooster::GiveBoost() {
    EventManager::ActivateBoost(BoosterType::Exp2X, 300);
}

}  // namespace tk
