/*
 * Plays the whole game a sixtieth of a second at a time and reads the income labels after each
 * step, as a player would see them. One test compares the screen rectangles of labels and toll
 * bars; the busy-lane tests follow each label's trigger count, clip time and amounts, or its
 * visibility across map switches. The map's record goes into the store before Start, which loads
 * it. Each test also counts the labels it saw, so that a run in which nothing was shown fails
 * instead of passing.
 */
#include "scenario/GameFixture.h"

#include <array>
#include <string>

#include "economy/ProfitUI.h"
#include "engine/ui/Animator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RiseClip.h"

namespace tk::testing {
namespace {

using ReadabilityScenarioTest = GameFixture;

// How far a "+" label floats up from where it is placed.
constexpr float kRiseHeight = RiseClip::kHeight;

// Rectangles are x, y, width, height. The comparisons are strict, so edges that only touch do not
// overlap: a bar at y 10 with height 5 and a label at y 15 give 15 < 15, which is false.
bool Overlap(const glm::vec4& a, const glm::vec4& b) {
    return a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w;
}

TEST_F(ReadabilityScenarioTest, ALanesIncomeLabelNeverCoversItsTollBar) {
    store.SetString("scene_0", "{\"money\":0,\"unlockedLaneCount\":5,\"carSpawnRateLevel\":20}");
    Start();
    int seen = 0;
    for (int frame = 0; frame < 60 * 40; ++frame) {
        Run(1.0 / 60);
        for (int lane = 1; lane <= 5; ++lane) {
            const std::string name = "Map 0 Lane " + std::to_string(lane);
            GameObject& label = Ui(name + " Income/Label");
            GameObject& bar = Ui(name + " Slider");
            // A hidden or empty label covers nothing, and skipping it keeps the count to pairs
            // that were really compared.
            if (!label.activeInHierarchy() || !bar.activeInHierarchy() ||
                label.GetComponent<Text>()->text.empty())
                continue;
            ++seen;
            glm::vec4 l = label.GetComponent<RectTransform>()->ScreenRect();
            // Stretching the height checks the whole path in one comparison, wherever in its rise
            // the label is at this frame.
            l.w += kRiseHeight;  // the whole way it floats up
            const glm::vec4 b = bar.GetComponent<RectTransform>()->ScreenRect();
            ASSERT_FALSE(Overlap(l, b)) << name << " at frame " << frame << ": label " << l.y << ".."
                                        << l.y + l.w << ", bar " << b.y << ".." << b.y + b.w;
        }
    }
    EXPECT_GT(seen, 100) << "labels and bars were shown together often enough to tell";
}

// Six lanes at the levels of a maximised map: each gate bills a car about every second, faster
// than a label rises.
class BusyLanesScenarioTest : public GameFixture {
  protected:
    static constexpr int kLanes = 6;

    void StartBusy() {
        store.SetString("scene_0",
                        "{\"money\":0,\"unlockedLaneCount\":6,\"carSpeedLevel\":80,"
                        "\"carSpawnRateLevel\":80,\"tollSpeedLevel\":80}");
        Start();
    }
    GameObject& Label(int map, int lane) {
        return Ui("Map " + std::to_string(map) + " Lane " + std::to_string(lane) + " Income/Label");
    }
};

// Each rise runs to its end before the lane's next one starts, and what the rises show adds up to
// what the lanes earned: every payment is shown once, none is lost in a restart.
TEST_F(BusyLanesScenarioTest, EachLaneShowsOneWholeRiseAtATimeAndEveryPaymentInIt) {
    StartBusy();
    // What a lane's label looked like after the previous frame. With shown false at first, a
    // lane's first rise passes the check below without a predecessor.
    struct Seen {
        int triggers = 0;
        double amount = 0;
        float clip = -1;
        bool shown = false;
    };
    std::array<Seen, kLanes> last{};
    double shownTotal = 0;
    int rises = 0, merged = 0, waited = 0;
    const double moneyBefore = Map(0).money;
    for (int frame = 0; frame < 60 * 30; ++frame) {
        Run(1.0 / 60);
        for (int lane = 1; lane <= kLanes; ++lane) {
            GameObject& label = Label(0, lane);
            const auto* anim = label.GetComponent<Animator>();
            const auto* profit = label.GetComponent<ProfitUI>();
            Seen& was = last[static_cast<std::size_t>(lane - 1)];
            if (anim->triggerCount() != was.triggers) {
                // A step may start one rise at most; with two, the amount of the first would never
                // be sampled and the total would come out short.
                ASSERT_EQ(anim->triggerCount(), was.triggers + 1) << "lane " << lane << " frame " << frame;
                // The one before was over (or hidden) when this one started.
                ASSERT_TRUE(!was.shown || was.clip > RiseClip::kShownSeconds - 0.05f)
                    << "lane " << lane << " restarted at clip time " << was.clip << ", frame " << frame;
                // A rise's amount is counted only when the next one replaces it, because payments
                // may be added to it until then.
                shownTotal += was.amount;
                ++rises;
            } else if (profit->ShownAmount() != was.amount && was.shown) {
                ++merged;
            }
            // Counts frames, not payments: one payment that waits ten frames adds ten.
            if (profit->WaitingAmount() > 0) ++waited;
            was = {anim->triggerCount(), profit->ShownAmount(), anim->clipTime(), label.activeSelf()};
        }
    }
    // The last rise of each lane has no successor to count it, so it is added here with whatever
    // still waits.
    for (int lane = 1; lane <= kLanes; ++lane)
        shownTotal += last[static_cast<std::size_t>(lane - 1)].amount +
                      Label(0, lane).GetComponent<ProfitUI>()->WaitingAmount();
    const double earned = Map(0).money - moneyBefore;
    // The tolerance is relative, since the same payments summed in a different order round
    // differently.
    EXPECT_NEAR(shownTotal, earned, earned * 1e-12);
    EXPECT_GT(rises, 6 * 10) << "the lanes were busy enough to tell";
    EXPECT_GT(merged, 6 * 10) << "payments came fast enough to be added into a rise";
    EXPECT_GT(waited, 6 * 10) << "and to wait for one";
}

TEST_F(BusyLanesScenarioTest, AMapSwitchLeavesNoLabelOfThePreviousMapOnScreen) {
    StartBusy();
    Run(10);
    int shown = 0;
    for (int lane = 1; lane <= kLanes; ++lane) shown += Label(0, lane).activeInHierarchy() ? 1 : 0;
    ASSERT_GT(shown, 0) << "some labels were rising when the map changed";

    game->gameManager().SwitchScene(1);
    for (int frame = 0; frame < 60 * 3; ++frame) {
        // Looking before stepping makes the first pass check the moment right after the switch.
        for (int lane = 1; lane <= kLanes; ++lane)
            ASSERT_FALSE(Label(0, lane).activeInHierarchy()) << "lane " << lane << ", frame " << frame;
        Run(1.0 / 60);
    }
    game->gameManager().SwitchScene(0);
    Run(5);
    shown = 0;
    for (int lane = 1; lane <= kLanes; ++lane) shown += Label(0, lane).activeInHierarchy() ? 1 : 0;
    EXPECT_GT(shown, 0) << "back on the map, its lanes show their takings again";
}

}  // namespace
}  // namespace tk::testing
