/*
 * Adds 50 to the shared bonus car amount, so repeated grants add up.
 */
#include "boosters/CarAd.h"

#include "core/EventManager.h"
#include "economy/BonusMultipliers.h"

namespace tk {

void CarAd::GiveBoost() {
    BonusMultipliers::bonusCarAmount += 50;
}

}  // namespace tk
