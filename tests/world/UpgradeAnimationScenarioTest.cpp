/*
 * Buys upgrades through the panel's buttons and samples the animations they start on the lanes:
 * scale pulses, a spark burst and a scrolling overlay. The checks sit at chosen moments on each
 * animation's timeline, so the lengths of the runs between them matter. Lanes 0 and 1 are unlocked
 * and react; lane 2 is locked and serves as the counterexample.
 */
#include "scenario/GameFixture.h"

#include "core/Scene_Manager.h"
#include "engine/render/ParticleSystem.h"
#include "traffic/LaneManager.h"
#include "world/UpgradeAnimation_Base.h"
#include "world/UpgradeAnimation_Money.h"
#include "world/UpgradeAnimation_Traffic.h"

namespace tk::testing {
namespace {

class UpgradeAnimationScenarioTest : public GameFixture {
  protected:
    void SetUp() override {
        store.SetString("scene_0", "{\"money\":1e12,\"unlockedLaneCount\":2}");
        Start();
        Run(1.1);  // the panel has seen the money
    }
    // The path starts below the lane's "Upgrade Animations" object and must exist, since the found
    // child is dereferenced unchecked.
    GameObject& LanePart(int lane, const std::string& path) {
        GameObject& o =
            game->gameManager().sceneList[0]->laneManagerList[static_cast<std::size_t>(lane)]->gameObject();
        return *o.FindChild("Upgrade Animations/" + path);
    }
    glm::vec3 ScaleOf(int lane, const std::string& path) {
        return LanePart(lane, path).transform.localScale();
    }
    void Buy(const std::string& button) {
        Run(1.05);  // the panel refreshes every second
        ASSERT_TRUE(Press(button)) << button;
    }
};

TEST_F(UpgradeAnimationScenarioTest, TwoQuickPurchasesLeaveThePulsedObjectsAtTheirInitialScale) {
    ASSERT_TRUE(Press("carUpgradeButton"));
    Run(0.1);
    EXPECT_GT(ScaleOf(0, "Speed Arrows").x, 1.0f);
    EXPECT_LE(ScaleOf(0, "Speed Arrows").x, 1.3f + 1e-4f);
    // Lands 0.1 s into the first pulse, while the arrows are still enlarged. A pulse that took the
    // current scale as its base would leave them larger than 1 at the end.
    ASSERT_TRUE(Press("carUpgradeButton"));
    Run(0.05);
    EXPECT_EQ(ScaleOf(2, "Speed Arrows"), glm::vec3(1.0f)) << "a locked lane does not react";
    Run(1.0);
    EXPECT_EQ(ScaleOf(0, "Speed Arrows"), glm::vec3(1.0f));
    EXPECT_EQ(ScaleOf(1, "Speed Arrows"), glm::vec3(1.0f));

    Buy("gateUpgradeButton");
    Run(0.1);
    EXPECT_GT(ScaleOf(0, "Toll Lamp").x, 1.0f);
    ASSERT_TRUE(Press("gateUpgradeButton"));
    Run(1.0);
    EXPECT_EQ(ScaleOf(0, "Toll Lamp"), glm::vec3(1.0f));
    EXPECT_EQ(ScaleOf(0, "Speed Arrows"), glm::vec3(1.0f)) << "a toll purchase leaves the arrows";
}

TEST_F(UpgradeAnimationScenarioTest, ASeriesOfMoneyPurchasesGivesOneBurstThatEndsTwoSecondsAfterTheFirst) {
    ParticleSystem& sparks = *LanePart(0, "Money Burst").GetComponent<ParticleSystem>();
    ASSERT_TRUE(Press("moneyUpgradeButton"));
    EXPECT_TRUE(sparks.isPlaying());
    EXPECT_GT(sparks.aliveCount(), 0);
    Run(1.05);
    ASSERT_TRUE(Press("moneyUpgradeButton"));
    Run(0.5);
    ASSERT_TRUE(Press("moneyUpgradeButton"));
    // Purchases at 0, 1.05 and 1.55 s all fall within the two seconds of the first burst, so it is
    // played once and not restarted.
    EXPECT_EQ(sparks.playCount(), 1);
    Run(0.35);  // 1.9 s after the first
    EXPECT_TRUE(sparks.isPlaying());
    // Now 2.05 s after the first purchase but only 0.5 s after the third, so later purchases have
    // not prolonged the burst.
    Run(0.15);
    EXPECT_FALSE(sparks.isPlaying());
    EXPECT_FALSE(LanePart(2, "Money Burst").GetComponent<ParticleSystem>()->isAlive()) << "a locked lane";
}

TEST_F(UpgradeAnimationScenarioTest, TheTrafficOverlayFadesInScrollsAndFadesOutAndItsScrollNeverResets) {
    auto& overlay = *LanePart(0, "Traffic Overlay/Tint").GetComponent<UpgradeAnimation_Traffic>();
    EXPECT_FLOAT_EQ(overlay.Alpha(), 0.0f);
    ASSERT_TRUE(Press("carSpawnUpgradeButton"));
    Run(0.5);
    EXPECT_NEAR(overlay.Alpha(), 0.5f, 1e-3f);
    EXPECT_TRUE(overlay.IsStarted());
    const float scrolled = overlay.Offset().y;
    EXPECT_LT(scrolled, 0.0f);
    Run(1.05);  // 1.5 s of scrolling, then the fade out
    EXPECT_FALSE(overlay.IsStarted());
    const float stopped = overlay.Offset().y;
    // At 60 frames a second, 1.5 s is 90 frames, which gives an offset of -9; the tolerance allows
    // for two frames more or less.
    EXPECT_NEAR(stopped, -0.1f * 90.0f, 0.25f) << "a tenth of a tile per frame for 1.5 s";
    // About 2.1 s after the purchase the fade out is over, and the offset must still be the one
    // read when scrolling stopped.
    Run(0.55);
    EXPECT_FLOAT_EQ(overlay.Alpha(), 0.0f);
    EXPECT_FLOAT_EQ(overlay.Offset().y, stopped);

    Buy("carSpawnUpgradeButton");
    Run(0.2);
    EXPECT_LT(overlay.Offset().y, stopped) << "the next run goes on from where the last stopped";
    // Only 0.2 s into the second run, an alpha below 0.5 shows that the fade in began again from
    // the bottom, unlike the scroll.
    EXPECT_LT(LanePart(0, "Traffic Overlay/Tint").GetComponent<UpgradeAnimation_Traffic>()->Alpha(), 0.5f);
}

}  // namespace
}  // namespace tk::testing
