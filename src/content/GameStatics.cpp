#include "content/GameStatics.h"

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "economy/BonusMultipliers.h"
#include "economy/CurrencyStringConverter.h"

namespace tk {

void ResetGameStatics() {
    EventManager::ResetStatics();
    BonusMultipliers::ResetStatics();
    CurrencyStringConverter::ResetStatics();
    GameManager::ResetStatics();
}

}  // namespace tk
