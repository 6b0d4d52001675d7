/*
 * Prices a map's upgrades, tells whether the balance covers them and carries out the purchases.
 * Each price getter takes one level or the lane count from the caller's SceneData and hands it to
 * a curve of UpgradePrices; the affordability checks and the purchases both start from these
 * getters, so they agree while the record is unchanged. Every purchase ends in Buy, which charges,
 * announces, counts, raises the level and logs, in that order.
 */
#include "economy/UpgradeShop.h"

#include <limits>

#include "analytics/AnalyticsManager.h"
#include "core/EventManager.h"
#include "economy/CurrencyManager.h"
#include "economy/UpgradePrices.h"

namespace tk {

namespace {

// Levels come from save files; a corrupt one at the top of the range must not overflow.
void Increment(int32_t& value) {
    if (value < std::numeric_limits<int32_t>::max()) ++value;
}

}  // namespace

// Until a ledger is set here, the affordability checks answer no and a paid purchase returns
// before it changes or announces anything; free ones still go through. Only the pointer is kept,
// so the ledger must outlive its use here.
void UpgradeShop::Init(CurrencyManager* ledger) {
    currencyManager = ledger;
}

double UpgradeShop::GetCarUpgradePrice(const SceneData& sceneData) const {
    return UpgradePrices::StandardPrice(sceneData.carSpeedLevel);
}
double UpgradeShop::GetCarSpawnUpgradePrice(const SceneData& sceneData) const {
    return UpgradePrices::StandardPrice(sceneData.carSpawnRateLevel);
}
double UpgradeShop::GetGateUpgradePrice(const SceneData& sceneData) const {
    return UpgradePrices::StandardPrice(sceneData.tollSpeedLevel);
}
double UpgradeShop::GetMoneyUpgradePrice(const SceneData& sceneData) const {
    return UpgradePrices::StandardPrice(sceneData.moneyLevel);
}
// Goes by the number of open lanes, not a level: with one open the next costs 100, with two 100 +
// 100 × 10 × 1.5 = 1600.
double UpgradeShop::GetLaneBuyPrice(const SceneData& sceneData) const {
    return UpgradePrices::LanePrice(sceneData.unlockedLaneCount);
}
double UpgradeShop::GetCityGrowthUpgradePrice(const SceneData& sceneData) const {
    return UpgradePrices::CityGrowthPrice(sceneData.cityGrowthLevel);
}
double UpgradeShop::GetCityBuildingsUpgradePrice(const SceneData& sceneData) const {
    return UpgradePrices::CityBuildingsPrice(sceneData.cityBuildingsLevel);
}
double UpgradeShop::GetShipUpgradePrice(const SceneData& sceneData) const {
    return UpgradePrices::ShipPrice(sceneData.shipLevel);
}

bool UpgradeShop::IsEnoughMoney(double price) const {
    return currencyManager && currencyManager->IsEnoughMoney(price);
}

bool UpgradeShop::IsMoneyEnoughForCarUpgrade(const SceneData& sceneData) const {
    return IsEnoughMoney(GetCarUpgradePrice(sceneData));
}
bool UpgradeShop::IsMoneyEnoughForTrafficUpgrade(const SceneData& sceneData) const {
    return IsEnoughMoney(GetCarSpawnUpgradePrice(sceneData));
}
bool UpgradeShop::IsMoneyEnoughForGateUpgrade(const SceneData& sceneData) const {
    return IsEnoughMoney(GetGateUpgradePrice(sceneData));
}
bool UpgradeShop::IsMoneyEnoughForMoneyUpgrade(const SceneData& sceneData) const {
    return IsEnoughMoney(GetMoneyUpgradePrice(sceneData));
}
bool UpgradeShop::IsMoneyEnoughForLaneBuy(const SceneData& sceneData) const {
    return IsEnoughMoney(GetLaneBuyPrice(sceneData));
}
bool UpgradeShop::IsMoneyEnoughForCityGrowthUpgrade(const SceneData& sceneData) const {
    return IsEnoughMoney(GetCityGrowthUpgradePrice(sceneData));
}
bool UpgradeShop::IsMoneyEnoughForCityBuildingsUpgrade(const SceneData& sceneData) const {
    return IsEnoughMoney(GetCityBuildingsUpgradePrice(sceneData));
}
bool UpgradeShop::IsMoneyEnoughForShipUpgrade(const SceneData& sceneData) const {
    return IsEnoughMoney(GetShipUpgradePrice(sceneData));
}

double UpgradeShop::GetPrice(const SceneData& sceneData, UpgradeType type) const {
    // There is no default label, so compilers that warn about unhandled enumerators can point here
    // when a type is added.
    switch (type) {
        case UpgradeType::CarSpeed:
            return GetCarUpgradePrice(sceneData);
        case UpgradeType::CarSpawn:
            return GetCarSpawnUpgradePrice(sceneData);
        case UpgradeType::TollSpeed:
            return GetGateUpgradePrice(sceneData);
        case UpgradeType::Money:
            return GetMoneyUpgradePrice(sceneData);
        case UpgradeType::Lane:
            return GetLaneBuyPrice(sceneData);
        case UpgradeType::Growth:
            return GetCityGrowthUpgradePrice(sceneData);
        case UpgradeType::Buildings:
            return GetCityBuildingsUpgradePrice(sceneData);
        case UpgradeType::Ship:
            return GetShipUpgradePrice(sceneData);
        case UpgradeType::empty:
            break;
    }
    return 0;
}

// The empty type is ruled out before the ledger is asked, because GetPrice gives it 0, which would
// pass for a real price.
bool UpgradeShop::IsMoneyEnoughFor(const SceneData& sceneData, UpgradeType type) const {
    return type != UpgradeType::empty && IsEnoughMoney(GetPrice(sceneData, type));
}

// The price arrives already worked out from the level before the purchase, so raising the level
// below cannot change the charge: at money level 8 about 698 is charged, and only the next
// purchase, at level 9, costs about 1984. The level pointer names the field of sceneData to raise,
// or is null for a lane. Whether the balance suffices is left to the IsMoneyEnough methods.
void UpgradeShop::Buy(SceneData& sceneData, UpgradeType type, double price, bool isFree, bool countsForOffer,
                      int32_t* level) {
    // A free purchase skips the charge alone; the event, the count, the level and the analytics
    // follow as for a paid one.
    if (!isFree) {
        // Without a ledger a paid purchase would turn into a free one.
        if (!currencyManager) return;
        // The ledger charges only what the balance covers; the purchase goes on either way.
        currencyManager->UpgradeBought(price);
    }
    // Listeners run now, seeing the charged balance and the level before the purchase.
    EventManager::UpgradeBought(type);
    // Raised after the event, so a listener that reads the count does not see this purchase in it
    // yet.
    if (countsForOffer) Increment(upgradesBoughtCount);
    if (level) Increment(*level);
    // The level after the purchase; a lane reports the lanes now open.
    if (AnalyticsManager::Instance)
        AnalyticsManager::Instance->LogUpgrade(type, level ? *level : sceneData.unlockedLaneCount,
                                               sceneData.sceneNumber);
}

void UpgradeShop::BuyCarUpgrade(SceneData& sceneData, bool isFree) {
    Buy(sceneData, UpgradeType::CarSpeed, GetCarUpgradePrice(sceneData), isFree, true,
        &sceneData.carSpeedLevel);
}
void UpgradeShop::BuyTrafficUpgrade(SceneData& sceneData, bool isFree) {
    Buy(sceneData, UpgradeType::CarSpawn, GetCarSpawnUpgradePrice(sceneData), isFree, true,
        &sceneData.carSpawnRateLevel);
}
void UpgradeShop::BuyGateUpgrade(SceneData& sceneData, bool isFree) {
    Buy(sceneData, UpgradeType::TollSpeed, GetGateUpgradePrice(sceneData), isFree, true,
        &sceneData.tollSpeedLevel);
}
void UpgradeShop::BuyMoneyUpgrade(SceneData& sceneData, bool isFree) {
    Buy(sceneData, UpgradeType::Money, GetMoneyUpgradePrice(sceneData), isFree, true, &sceneData.moneyLevel);
}
// With a null level, Buy leaves unlockedLaneCount as it is. The analytics reads that field after
// the event, so a newly opened lane shows in the report only if a listener has raised it by then.
void UpgradeShop::BuyLane(SceneData& sceneData, bool isFree) {
    Buy(sceneData, UpgradeType::Lane, GetLaneBuyPrice(sceneData), isFree, true, nullptr);
}
// Unlike the five purchases above, those for the city and the ship have no free form and leave
// upgradesBoughtCount alone. Growth costs 10 000 at level 0, 20 000 at level 1 and 90 000 at level
// 2.
void UpgradeShop::BuyCityGrowth(SceneData& sceneData) {
    Buy(sceneData, UpgradeType::Growth, GetCityGrowthUpgradePrice(sceneData), false, false,
        &sceneData.cityGrowthLevel);
}
void UpgradeShop::BuyCityBuildings(SceneData& sceneData) {
    Buy(sceneData, UpgradeType::Buildings, GetCityBuildingsUpgradePrice(sceneData), false, false,
        &sceneData.cityBuildingsLevel);
}
void UpgradeShop::BuyShip(SceneData& sceneData) {
    Buy(sceneData, UpgradeType::Ship, GetShipUpgradePrice(sceneData), false, false, &sceneData.shipLevel);
}

}  // namespace tk
