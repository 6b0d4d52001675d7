#pragma once

#include <cstdint>

#include "core/SceneData.h"
#include "economy/UpgradeType.h"
#include "engine/Component.h"

namespace tk {

class CurrencyManager;

// Prices, affordability and the purchases of the eight upgrades. One shop serves every map: it
// prices from the record it is handed and charges the map the ledger points to (the shown one).
// It knows no maximum level and never refuses a purchase; the upgrade panel decides what is offered.
class UpgradeShop : public Component {
  public:
    // Purchases through the five panel upgrades since the last free one; shared by all maps, never saved.
    int32_t upgradesBoughtCount = 0;

    void Init(CurrencyManager* currencyManager);
    CurrencyManager* GetCurrencyManager() const { return currencyManager; }

    double GetCarUpgradePrice(const SceneData& sceneData) const;
    double GetCarSpawnUpgradePrice(const SceneData& sceneData) const;
    double GetGateUpgradePrice(const SceneData& sceneData) const;
    double GetMoneyUpgradePrice(const SceneData& sceneData) const;
    double GetLaneBuyPrice(const SceneData& sceneData) const;
    double GetCityGrowthUpgradePrice(const SceneData& sceneData) const;
    double GetCityBuildingsUpgradePrice(const SceneData& sceneData) const;
    double GetShipUpgradePrice(const SceneData& sceneData) const;

    bool IsMoneyEnoughForCarUpgrade(const SceneData& sceneData) const;
    bool IsMoneyEnoughForTrafficUpgrade(const SceneData& sceneData) const;
    bool IsMoneyEnoughForGateUpgrade(const SceneData& sceneData) const;
    bool IsMoneyEnoughForMoneyUpgrade(const SceneData& sceneData) const;
    bool IsMoneyEnoughForLaneBuy(const SceneData& sceneData) const;
    bool IsMoneyEnoughForCityGrowthUpgrade(const SceneData& sceneData) const;
    bool IsMoneyEnoughForCityBuildingsUpgrade(const SceneData& sceneData) const;
    bool IsMoneyEnoughForShipUpgrade(const SceneData& sceneData) const;

    // The same for any of the eight by its type; `empty` costs nothing and is never affordable.
    double GetPrice(const SceneData& sceneData, UpgradeType type) const;
    bool IsMoneyEnoughFor(const SceneData& sceneData, UpgradeType type) const;

    // Each purchase charges (unless free), raises upgradeBought while the record still holds the old
    // level, then raises the level. A lane's count is raised by the map controller's handler instead.
    void BuyCarUpgrade(SceneData& sceneData, bool isFree);
    void BuyTrafficUpgrade(SceneData& sceneData, bool isFree);
    void BuyGateUpgrade(SceneData& sceneData, bool isFree);
    void BuyMoneyUpgrade(SceneData& sceneData, bool isFree);
    void BuyLane(SceneData& sceneData, bool isFree);
    void BuyCityGrowth(SceneData& sceneData);
    void BuyCityBuildings(SceneData& sceneData);
    void BuyShip(SceneData& sceneData);

  private:
    bool IsEnoughMoney(double price) const;
    // Null `level` for the lane, whose count the map controller raises.
    void Buy(SceneData& sceneData, UpgradeType type, double price, bool isFree, bool countsForOffer,
             int32_t* level);

    CurrencyManager* currencyManager = nullptr;
};

}  // namespace tk
