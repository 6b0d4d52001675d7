/*
 * Checks how CurrencyUI copies a map's money into the Text beside it. Init writes the label at
 * once and starts a routine that rewrites it every tenth of a second of game time, so tests change
 * the balance and step the world before reading the label. Seven frames are about 0.117 s, just
 * enough for one refresh.
 */
#include <gtest/gtest.h>

#include "core/SceneData.h"
#include "economy/CurrencyUI.h"
#include "engine/World.h"
#include "engine/ui/Text.h"

namespace tk {
namespace {

class CurrencyUITest : public ::testing::Test {
  protected:
    CurrencyUITest() {
        GameObject* label = world.CreateObject("moneyTxt");
        text = label->AddComponent<Text>();
        ui = label->AddComponent<CurrencyUI>();
    }
    // Frames of 1/60 s.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.Step(1.0f / 60);
    }

    World world;
    Text* text = nullptr;
    CurrencyUI* ui = nullptr;
};

TEST_F(CurrencyUITest, TheLabelShowsTheBalanceAtOnceAndFollowsItEveryTenthOfASecond) {
    SceneData map;
    map.money = 1500;
    ui->Init(map);
    EXPECT_EQ(text->text, "1.5K");
    map.money = 3857817600;
    Frames(7);
    EXPECT_EQ(text->text, "3.9B");
}

// The refresh runs on game time.
TEST_F(CurrencyUITest, APausedGameLeavesTheLabelAsItWas) {
    SceneData map;
    ui->Init(map);
    world.time.timeScale = 0;
    map.money = 20;
    Frames(30);
    EXPECT_EQ(text->text, "0");
}

// The count is taken after the first Init, so it already includes one refresh. Setting map0 to 999
// would expose a leftover routine: the label has to read 2, from map1.
TEST_F(CurrencyUITest, AMapSwitchReplacesTheRefreshInsteadOfAddingOne) {
    SceneData map0, map1;
    map0.money = 1;
    map1.money = 2;
    ui->Init(map0);
    const std::size_t routines = world.routines().Count();
    ui->Init(map1);
    EXPECT_EQ(world.routines().Count(), routines);
    map0.money = 999;
    Frames(7);
    EXPECT_EQ(text->text, "2");
}

// Showing the object has to restart the refresh without another Init, still for the same map.
TEST_F(CurrencyUITest, AfterBeingHiddenTheLabelFollowsTheBalanceAgain) {
    SceneData map;
    ui->Init(map);
    ui->gameObject().SetActive(false);
    map.money = 41600;
    ui->gameObject().SetActive(true);
    Frames(7);
    EXPECT_EQ(text->text, "41.6K");
}

TEST(CurrencyUIWithoutTextTest, ALabelWithoutTextDoesNothing) {
    World world;
    auto* ui = world.CreateObject("moneyTxt")->AddComponent<CurrencyUI>();
    SceneData map;
    ui->Init(map);
    // One step of 0.2 s is longer than the refresh interval, so the missing Text is met both in
    // Init and when a refresh is due.
    world.Step(0.2f);
    EXPECT_EQ(ui->GetText(), nullptr);
}

}  // namespace
}  // namespace tk
