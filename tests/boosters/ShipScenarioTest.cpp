/*
 * Plays the ship's bonus inside a running game: the tests advance game time, press buttons by name
 * and read back the ship's state, the texts on screen and the money of the maps. The ship waits,
 * approaches, docks and offers its button; a tap sends it away and opens the pop-up, which pays
 * plainly or, after a finished advert, tenfold. Order matters: the lanes are set before time runs,
 * since the amount depends on them, and the ship is tapped once it has docked.
 */
#include "boosters/BoosterFixture.h"

#include "boosters/BonusMoney.h"
#include "boosters/BonusMoneyManager.h"
#include "economy/CurrencyStringConverter.h"
#include "economy/UpgradeUI.h"
#include "world/ShipManager.h"
#include "world/ShipMovement.h"

namespace tk::testing {
namespace {

class ShipScenarioTest : public BoosterFixture {
  protected:
    // The result is dereferenced unchecked, so the world must already hold a ShipMovement.
    ShipMovement& Ship() { return *game->world().FindObjectOfType<ShipMovement>(true); }
    ShipManager& Manager() { return *game->world().FindObjectOfType<ShipManager>(true); }
    // Gives an empty name when no model is shown, so a comparison fails instead of following a
    // null pointer.
    std::string Model() { return Manager().ShownModel() ? Manager().ShownModel()->name : ""; }
    // Money value 10, 2 open lanes and a spawn value of 8.
    void TwoLanes() { Map(0).unlockedLaneCount = 2; }
};

TEST_F(ShipScenarioTest, TheShipSailsInAtThirtyDocksAtFortyAndWaitsForItsTap) {
    StartListening();
    TwoLanes();
    // The checks sit just either side of each change: 29.9 s still waits, 30.1 s approaches, 39.8
    // s has no button yet and 40.1 s is docked.
    Run(29.9);
    EXPECT_EQ(Ship().GetState(), ShipMovement::State::Waiting);
    Run(0.2);
    EXPECT_EQ(Ship().GetState(), ShipMovement::State::Approaching);
    Run(9.7);
    EXPECT_FALSE(Shown("shipBonusMoneyButton"));
    Run(0.3);
    EXPECT_EQ(Ship().GetState(), ShipMovement::State::Docked);
    EXPECT_FLOAT_EQ(Ship().transform().localPosition().z, ShipMovement::kDockZ);
    ASSERT_TRUE(Shown("shipBonusMoneyButton"));
    // With two lanes, 30 x 10 x 2 / 8 = 75.
    EXPECT_EQ(TextOf("shipBonusMoneyButton/amount"), "75");
    Run(300);
    EXPECT_EQ(Ship().GetState(), ShipMovement::State::Docked) << "it waits for ever";

    ASSERT_TRUE(Press("shipBonusMoneyButton"));
    EXPECT_TRUE(Shown("shipBonusPopUp"));
    EXPECT_EQ(TextOf("shipBonusAmountText"), "75");
    EXPECT_FALSE(Shown("shipBonusMoneyButton"));
    EXPECT_EQ(Ship().GetState(), ShipMovement::State::Departing);
    // Counted from the tap, the departure is over by 10.1 s, the ship still waits at 69.9 s and
    // approaches again by 70.1 s. This later wait is about 60 s, twice the first one.
    Run(10.1);
    EXPECT_EQ(Ship().GetState(), ShipMovement::State::Waiting);
    EXPECT_EQ(Ship().transform().localPosition(), Ship().StartPos());
    Run(59.8);
    EXPECT_EQ(Ship().GetState(), ShipMovement::State::Waiting);
    Run(0.2);
    EXPECT_EQ(Ship().GetState(), ShipMovement::State::Approaching);
}

TEST_F(ShipScenarioTest, TheBonusPaysItsAmountPlainlyOrTenTimesAfterAnAdvert) {
    StartListening();
    TwoLanes();
    Run(40.1);
    // Taken before the first advert, so the 750 checked below, 10 x 75, also proves that the
    // skipped one paid nothing.
    const double before = Map(0).money;
    Press("shipBonusMoneyButton");
    const double xp = Player().currentXP;
    ASSERT_TRUE(Press("shipBonusRewardedButton"));
    ASSERT_TRUE(Adverts().End(AdvertResult::Skipped));
    EXPECT_TRUE(Shown("shipBonusPopUp")) << "a skipped advert leaves the pop-up open";
    Run(1.1);  // the next advert loads
    ASSERT_TRUE(Press("shipBonusRewardedButton"));
    ASSERT_TRUE(Adverts().End(AdvertResult::Finished));
    EXPECT_FALSE(Shown("shipBonusPopUp"));
    EXPECT_DOUBLE_EQ(Map(0).money - before, 750.0);
    EXPECT_DOUBLE_EQ(Player().currentXP, xp) << "bonus money teaches nothing";

    // Raising the event directly opens the level-up pop-up without earning a level. Its 25 is a
    // third of the ship's 75 on the same map.
    EventManager::ClickBonusMoney(BonusMoneyType::LevelUp);
    EXPECT_EQ(TextOf("levelUpBonusAmountText"), "25");
    const double beforeLevelUp = Map(0).money;
    Press("levelUpBonusCollectButton");
    EXPECT_DOUBLE_EQ(Map(0).money - beforeLevelUp, 25.0);
}

TEST_F(ShipScenarioTest, ThePayOutGoesToTheMapShownAtTheClick) {
    StartListening();
    TwoLanes();
    Run(40.1);
    Press("shipBonusMoneyButton");
    ASSERT_TRUE(Shown("shipBonusPopUp"));
    // The switch comes between opening the pop-up and collecting. Map 1 receives the money, yet
    // the sum stays the 75 that the pop-up offered, not the 37.5 that map 1 itself would give.
    game->gameManager().SwitchScene(1);
    const double map0 = Map(0).money;
    const double map1 = Map(1).money;
    Press("shipBonusCollectButton");
    EXPECT_DOUBLE_EQ(Map(1).money - map1, 75.0);
    EXPECT_DOUBLE_EQ(Map(0).money, map0);
}

TEST_F(ShipScenarioTest, TheModelFollowsTheShipLevelAndTheThirdMapFliesASaucer) {
    StartListening();
    EXPECT_EQ(Model(), "Ship 0");
    Map(0).money = 1e9;
    game->gameManager().upgradeUI->ButtonAction(UpgradeType::Ship);
    EXPECT_EQ(Map(0).shipLevel, 1);
    EXPECT_EQ(Model(), "Ship 1");

    // Levels are kept per map: map 2 shows its own 2, and going back finds map 0 still at 1.
    Map(2).shipLevel = 2;
    game->gameManager().SwitchScene(2);
    EXPECT_EQ(Model(), "Saucer 2");
    game->gameManager().SwitchScene(0);
    EXPECT_EQ(Model(), "Ship 1");

    Map(1).shipLevel = 99;
    game->gameManager().SwitchScene(1);
    EXPECT_EQ(Model(), "Ship 3") << "beyond the models: the last one";
    // Map 1 is already shown; switching to it again makes the model be picked anew, and a level
    // below zero gives the first one.
    Map(1).shipLevel = -4;
    game->gameManager().SwitchScene(1);
    EXPECT_EQ(Model(), "Ship 0");
}

// The button promises what a tap would pay now, on the map shown now: map 1 has one lane open,
// so 30 x 10 x 1 / 8 = 37.5 there.
TEST_F(ShipScenarioTest, SwitchingMapsWhileDockedKeepsTheShipAndShowsTheNewMapsAmount) {
    StartListening();
    TwoLanes();
    Run(40.1);
    ASSERT_EQ(Ship().GetState(), ShipMovement::State::Docked);
    ASSERT_EQ(TextOf("shipBonusMoneyButton/amount"), "75");
    game->gameManager().SwitchScene(1);
    Run(1.0 / 60);
    EXPECT_EQ(Ship().GetState(), ShipMovement::State::Docked);
    EXPECT_TRUE(Shown("shipBonusMoneyButton"));
    EXPECT_EQ(TextOf("shipBonusMoneyButton/amount"), "38") << "at the switch, not a second later";
    game->gameManager().SwitchScene(0);
    Run(1.0 / 60);
    EXPECT_EQ(TextOf("shipBonusMoneyButton/amount"), "75");
}

TEST_F(ShipScenarioTest, TheButtonsAmountFollowsTheMapOnceASecondAndIsWhatATapPays) {
    StartListening();
    TwoLanes();
    Run(40.1);
    ASSERT_EQ(TextOf("shipBonusMoneyButton/amount"), "75");
    Map(0).unlockedLaneCount = 3;  // as a lane purchase does
    const double now =
        game->world().FindObjectOfType<BonusMoneyManager>(true)->GetRewardAmount(BonusMoneyType::Ship);
    // Guards the test itself: if the new amount also printed as 75, the checks below could not
    // tell a refreshed text from an old one.
    ASSERT_NE(CurrencyStringConverter::ConvertCurrencyToString(now), "75");
    Run(0.5);
    EXPECT_EQ(TextOf("shipBonusMoneyButton/amount"), "75") << "worked out once a second";
    // Now 1.05 s after the change, so one refresh must have passed.
    Run(0.55);
    EXPECT_EQ(TextOf("shipBonusMoneyButton/amount"), CurrencyStringConverter::ConvertCurrencyToString(now));
    EXPECT_DOUBLE_EQ(Ui("shipBonusMoneyButton").GetComponent<BonusMoney>()->ShownAmount(), now);
    ASSERT_TRUE(Press("shipBonusMoneyButton"));
    EXPECT_EQ(TextOf("shipBonusAmountText"), CurrencyStringConverter::ConvertCurrencyToString(now));
}

}  // namespace
}  // namespace tk::testing
