/*
 * Plays a busy five-lane map for 40 seconds and, after each frame, compares the screen rectangles
 * of each lane's income label and toll bar. The label's rectangle is stretched by its rise first,
 * so one test covers its whole flight. Frames where either is hidden or the label is empty are
 * skipped, and a counter shows that enough remained.
 */
#include "scenario/GameFixture.h"

#include <string>

#include "engine/ui/RectTransform.h"

namespace tk::testing {
namespace {

using ReadabilityScenarioTest = GameFixture;

// How far a "+" label floats up from where it is placed (the renderer's rise clip).
constexpr float kRiseHeight = 60.0f;

// x and y are the corner, z and w the size. The comparisons are strict, so boxes that only touch,
// such as 0..10 and 10..20, do not overlap.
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
            if (!label.activeInHierarchy() || !bar.activeInHierarchy() ||
                label.GetComponent<Text>()->text.empty())
                continue;
            ++seen;
            glm::vec4 l = label.GetComponent<RectTransform>()->ScreenRect();
            l.w += kRiseHeight;  // the whole way it floats up
            const glm::vec4 b = bar.GetComponent<RectTransform>()->ScreenRect();
            ASSERT_FALSE(Overlap(l, b)) << name << " at frame " << frame << ": label " << l.y << ".."
                                        << l.y + l.w << ", bar " << b.y << ".." << b.y + b.w;
        }
    }
    // Without this the test would pass even if no pair had ever been compared.
    EXPECT_GT(seen, 100) << "labels and bars were shown together often enough to tell";
}

}  // namespace
}  // namespace tk::testing
