/*
 * Adds the income tally to the game manager's object, hands it to the currency manager and exposes
 * its state in the dump.
 */
#include "content/IncomeBuilder.h"

#include "content/GameScene.h"
#include "core/GameManager.h"
#include "economy/CurrencyManager.h"
#include "economy/IncomeBySource.h"
#include "engine/GameObject.h"

namespace tk {

void BuildIncome(GameScene& scene) {
    GameManager* manager = scene.gameManager;
    auto* income = manager->gameObject().AddComponent<IncomeBySource>();
    // Taken once here; maps added to the list later would not be counted.
    income->mapCount = static_cast<int>(manager->sceneList.size());
    if (manager->currencyManager) manager->currencyManager->incomeBySource = income;
    scene.AddDumpSection("income", [income] { return income->DumpState(); });
}

}  // namespace tk
