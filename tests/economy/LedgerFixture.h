#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "content/GameStatics.h"
#include "core/EventManager.h"
#include "core/SceneData.h"
#include "economy/BonusMultipliers.h"
#include "economy/Currency.h"
#include "economy/CurrencyManager.h"
#include "economy/UpgradeShop.h"
#include "engine/World.h"

namespace tk::testing {

// A world with the one ledger and the one shop, the ledger pointed at `map` (the shown map).
class LedgerFixture : public ::testing::Test {
  protected:
    LedgerFixture() {
        ResetGameStatics();
        GameObject* managers = world.CreateObject("Managers");
        currencyManager = managers->AddComponent<CurrencyManager>();
        shop = managers->AddComponent<UpgradeShop>();
        shop->Init(currencyManager);
        Show(map);
    }
    ~LedgerFixture() override { ResetGameStatics(); }

    // What the map controller does when it shows a map: a fresh accessor handed to the ledger.
    void Show(SceneData& record) {
        currency = std::make_unique<Currency>(record);
        currencyManager->Init(shop, currency.get());
    }

    // Frames of 1/60 s, the simulator's step.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.Step(1.0f / 60);
    }

    World world{7};
    SceneData map;
    std::unique_ptr<Currency> currency;
    CurrencyManager* currencyManager = nullptr;
    UpgradeShop* shop = nullptr;
};

}  // namespace tk::testing
