/*
 * Buys upgrades of every kind from UpgradeShop and checks what is charged, which level results and
 * what a listener sees halfway through. A table of purchases drives two parameterised tests, in
 * which a witness component subscribed to upgradeBought records the money and the level at the
 * moment of the event. Plain fixture tests then cover free purchases, lanes, exact prices and
 * affordability, and the last test uses a shop that nobody gave a ledger. The ledger charges the
 * fixture's map, so the tests set map.money before buying and compare it afterwards.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "LedgerFixture.h"
#include "content/GameStatics.h"
#include "core/EventManager.h"
#include "economy/UpgradePrices.h"
#include "economy/UpgradeShop.h"

namespace tk {
namespace {

// What an upgradeBought handler sees at the moment it runs.
class PurchaseWitness : public Component {
  public:
    // Must be set before an event arrives, because Saw reads through it without a null test.
    SceneData* map = nullptr;
    std::vector<UpgradeType> types;
    std::vector<double> money;
    std::vector<int32_t> levels;
    // Optional: while it is empty, the type and the money are still recorded but no level is.
    std::function<int32_t(SceneData&)> level;

    void OnEnable() override {
        subscription_ = EventManager::upgradeBought.Connect<&PurchaseWitness::Saw>(this);
    }
    void OnDisable() override { subscription_.Reset(); }
    // Runs inside the buy call, so it copies the state between the charge and the level rise;
    // reading the map after the call would show just the end result.
    void Saw(UpgradeType t) {
        types.push_back(t);
        money.push_back(map->money);
        if (level) levels.push_back(level(*map));
    }

  private:
    Subscription subscription_;
};

// One row of the purchase table. The level function returns a reference, so that a test can preset
// the level and read it back through the same member.
struct PurchaseCase {
    std::string name;
    UpgradeType type;
    std::function<void(UpgradeShop&, SceneData&)> buy;
    std::function<int32_t&(SceneData&)> level;
    std::function<double(const UpgradeShop&, const SceneData&)> price;
    bool countsForOffer;
};
// GoogleTest finds this by argument-dependent lookup and prints the name for a parameter instead
// of the raw bytes of the struct.
void PrintTo(const PurchaseCase& c, std::ostream* os) {
    *os << c.name;
}

// Lane has no row, because the shop does not raise the lane count itself and the level checks of
// the two tests would not hold for it. The first four calls pass false to ask for a paid purchase;
// the city and ship calls have no such flag, and they leave the offer count alone.
std::vector<PurchaseCase> Purchases() {
    return {
        {"CarSpeed", UpgradeType::CarSpeed, [](UpgradeShop& s, SceneData& d) { s.BuyCarUpgrade(d, false); },
         [](SceneData& d) -> int32_t& { return d.carSpeedLevel; },
         [](const UpgradeShop& s, const SceneData& d) { return s.GetCarUpgradePrice(d); }, true},
        {"CarSpawn", UpgradeType::CarSpawn,
         [](UpgradeShop& s, SceneData& d) { s.BuyTrafficUpgrade(d, false); },
         [](SceneData& d) -> int32_t& { return d.carSpawnRateLevel; },
         [](const UpgradeShop& s, const SceneData& d) { return s.GetCarSpawnUpgradePrice(d); }, true},
        {"TollSpeed", UpgradeType::TollSpeed,
         [](UpgradeShop& s, SceneData& d) { s.BuyGateUpgrade(d, false); },
         [](SceneData& d) -> int32_t& { return d.tollSpeedLevel; },
         [](const UpgradeShop& s, const SceneData& d) { return s.GetGateUpgradePrice(d); }, true},
        {"Money", UpgradeType::Money, [](UpgradeShop& s, SceneData& d) { s.BuyMoneyUpgrade(d, false); },
         [](SceneData& d) -> int32_t& { return d.moneyLevel; },
         [](const UpgradeShop& s, const SceneData& d) { return s.GetMoneyUpgradePrice(d); }, true},
        {"Growth", UpgradeType::Growth, [](UpgradeShop& s, SceneData& d) { s.BuyCityGrowth(d); },
         [](SceneData& d) -> int32_t& { return d.cityGrowthLevel; },
         [](const UpgradeShop& s, const SceneData& d) { return s.GetCityGrowthUpgradePrice(d); }, false},
        {"Buildings", UpgradeType::Buildings, [](UpgradeShop& s, SceneData& d) { s.BuyCityBuildings(d); },
         [](SceneData& d) -> int32_t& { return d.cityBuildingsLevel; },
         [](const UpgradeShop& s, const SceneData& d) { return s.GetCityBuildingsUpgradePrice(d); }, false},
        {"Ship", UpgradeType::Ship, [](UpgradeShop& s, SceneData& d) { s.BuyShip(d); },
         [](SceneData& d) -> int32_t& { return d.shipLevel; },
         [](const UpgradeShop& s, const SceneData& d) { return s.GetShipUpgradePrice(d); }, false},
    };
}

class UpgradeShopPurchaseTest : public testing::LedgerFixture,
                                public ::testing::WithParamInterface<PurchaseCase> {
  protected:
    UpgradeShopPurchaseTest() {
        witness = world.CreateObject("Witness")->AddComponent<PurchaseWitness>();
        witness->map = &map;
        // GetParam is evaluated when the event fires, while the test is running, so the witness
        // reads the level field that belongs to the current row.
        witness->level = [](SceneData& d) { return GetParam().level(d); };
    }
    PurchaseWitness* witness = nullptr;
};

// The price is taken, then listeners run (seeing the charged balance and the old level), then the level
// rises.
TEST_P(UpgradeShopPurchaseTest, ListenersSeeTheChargedBalanceAndThePreviousLevel) {
    const PurchaseCase& c = GetParam();
    c.level(map) = 1;
    const double price = c.price(*shop, map);
    // The 3 left over tells the moments apart: CarSpeed at level 1 costs about 17, so a listener
    // running before the charge would record about 20.
    map.money = price + 3;
    c.buy(*shop, map);

    EXPECT_EQ(witness->types, std::vector<UpgradeType>{c.type});
    // Stops the test if no event came, since the next line indexes the first entry.
    ASSERT_EQ(witness->money.size(), 1u);
    EXPECT_EQ(witness->money[0], 3.0);
    EXPECT_EQ(witness->levels, std::vector<int32_t>{1});
    EXPECT_EQ(c.level(map), 2);
    EXPECT_EQ(map.money, 3.0);
    EXPECT_EQ(shop->upgradesBoughtCount, c.countsForOffer ? 1 : 0);
}

// Short of money the shop still gives the level and announces it; the panel never offers this.
TEST_P(UpgradeShopPurchaseTest, AnUnaffordablePurchaseChargesNothingButStillRaisesTheLevel) {
    const PurchaseCase& c = GetParam();
    // The level is still 0 here, so CarSpeed costs 10 and the balance is 9.5: half a unit short is
    // enough to prevent the charge.
    map.money = c.price(*shop, map) - 0.5;
    const double before = map.money;
    c.buy(*shop, map);
    EXPECT_EQ(map.money, before);
    EXPECT_EQ(c.level(map), 1);
    EXPECT_EQ(witness->types.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(EveryLevelledUpgrade, UpgradeShopPurchaseTest, ::testing::ValuesIn(Purchases()),
                         [](const auto& info) { return info.param.name; });

using UpgradeShopTest = testing::LedgerFixture;

// Both purchases pass the free flag, and each adds one to the count, which goes from 4 to 6 while
// the balance stays put.
TEST_F(UpgradeShopTest, AFreePurchaseChargesNothingAndStillCounts) {
    map.money = 1000;
    shop->upgradesBoughtCount = 4;
    shop->BuyMoneyUpgrade(map, true);
    shop->BuyLane(map, true);
    EXPECT_EQ(map.money, 1000.0);
    EXPECT_EQ(map.moneyLevel, 1);
    EXPECT_EQ(shop->upgradesBoughtCount, 6);
}

// The lane count belongs to the map controller, which raises it inside its upgradeBought handler.
TEST_F(UpgradeShopTest, BuyingALaneLeavesTheCountToTheMapController) {
    // With two lanes open the next one costs 1600. The shop charges it and counts the purchase,
    // but the record still says 2 because no controller was set up here to answer the event.
    map.unlockedLaneCount = 2;
    map.money = 5000;
    shop->BuyLane(map, false);
    EXPECT_EQ(map.unlockedLaneCount, 2);
    EXPECT_EQ(map.money, 5000.0 - 1600.0);
    EXPECT_EQ(shop->upgradesBoughtCount, 1);
}

// Each field gets its own level, so a price read from the wrong field would show up. The standard
// prices are exact doubles: 16.99999988079071 is 10 times the float 1.7 widened to double, while
// levels 8 and 9 give about 10 × 1.7^8 and 10 × 1.8^9.
TEST_F(UpgradeShopTest, PricesFollowEachUpgradesOwnLevel) {
    map.carSpeedLevel = 1;
    map.carSpawnRateLevel = 8;
    map.tollSpeedLevel = 9;
    map.moneyLevel = 0;
    map.unlockedLaneCount = 3;
    map.cityGrowthLevel = 2;
    map.cityBuildingsLevel = 1;
    map.shipLevel = 2;
    EXPECT_EQ(shop->GetCarUpgradePrice(map), 16.99999988079071);
    EXPECT_EQ(shop->GetCarSpawnUpgradePrice(map), 697.5757049670556);
    EXPECT_EQ(shop->GetGateUpgradePrice(map), 1983.5930219113538);
    EXPECT_EQ(shop->GetMoneyUpgradePrice(map), 10.0);
    EXPECT_EQ(shop->GetLaneBuyPrice(map), 41600.0);
    EXPECT_EQ(shop->GetCityGrowthUpgradePrice(map), 90000.0);
    EXPECT_EQ(shop->GetCityBuildingsUpgradePrice(map), 200000.0);
    EXPECT_EQ(shop->GetShipUpgradePrice(map), 65000000.0);
}

// Prices come from the record handed in, the money from the map the ledger points to.
TEST_F(UpgradeShopTest, AffordabilityComparesWithTheShownMapsMoney) {
    SceneData other;
    other.money = 1e12;
    map.money = 10;
    // At level 0 the price is 10, exactly the map's money, so an equal balance is enough. One
    // level up it is about 17 and the answer turns false, although the record handed in holds
    // 1e12.
    EXPECT_TRUE(shop->IsMoneyEnoughForCarUpgrade(other));
    other.carSpeedLevel = 1;
    EXPECT_FALSE(shop->IsMoneyEnoughForCarUpgrade(other));
}

// Uses plain TEST instead of the ledger fixture, so the shop stands alone in its world. This
// differs from being short of money, where the level still rises: without a ledger a paid purchase
// changes neither the level nor the count.
TEST(UpgradeShopUnboundTest, WithoutALedgerNothingIsAffordableAndNothingIsSoldForFree) {
    ResetGameStatics();
    World world;
    auto* shop = world.CreateObject("Shop")->AddComponent<UpgradeShop>();
    SceneData map;
    map.money = 1e9;
    EXPECT_FALSE(shop->IsMoneyEnoughForCarUpgrade(map));
    shop->BuyCarUpgrade(map, false);
    shop->BuyShip(map);
    EXPECT_EQ(map.carSpeedLevel, 0);
    EXPECT_EQ(map.shipLevel, 0);
    EXPECT_EQ(shop->upgradesBoughtCount, 0);
    shop->BuyCarUpgrade(map, true);  // a free purchase needs no ledger
    EXPECT_EQ(map.carSpeedLevel, 1);
}

}  // namespace
}  // namespace tk
