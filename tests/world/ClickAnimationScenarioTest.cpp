/*
 * Checks what a tap on the clicker button lights up: the glow of the cars on the road and the
 * sparks at the gate of an open lane. Both last one second from the latest tap, so each new tap
 * extends them. The tests tap, let time pass and read the state of the renderers and particle
 * systems.
 */
#include "scenario/GameFixture.h"

#include "core/Scene_Manager.h"
#include "engine/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "traffic/Car.h"
#include "traffic/LaneManager.h"
#include "world/ClickAnimation_Car.h"
#include "world/ClickAnimation_Gate.h"

namespace tk::testing {
namespace {

class ClickAnimationScenarioTest : public GameFixture {
  protected:
    ParticleSystem& Sparks(int lane) {
        GameObject& toll = *game->gameManager()
                                .sceneList[0]
                                ->laneManagerList[static_cast<std::size_t>(lane)]
                                ->gameObject()
                                .FindChild("Toll");
        return *toll.FindChild("Click Sparks")->GetComponent<ParticleSystem>();
    }
    // Every lane car on the road and whether its glow is lit.
    std::vector<SpriteRenderer*> Glows() {
        // Gathered anew at each call, because cars enter and leave the road as time passes; parked
        // ones are left out.
        std::vector<SpriteRenderer*> out;
        for (const auto& o : game->world().objects())
            if (o->activeInHierarchy() && o->GetComponent<Car>())
                if (auto* anim = o->GetComponent<ClickAnimation_Car>()) out.push_back(anim->spriteRenderer);
        return out;
    }
    bool AllLit() {
        auto glows = Glows();
        // An empty road counts as not lit here, while NoneLit is true for one. That is why the
        // first test asserts that there are cars before it relies on NoneLit.
        return !glows.empty() &&
               std::all_of(glows.begin(), glows.end(), [](SpriteRenderer* s) { return s->enabled(); });
    }
    bool NoneLit() {
        auto glows = Glows();
        return std::none_of(glows.begin(), glows.end(), [](SpriteRenderer* s) { return s->enabled(); });
    }
};

TEST_F(ClickAnimationScenarioTest, TapsHalfASecondApartKeepTheEffectOnUntilASecondAfterTheLast) {
    Start();
    Run(20);  // cars on the road
    ASSERT_FALSE(Glows().empty());
    EXPECT_TRUE(NoneLit());
    EXPECT_FALSE(Sparks(0).isPlaying());
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(Press("clickerButton"));
        EXPECT_TRUE(AllLit()) << "tap " << i;
        EXPECT_TRUE(Sparks(0).isPlaying()) << "tap " << i;
        const std::vector<SpriteRenderer*> tapped = Glows();
        Run(0.5);
        // Cars that came onto the road meanwhile heard no tap; those that did stay lit.
        for (SpriteRenderer* glow : tapped) {
            // A car parked during the half second is no longer on the road and is not held to the
            // rule.
            if (glow->gameObject().activeInHierarchy()) {
                EXPECT_TRUE(glow->enabled()) << "no gap after tap " << i;
            }
        }
        EXPECT_TRUE(Sparks(0).isPlaying());
    }
    EXPECT_GT(Sparks(0).aliveCount(), 0);
    EXPECT_FALSE(Sparks(1).isPlaying()) << "a locked lane's gate stays dark";
    EXPECT_EQ(Sparks(1).aliveCount(), 0);
    // The loop already ran 0.5 s after its last tap, so this makes 0.95 s, and the 0.1 s below
    // makes 1.05 s, past the limit.
    Run(0.45);  // 0.95 s after the last tap
    EXPECT_TRUE(Sparks(0).isPlaying());
    Run(0.1);
    EXPECT_TRUE(NoneLit());
    EXPECT_FALSE(Sparks(0).isPlaying());
    Run(1.0);
    // Stopping the system only ends new sparks; those already flying get this further second to
    // fade.
    EXPECT_EQ(Sparks(0).aliveCount(), 0) << "the sparks in flight die out";
}

TEST_F(ClickAnimationScenarioTest, ACarTakenFromThePoolLongAfterTheLastTapSwitchesOffAtOnce) {
    Start();
    Run(5);
    Press("clickerButton");
    Run(0.1);
    ASSERT_TRUE(AllLit());
    Run(60);  // cars parked and taken again meanwhile
    EXPECT_TRUE(NoneLit());
}

}  // namespace
}  // namespace tk::testing
