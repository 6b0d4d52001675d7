/*
 * Delegates the work to each class listed here that owns statics, so a second game in the same
 * process starts without values left by the first.
 */
#include "content/GameStatics.h"

#include "analytics/AnalyticsManager.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "debug/DebugOptions.h"
#include "economy/BonusMultipliers.h"
#include "economy/CurrencyStringConverter.h"

namespace tk {

void ResetGameStatics() {
    EventManager::ResetStatics();
    BonusMultipliers::ResetStatics();
    CurrencyStringConverter::ResetStatics();
    GameManager::ResetStatics();
    AnalyticsManager::ResetStatics();
    DebugOptions::ResetStatics();
}

}  // namespace tk
