/*
 * Checks how the pace, money and experience multipliers follow from taps, boosters and build
 * settings. A tap on BonusMultipliers doubles the pace for about a second of game time, run by a
 * routine that advances with the world's frames, and is announced on the event bus, where Taps
 * counts it. The results are static values, so the fixture resets them around each test, and a
 * test calls Create only after preparing what the component reads at its start.
 */
#include <gtest/gtest.h>

#include <limits>

#include "content/GameStatics.h"
#include "core/EventManager.h"
#include "economy/BonusMultipliers.h"
#include "engine/World.h"
#include "platform/Log.h"
#include "platform/Settings.h"

namespace tk {
namespace {

class Taps : public Component {
  public:
    int count = 0;
    // Taps sits on the same object as the multipliers, so hiding that object stops the counting
    // too.
    void OnEnable() override { subscription_ = EventManager::clickClickerButton.Connect<&Taps::Heard>(this); }
    void OnDisable() override { subscription_.Reset(); }
    void Heard() { ++count; }

  private:
    Subscription subscription_;
};

class BonusMultipliersTest : public ::testing::Test {
  protected:
    BonusMultipliersTest() { ResetGameStatics(); }
    // Runs before world is destroyed, since members go after the destructor's body. Subscriptions
    // of components alive at that point outlast the reset of the bus and must then end without
    // harm.
    ~BonusMultipliersTest() override { ResetGameStatics(); }

    void Create() {
        GameObject* o = world.CreateObject("Boosters");
        multipliers = o->AddComponent<BonusMultipliers>();
        taps = o->AddComponent<Taps>();
    }
    // Frames of 1/60 s.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.Step(1.0f / 60);
    }

    World world;
    BonusMultipliers* multipliers = nullptr;
    Taps* taps = nullptr;
};

TEST_F(BonusMultipliersTest, AtTheStartEveryFinalIsOne) {
    Create();
    EXPECT_EQ(BonusMultipliers::finalMultiplier, 1.0f);
    EXPECT_EQ(BonusMultipliers::finalMoneyMultiplier, 1.0f);
    EXPECT_EQ(BonusMultipliers::finalExpMultiplier, 1.0f);
    EXPECT_FALSE(multipliers->ClickMultActive());
    EXPECT_EQ(multipliers->ClickMultTimer(), 1.0f);
}

TEST_F(BonusMultipliersTest, OneTapDoublesThePaceForAboutOneSecond) {
    Create();
    Frames(1);
    multipliers->OnClick();
    EXPECT_EQ(BonusMultipliers::finalMultiplier, 2.0f);
    EXPECT_TRUE(multipliers->ClickMultActive());
    EXPECT_EQ(taps->count, 1);
    // 57 frames are 0.95 s, still doubled; 4 more make 61, about 1.02 s, and the tap is over. The
    // margins leave room for rounding in the summed frame times.
    Frames(57);
    EXPECT_EQ(BonusMultipliers::finalMultiplier, 2.0f);
    Frames(4);
    EXPECT_EQ(BonusMultipliers::finalMultiplier, 1.0f);
    EXPECT_FALSE(multipliers->ClickMultActive());
    EXPECT_EQ(multipliers->ClickMultiplier(), 1.0f);
    EXPECT_EQ(taps->count, 1);
}

TEST_F(BonusMultipliersTest, TappingEveryHalfSecondKeepsThePaceDoubledWithOneRoutine) {
    Create();
    Frames(1);
    const std::size_t routinesBefore = world.routines().Count();
    for (int tap = 0; tap < 6; ++tap) {
        multipliers->OnClick();
        // A tap during a running one must neither leave a second routine behind nor multiply
        // again: the pace stays 2 and does not climb to 4 and 8.
        EXPECT_EQ(world.routines().Count(), routinesBefore + 1);
        for (int f = 0; f < 30; ++f) {
            Frames(1);
            ASSERT_EQ(BonusMultipliers::finalMultiplier, 2.0f) << "tap " << tap << " frame " << f;
        }
    }
    EXPECT_EQ(taps->count, 6);
    // With the 30 frames already run since the last tap this makes 70, about 1.17 s.
    Frames(40);
    EXPECT_EQ(BonusMultipliers::finalMultiplier, 1.0f);
}

TEST_F(BonusMultipliersTest, ATapOnTopOfTheSpeedBoosterGivesFour) {
    Create();
    multipliers->SetRewardedSpeed(2);
    EXPECT_EQ(BonusMultipliers::finalMultiplier, 2.0f);
    Frames(1);
    multipliers->OnClick();
    // The factors multiply, 2 x 2 = 4. Once the tap runs out only its own 2 is taken away, so the
    // pace returns to the booster's 2 and not to 1.
    EXPECT_EQ(BonusMultipliers::finalMultiplier, 4.0f);
    Frames(70);
    EXPECT_EQ(BonusMultipliers::finalMultiplier, 2.0f);
}

TEST_F(BonusMultipliersTest, EachSetterMovesOnlyItsOwnFinal) {
    Create();
    multipliers->SetRewardedMoneyActive(true);
    EXPECT_EQ(BonusMultipliers::finalMoneyMultiplier, 2.0f);
    EXPECT_EQ(BonusMultipliers::finalMultiplier, 1.0f);
    multipliers->SetRewardedMoneyActive(false);
    EXPECT_EQ(BonusMultipliers::finalMoneyMultiplier, 1.0f);

    multipliers->SetGateSpeedActive(true);
    // The gate bonus only sets a flag; none of the three finals takes it in.
    EXPECT_TRUE(BonusMultipliers::isGateBonusActive);
    EXPECT_EQ(BonusMultipliers::finalMultiplier, 1.0f);
    EXPECT_EQ(BonusMultipliers::finalMoneyMultiplier, 1.0f);
    EXPECT_EQ(BonusMultipliers::finalExpMultiplier, 1.0f);

    multipliers->SetRewardedExpMultiplir(2);
    EXPECT_EQ(BonusMultipliers::finalExpMultiplier, 2.0f);
    EXPECT_EQ(BonusMultipliers::finalMultiplier, 1.0f);
}

// The tap second is game time: with the game paused it does not run out.
TEST_F(BonusMultipliersTest, ThePacedSecondIsGameTime) {
    Create();
    Frames(1);
    multipliers->OnClick();
    world.time.timeScale = 0;
    // Two seconds' worth of frames at scale 0 add no game time, so the whole tap second is still
    // left afterwards.
    Frames(120);
    EXPECT_EQ(BonusMultipliers::finalMultiplier, 2.0f);
    world.time.timeScale = 1;
    Frames(61);
    EXPECT_EQ(BonusMultipliers::finalMultiplier, 1.0f);
}

TEST_F(BonusMultipliersTest, HidingDuringATapRestoresThePaceAndLaterTapsWorkAgain) {
    Create();
    Frames(1);
    multipliers->OnClick();
    multipliers->gameObject().SetActive(false);
    // Checked with no frame in between: hiding must take the tap's factor out of the static value
    // at once, not at the next step.
    EXPECT_EQ(BonusMultipliers::finalMultiplier, 1.0f);
    multipliers->gameObject().SetActive(true);
    multipliers->OnClick();
    EXPECT_EQ(BonusMultipliers::finalMultiplier, 2.0f);
}

TEST_F(BonusMultipliersTest, AbsurdBoosterFactorsAreRefused) {
    Create();
    multipliers->SetRewardedSpeed(2);
    // Captured after the valid call, so the three lines counted are one for each refused value:
    // NaN, a negative and an infinity. The earlier factors, 2 and 1, stay.
    LogCapture log;
    multipliers->SetRewardedSpeed(std::numeric_limits<float>::quiet_NaN());
    multipliers->SetRewardedSpeed(-1);
    multipliers->SetRewardedExpMultiplir(std::numeric_limits<float>::infinity());
    EXPECT_EQ(BonusMultipliers::finalMultiplier, 2.0f);
    EXPECT_EQ(BonusMultipliers::finalExpMultiplier, 1.0f);
    EXPECT_EQ(log.Lines().size(), 3u);
}

struct SwitchCase {
    bool noAds;
    bool alwaysX2;
};

class BonusMultipliersSettingsTest : public BonusMultipliersTest,
                                     public ::testing::WithParamInterface<SwitchCase> {};

// The build can switch each one on; nothing switches it off again.
TEST_P(BonusMultipliersSettingsTest, TheSwitchesComeFromTheSettingsAndAreOnlyEverSwitchedOn) {
    Settings settings;
    settings.isNoAdsActive = GetParam().noAds;
    settings.isAlwaysX2 = GetParam().alwaysX2;
    world.SetService<Settings>(&settings);
    // Two of the four cases leave this setting off, and the switch must stay on even then.
    // isAlwaysX2 starts off after the reset and so ends up equal to its setting.
    BonusMultipliers::isNoAdsActive = true;  // already on from earlier in the run
    Create();
    EXPECT_TRUE(BonusMultipliers::isNoAdsActive);
    EXPECT_EQ(BonusMultipliers::isAlwaysX2, GetParam().alwaysX2);
}

INSTANTIATE_TEST_SUITE_P(Switches, BonusMultipliersSettingsTest,
                         ::testing::Values(SwitchCase{false, false}, SwitchCase{true, false},
                                           SwitchCase{false, true}, SwitchCase{true, true}));

// No Settings service is registered here, which must count the same as both settings being off.
TEST_F(BonusMultipliersTest, WithoutSettingsBothSwitchesStayOff) {
    Create();
    EXPECT_FALSE(BonusMultipliers::isNoAdsActive);
    EXPECT_FALSE(BonusMultipliers::isAlwaysX2);
}

}  // namespace
}  // namespace tk
