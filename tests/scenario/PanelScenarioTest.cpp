#include "platform/RecordJson.h"
#include "scenario/GameFixture.h"

#include "economy/UpgradeShop.h"
#include "engine/World.h"

namespace tk::testing {
namespace {

class PanelScenarioTest : public GameFixture {
  protected:
    void Refresh() { Run(1.05); }  // the panel refreshes every second
};

TEST_F(PanelScenarioTest, APurchaseTakesThePriceAndShowsTheNextOne) {
    Start();
    Refresh();
    EXPECT_EQ(TextOf("carUpgradePriceTxt"), "10");
    EXPECT_EQ(TextOf("carUpgradeLevelTxt"), "Lvl 0");
    EXPECT_FALSE(Usable("carUpgradeButton"));  // no money yet
    EXPECT_FALSE(Press("carUpgradeButton"));

    Map(0).money = 30;
    Refresh();
    ASSERT_TRUE(Usable("carUpgradeButton"));
    EXPECT_TRUE(Press("carUpgradeButton"));
    EXPECT_DOUBLE_EQ(Map(0).money, 20);
    EXPECT_EQ(Map(0).carSpeedLevel, 1);
    EXPECT_EQ(TextOf("carUpgradePriceTxt"), "17");
    EXPECT_EQ(TextOf("carUpgradeLevelTxt"), "Lvl 1");
    EXPECT_TRUE(Usable("carUpgradeButton"));
    Press("carUpgradeButton");
    EXPECT_FALSE(Usable("carUpgradeButton"));  // 3 left, the next level costs 28.9
    // The record saved at the purchase holds the lowered money and the level bought, together: a
    // crash before the next save keeps both or neither.
    EXPECT_NE(store.GetString("scene_0").find("\"money\":" + record_json::DoubleText(Map(0).money) + ","),
              std::string::npos)
        << store.GetString("scene_0");
    EXPECT_NE(store.GetString("scene_0").find("\"carSpeedLevel\":2,"), std::string::npos);
}

TEST_F(PanelScenarioTest, CityUpgradesAndLanesShowMaxAtTheirLimits) {
    store.SetString("scene_0",
                    "{\"money\":1e9,\"unlockedLaneCount\":6,\"cityGrowthLevel\":3,"
                    "\"cityBuildingsLevel\":2,\"shipLevel\":2}");
    Start();
    Refresh();
    EXPECT_EQ(TextOf("laneUpgradePriceTxt"), "Max");
    EXPECT_EQ(TextOf("laneUpgradeLevelTxt"), "Lvl 6");
    EXPECT_FALSE(Usable("laneUpgradeButton"));
    EXPECT_FALSE(Shown("cityGrowth"));  // the side panel starts closed
    ASSERT_TRUE(Press("cityPanelButton"));
    EXPECT_EQ(TextOf("cityGrowthUpgradePriceTxt"), "Max");
    EXPECT_FALSE(Usable("cityGrowth"));
    EXPECT_EQ(TextOf("cityBuildingsUpgradePriceTxt"), "Max");
    EXPECT_FALSE(Usable("cityBuildings"));
    EXPECT_EQ(TextOf("shipUpgradePriceTxt"), "Max");
    EXPECT_TRUE(Usable("ship"));  // level 2 reads Max but the third level can still be bought
    EXPECT_EQ(TextOf("cityGrowthExplanationText"), "Increase Money Earned 40%");
    Press("ship");
    EXPECT_EQ(Map(0).shipLevel, 3);
    EXPECT_FALSE(Usable("ship"));
}

TEST_F(PanelScenarioTest, MoreThanTenPurchasesTurnAButtonIntoAFreeOffer) {
    Start();
    Map(0).money = 1e6;
    Refresh();
    for (int i = 0; i < 11; ++i) ASSERT_TRUE(Press("carUpgradeButton")) << i;
    // The eleventh purchase puts an offer on money per car, the first affordable choice.
    EXPECT_TRUE(Shown("moneyUpgradeRewardedImg"));
    EXPECT_FALSE(Shown("moneyUpgradePriceTxt"));
    EXPECT_TRUE(Usable("moneyUpgradeButton"));
    EXPECT_FALSE(Shown("carUpgradeRewardedImg"));
    // Tapping it, once it has stood for half a second, asks for an advert; none is there yet, so
    // nothing is granted.
    const double money = Map(0).money;
    Run(0.55);
    Press("moneyUpgradeButton");
    EXPECT_EQ(Map(0).moneyLevel, 0);
    EXPECT_DOUBLE_EQ(Map(0).money, money);
}

TEST_F(PanelScenarioTest, SwitchingMapsRebindsThePanelOnce) {
    Start();
    for (int i = 0; i < 3; ++i) {
        game->gameManager().SwitchScene(1);
        game->gameManager().SwitchScene(0);
    }
    Map(0).money = 10;
    Refresh();
    Press("carUpgradeButton");
    EXPECT_EQ(Map(0).carSpeedLevel, 1);
    EXPECT_EQ(game->world().FindObjectOfType<UpgradeShop>(true)->upgradesBoughtCount, 1);
}

}  // namespace
}  // namespace tk::testing
