#include "core/SaveManager.h"
#include "engine/ui/PressTargets.h"
#include "engine/ui/RectTransform.h"
#include "scenario/GameFixture.h"

namespace tk::testing {
namespace {

class PanelsOverButtonsTest : public GameFixture {};

// An open panel lies over the booster button at the left edge: it is drawn over that button and
// takes the presses there, on its buttons or on itself, as a player who sees the panel expects.
TEST_F(PanelsOverButtonsTest, AnOpenPanelTakesThePressesOverTheButtonsItCovers) {
    struct Case {
        const char* opener;
        const char* panel;
    };
    for (const Case& c :
         {Case{"mapSelectionButton", "mapSelectionPanel"}, Case{"cityPanelButton", "CityPanel"}}) {
        SCOPED_TRACE(c.panel);
        store.SetString(SaveManager::kPlayerDataKey, "{\"level\":15}");
        Start();
        Run(0.5);
        GameObject& covered = Ui("doubleMoneyButton");
        ASSERT_TRUE(covered.activeInHierarchy());
        const glm::vec4 r = covered.GetComponent<RectTransform>()->ScreenRect();
        const glm::vec2 centre(r.x + r.z * 0.5f, r.y + r.w * 0.5f);
        EXPECT_EQ(FindPressTarget(game->canvas(), centre), &covered) << "before the panel opens";

        ASSERT_TRUE(Press(c.opener));
        GameObject& panel = Ui(c.panel);
        ASSERT_TRUE(panel.GetComponent<RectTransform>()->Contains(centre));
        GameObject* target = FindPressTarget(game->canvas(), centre);
        ASSERT_NE(target, nullptr);
        bool onPanel = false;
        for (const GameObject* o = target; o; o = o->parent()) onPanel |= o == &panel;
        EXPECT_TRUE(onPanel) << "the press lands on " << target->name;
    }
}

}  // namespace
}  // namespace tk::testing
