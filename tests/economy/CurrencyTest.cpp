/*
 * Exercises Currency, the accessor that reads and changes the money of one SceneData record in
 * place. It can be bound by the constructor or later through Init, and until then its calls have
 * no effect. The tests fix three rules: a price equal to the balance is affordable, amounts are
 * added without rounding, and values that are not finite are turned away.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/SceneData.h"
#include "economy/Currency.h"
#include "platform/Log.h"

namespace tk {
namespace {

// A balance, a price and whether the first covers the second. The row with -5 and 0 shows that
// even a free item needs a balance that is not negative.
struct SpendCase {
    double balance;
    double price;
    bool enough;
};

class CurrencySpendTest : public ::testing::TestWithParam<SpendCase> {};

// Equal money is enough, a cent short is not.
TEST_P(CurrencySpendTest, EqualMoneyIsEnough) {
    SceneData map;
    map.money = GetParam().balance;
    Currency currency(map);
    EXPECT_EQ(currency.IsEnoughMoney(GetParam().price), GetParam().enough);
}

INSTANTIATE_TEST_SUITE_P(Balances, CurrencySpendTest,
                         ::testing::Values(SpendCase{100, 100, true}, SpendCase{99.99, 100, false},
                                           SpendCase{100, 100.5, false}, SpendCase{0, 0, true},
                                           SpendCase{-5, 0, false}));

TEST(CurrencyTest, SpendingTheWholeBalanceLeavesExactlyZero) {
    SceneData map;
    map.money = 100;
    Currency currency(map);
    currency.UpgradeBought(100);
    EXPECT_EQ(map.money, 0.0);
}

// Compared exactly, because the credit has to be added as the full double: cutting
// 14.000000059604645 down to 14 on the way would fail both checks. Before any credit the
// remembered increase is 1.
TEST(CurrencyTest, ACreditIsAddedUnchangedAndRemembered) {
    SceneData map;
    map.money = 0.1;
    Currency currency;
    EXPECT_EQ(currency.currencyIncrease, 1.0);
    currency.Init(map);
    currency.IncreaseCurrencyFromToll(14.000000059604645);
    EXPECT_EQ(map.money, 0.1 + 14.000000059604645);
    EXPECT_EQ(currency.currencyIncrease, 14.000000059604645);
    EXPECT_EQ(currency.GetSceneData(), &map);
}

TEST(CurrencyTest, AnUnboundAccessorDoesNothing) {
    Currency currency;
    currency.IncreaseCurrencyFromToll(10);
    currency.UpgradeBought(10);
    EXPECT_FALSE(currency.IsEnoughMoney(0));
    EXPECT_EQ(currency.GetSceneData(), nullptr);
}

// One NaN added to the balance would turn it into NaN for good, and each later price comparison
// would be false. The refused credits also leave currencyIncrease at its initial 1. Two credits
// and one charge give three log lines.
TEST(CurrencyTest, AmountsThatAreNotNumbersNeverReachTheBalance) {
    SceneData map;
    map.money = 50;
    Currency currency(map);
    LogCapture log;
    currency.IncreaseCurrencyFromToll(std::numeric_limits<double>::quiet_NaN());
    currency.IncreaseCurrencyFromToll(std::numeric_limits<double>::infinity());
    currency.UpgradeBought(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(map.money, 50.0);
    EXPECT_EQ(currency.currencyIncrease, 1.0);
    EXPECT_EQ(log.Lines().size(), 3u);
    EXPECT_FALSE(currency.IsEnoughMoney(std::numeric_limits<double>::quiet_NaN()));
}

}  // namespace
}  // namespace tk
