#include "scenario/GameFixture.h"

#include <array>

#include "engine/ui/Animator.h"

namespace tk::testing {
namespace {

// A player who taps along and buys whatever the panel offers: after a long session every open
// lane still earns, the levels climb and the saved game reads back what was played.
class LongPlayScenarioTest : public GameFixture {
  protected:
    static constexpr std::array<const char*, 5> kButtons{"moneyUpgradeButton", "gateUpgradeButton",
                                                         "laneUpgradeButton", "carUpgradeButton",
                                                         "carSpawnUpgradeButton"};

    int Payments(int lane) {
        return Ui("Map 0 Lane " + std::to_string(lane) + " Income/Label")
            .GetComponent<Animator>()
            ->triggerCount();
    }

    void PlayFor(int seconds) {
        for (int second = 0; second < seconds; ++second) {
            Press("clickerButton");
            for (const char* button : kButtons) Press(button);
            if (Shown("levelUpButton")) Press("levelUpButton");
            Run(1.0);
        }
    }
};

TEST_F(LongPlayScenarioTest, TwentyMinutesOfPlayKeepEveryLaneEarning) {
    Start();
    PlayFor(20 * 60);
    const SceneData& map = Map(0);
    EXPECT_GE(map.unlockedLaneCount, 3);
    EXPECT_GT(map.moneyLevel + map.tollSpeedLevel + map.carSpeedLevel, 15);
    EXPECT_GT(Player().level, 3);

    // Every open lane bills cars during the last minute of play: its income label plays each time.
    std::vector<int> paymentsBefore;
    for (int lane = 1; lane <= map.unlockedLaneCount; ++lane) paymentsBefore.push_back(Payments(lane));
    PlayFor(60);
    EXPECT_GE(Map(0).money, 0.0);
    for (int lane = 1; lane <= map.unlockedLaneCount; ++lane)
        EXPECT_GT(Payments(lane), paymentsBefore[static_cast<std::size_t>(lane - 1)])
            << "lane " << lane << " stopped";

    const int32_t lanesPlayed = map.unlockedLaneCount;
    game->Pause(true);
    Start();  // the next start reads back what was played (and drops the records above)
    EXPECT_EQ(Map(0).unlockedLaneCount, lanesPlayed);
    EXPECT_GT(Player().level, 3);
}

}  // namespace
}  // namespace tk::testing
