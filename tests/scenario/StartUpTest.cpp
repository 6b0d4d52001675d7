/*
 * Checks the two ends of a game's life on an empty store: what a new player finds and first earns,
 * and that destroying the game leaves nothing subscribed. In between it pins down how interface
 * objects are looked up by name or path. Each test calls Start itself, since the fixture creates
 * no game on its own.
 */
#include "core/EventManager.h"
#include "scenario/GameFixture.h"

namespace tk::testing {
namespace {

using StartUpTest = GameFixture;

TEST_F(StartUpTest, AFreshStartOpensMapZeroWithOneLaneAtLevelOneAndNoPopUp) {
    Start();
    EXPECT_EQ(game->gameManager().ShownScene(), 0);
    ASSERT_EQ(game->gameManager().SceneDatas().size(), 3u);
    EXPECT_EQ(Map(0).unlockedLaneCount, 1);
    EXPECT_TRUE(Map(0).isUnlocked);
    EXPECT_FALSE(Map(1).isUnlocked);
    EXPECT_EQ(Player().level, 1);
    Run(1.0);
    EXPECT_FALSE(Shown("popUp"));
    EXPECT_EQ(TextOf("levelTxt"), "1");
    EXPECT_EQ(TextOf("moneyLabel"), "0");
}

TEST_F(StartUpTest, TheFirstCarPaysTenMoneyAndTenExperienceOnMapZero) {
    Start();
    // Stops in the frame of the first payment, before a second car can add to it. If none comes
    // within 7200 frames, the money is still 0 and the check below fails.
    for (int i = 0; i < 60 * 120 && Map(0).money == 0; ++i) Run(kFrame);
    EXPECT_DOUBLE_EQ(Map(0).money, 10.0);
    EXPECT_DOUBLE_EQ(Player().currentXP, 10.0);
}

TEST_F(StartUpTest, InterfaceObjectsAreFoundByNameOrByPathWhereANameStandsTwice) {
    Start();
    EXPECT_NE(game->FindInterfaceObject("carUpgradeButton"), nullptr);
    EXPECT_NE(game->FindInterfaceObject("popUp"), nullptr);  // hidden ones too
    EXPECT_EQ(game->FindInterfaceObject("Label"), nullptr);  // one per lane: ambiguous
    GameObject* label = game->FindInterfaceObject("Map 0 Lane 1 Income/Label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->parent()->name, "Map 0 Lane 1 Income");
    EXPECT_EQ(game->FindInterfaceObject("nothing by this name"), nullptr);
    EXPECT_EQ(game->FindInterfaceObject("Map 0 Lane 1 Income/Nope"), nullptr);
}

}  // namespace
TEST_F(StartUpTest, AGameGoneLeavesNoSubscriberOnAnyEvent) {
    Start();
    Run(3);
    Press("cityPanelButton");
    Run(1);
    // Shows that there were subscriptions to drop, so the zero below means something. The count is
    // static and outlives the game.
    EXPECT_GT(EventManager::SubscriptionCount(), 0u);
    game.reset();
    EXPECT_EQ(EventManager::SubscriptionCount(), 0u);
}

}  // namespace tk::testing
