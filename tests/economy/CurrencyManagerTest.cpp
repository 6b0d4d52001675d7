/*
 * Checks how the ledger moves money in the map record it is pointed at: a purchase is taken whole
 * or not at all, and credits go to the record shown last. The last test runs a ledger with no
 * record behind it.
 */
#include <gtest/gtest.h>

#include "LedgerFixture.h"
#include "economy/Currency.h"
#include "economy/CurrencyManager.h"
#include "engine/World.h"

namespace tk {
namespace {

using CurrencyManagerTest = testing::LedgerFixture;

TEST_F(CurrencyManagerTest, ChargesOnlyWhatTheBalanceCovers) {
    map.money = 100;
    // 100.5 is more than the 100 held, so nothing is taken, not even a part; the exact price then
    // leaves zero.
    currencyManager->UpgradeBought(100.5);
    EXPECT_EQ(map.money, 100.0);
    currencyManager->UpgradeBought(100);
    EXPECT_EQ(map.money, 0.0);
}

TEST_F(CurrencyManagerTest, TestsAgainstTheShownMap) {
    map.money = 100;
    EXPECT_TRUE(currencyManager->IsEnoughMoney(100));
    map.money = 99.99;
    EXPECT_FALSE(currencyManager->IsEnoughMoney(100));
}

TEST_F(CurrencyManagerTest, AfterASwitchCreditsLandOnlyOnTheNewMap) {
    SceneData map1;
    map.money = 5;
    map1.money = 7;
    Show(map1);
    currencyManager->IncreaseCurrency(10, MoneySource::Tolls);
    EXPECT_EQ(map.money, 5.0);
    EXPECT_EQ(map1.money, 17.0);
    EXPECT_EQ(currency->currencyIncrease, 10.0);
}

TEST(CurrencyManagerUnboundTest, BeforeTheFirstMapNothingMovesAndNothingIsAffordable) {
    World world;
    auto* ledger = world.CreateObject("Managers")->AddComponent<CurrencyManager>();
    ledger->IncreaseCurrency(10, MoneySource::Tolls);
    ledger->UpgradeBought(10);
    // A price of zero is refused too, so the refusal comes from the missing map and not from a low
    // balance.
    EXPECT_FALSE(ledger->IsEnoughMoney(0));

    Currency unbound;  // an accessor not yet tied to a record is just as harmless
    ledger->SceneChange(&unbound);
    ledger->IncreaseCurrency(10, MoneySource::Tolls);
    EXPECT_FALSE(ledger->IsEnoughMoney(0));
}

}  // namespace
}  // namespace tk
