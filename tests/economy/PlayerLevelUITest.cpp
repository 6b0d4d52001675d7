/*
 * Runs the level widgets against a real level manager, both tied to one player record, and steps
 * the world in frames of 1/60 s. The interface reads the record about every tenth of a second;
 * when it finds the bar full it shows the button, slides the bar down and stops reading. A press
 * goes through OnClickLevelUp, after which the level is raised, the bonus offered and the bar slid
 * back. The interface and the manager each keep their own full state, and some tests cover the
 * cases where the two differ.
 */
#include <gtest/gtest.h>

#include <vector>

#include "content/GameStatics.h"
#include "core/EventManager.h"
#include "core/PlayerData.h"
#include "economy/BonusMultipliers.h"
#include "economy/PlayerLevelManager.h"
#include "economy/PlayerLevelUI.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "platform/Log.h"

namespace tk {
namespace {

// Keeps each type heard on clickBonusMoney, in order, so that a test can tell one offer from none
// or from several.
class BonusOffers : public Component {
  public:
    std::vector<BonusMoneyType> heard;
    void OnEnable() override {
        subscription_ = EventManager::clickBonusMoney.Connect<&BonusOffers::Heard>(this);
    }
    void OnDisable() override { subscription_.Reset(); }
    void Heard(BonusMoneyType t) { heard.push_back(t); }

  private:
    Subscription subscription_;
};

// The level widgets as the scene lays them out: the bar inside a sliding rectangle, the button hidden.
class PlayerLevelUITest : public ::testing::Test {
  protected:
    PlayerLevelUITest() {
        ResetGameStatics();
        GameObject* canvas = world.CreateObject("Canvas");
        canvas->AddComponent<RectTransform>();
        manager = world.CreateObject("PlayerLevelManager")->AddComponent<PlayerLevelManager>();
        offers = world.CreateObject("BonusMoneyManager")->AddComponent<BonusOffers>();

        GameObject* panel = world.CreateObject("LevelPanel", canvas);
        ui = panel->AddComponent<PlayerLevelUI>();
        ui->levelTxt = world.CreateObject("levelTxt", panel)->AddComponent<Text>();
        GameObject* holder = world.CreateObject("levelBar", panel);
        barRect = holder->AddComponent<RectTransform>();
        // The resting height: a full bar slides from 10 down to -100, and comes back to 10 after
        // the press.
        barRect->SetAnchoredPosition({0, 10});
        ui->levelSlider = world.CreateObject("levelSlider", holder)->AddComponent<Slider>();
        ui->levelUpButton = world.CreateObject("levelUpButton", panel);
        levelUpButton = ui->levelUpButton->AddComponent<Button>();
        levelUpButton->AddListener([this] { ui->OnClickLevelUp(); });
        ui->levelUpButton->SetActive(false);
    }
    ~PlayerLevelUITest() override { ResetGameStatics(); }

    // Kept out of the constructor so that a test can first change the record. The manager goes
    // first, because its Init works out the requirement the bar is measured against.
    void Start() {
        manager->Init(player);
        ui->Init(player);
    }
    // Frames of 1/60 s.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.Step(1.0f / 60);
    }
    float BarY() const { return barRect->anchoredPosition().y; }

    World world;
    PlayerData player;
    PlayerLevelManager* manager = nullptr;
    PlayerLevelUI* ui = nullptr;
    BonusOffers* offers = nullptr;
    RectTransform* barRect = nullptr;
    Button* levelUpButton = nullptr;
};

TEST_F(PlayerLevelUITest, TheBarFollowsTheExperienceTenTimesASecondOfRealTime) {
    player.level = 3;
    Start();
    EXPECT_EQ(ui->levelTxt->text, "3");
    manager->AddXP(player.requiredXP / 4);
    // Seven frames are about 0.117 s, just past one check; six would land on 0.1 s itself, where
    // rounding could decide whether the check has run.
    Frames(7);
    EXPECT_FLOAT_EQ(ui->levelSlider->value(), 0.25f);

    world.time.timeScale = 0;  // a paused game still shows the bar moving
    manager->AddXP(player.requiredXP / 4);
    Frames(7);
    EXPECT_FLOAT_EQ(ui->levelSlider->value(), 0.5f);
}

TEST_F(PlayerLevelUITest, AFullBarShowsTheButtonSlidesDownAndStopsUpdating) {
    Start();
    manager->AddXP(196);
    Frames(7);
    EXPECT_TRUE(ui->IsXpMaxed());
    EXPECT_TRUE(ui->levelUpButton->activeSelf());
    // 196 over a requirement of 195.99998 is a little more than 1, yet the bar must read exactly
    // 1.
    EXPECT_EQ(ui->levelSlider->value(), 1.0f);
    // About 1.17 s, enough for the slide to reach its end.
    Frames(70);
    EXPECT_FLOAT_EQ(BarY(), -100.0f);

    // If the record were still being read, this would drop the bar to about 0.05.
    player.currentXP = 10;  // not shown while full
    Frames(30);
    EXPECT_EQ(ui->levelSlider->value(), 1.0f);
    EXPECT_EQ(player.level, 1);  // and no level-up without the press
    EXPECT_TRUE(ui->levelUpButton->activeSelf());
}

TEST_F(PlayerLevelUITest, ThePressLevelsUpOffersTheBonusAndSlidesTheEmptyBarBack) {
    Start();
    manager->AddXP(500);
    // Covers both the check that finds the bar full and the whole slide, so the press comes with
    // the bar at rest at the bottom.
    Frames(80);
    LogCapture log;
    ASSERT_TRUE(levelUpButton->Press());

    EXPECT_TRUE(log.Contains("OnClickLevelUp"));
    EXPECT_EQ(player.level, 2);
    EXPECT_EQ(ui->levelTxt->text, "2");
    // Comparing the whole list proves that exactly one offer was made, and of this type.
    EXPECT_EQ(offers->heard, std::vector<BonusMoneyType>{BonusMoneyType::LevelUp});
    EXPECT_FALSE(ui->levelUpButton->activeSelf());
    EXPECT_FALSE(ui->IsXpMaxed());
    Frames(70);
    EXPECT_FLOAT_EQ(BarY(), 10.0f);
    EXPECT_EQ(ui->levelSlider->value(), 0.0f);
}

// From the debug options, for instance: the label follows, the interface keeps its full state.
TEST_F(PlayerLevelUITest, ALevelUpWithoutTheButtonLeavesTheInterfaceFull) {
    Start();
    manager->AddXP(500);
    Frames(7);
    // The event reaches the manager without passing through OnClickLevelUp, so nothing clears the
    // interface's own full state: the bar stays at 1 although the record now holds 0.
    EventManager::LevelUpButtonClicked();
    EXPECT_EQ(ui->levelTxt->text, "2");
    EXPECT_EQ(player.currentXP, 0.0);
    Frames(30);
    EXPECT_TRUE(ui->IsXpMaxed());
    EXPECT_TRUE(ui->levelUpButton->activeSelf());
    EXPECT_EQ(ui->levelSlider->value(), 1.0f);
}

// The two judge a full bar differently: the interface compares the stored 1000 with the
// requirement at its first check, while the manager waits for a credit.
TEST_F(PlayerLevelUITest, AStoredFullBarShowsTheButtonAtTheFirstCheck) {
    player.currentXP = 1000;
    Start();
    EXPECT_FALSE(ui->levelUpButton->activeSelf());
    Frames(7);
    EXPECT_TRUE(ui->levelUpButton->activeSelf());
    EXPECT_FALSE(manager->IsXpMaxed());  // the manager still takes one credit
}

TEST_F(PlayerLevelUITest, AHiddenLabelHearsNoLevelUp) {
    Start();
    ui->gameObject().SetActive(false);
    // The manager sits on another object and still raises the level to 2, but the hidden label
    // misses it. Showing the panel again is not what this test relies on to refresh it: the next
    // level-up writes 3, the level in the record, and not the old text plus one.
    manager->LevelUp();
    EXPECT_EQ(ui->levelTxt->text, "1");
    ui->gameObject().SetActive(true);
    manager->LevelUp();
    EXPECT_EQ(ui->levelTxt->text, "3");
    // and the bar picks up again once shown
    manager->AddXP(player.requiredXP / 2);
    Frames(7);
    EXPECT_FLOAT_EQ(ui->levelSlider->value(), 0.5f);
}

TEST_F(PlayerLevelUITest, ADamagedRecordGivesABarBetweenEmptyAndFull) {
    Start();
    // Set after Start, because the manager's Init would replace the zero with a proper
    // requirement. 5 divided by 0 is infinity in floating point, and the bar must still read 1.
    player.requiredXP = 0;
    player.currentXP = 5;
    Frames(7);
    EXPECT_EQ(ui->levelSlider->value(), 1.0f);
}

}  // namespace
}  // namespace tk
