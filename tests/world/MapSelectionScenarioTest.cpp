/*
 * Plays the map selection panel through its buttons and checks which maps are locked, which card
 * is framed, when the warning icon appears and which map is shown. Each test seeds the store first
 * and then starts the game at a chosen level, so the saved state is in place before the game comes
 * up. Picks and level-ups then go through button presses, and the results are read back from the
 * UI, the game manager and the store. Only the test of invalid map numbers calls the scene switch
 * directly.
 */
#include "scenario/GameFixture.h"

#include "core/SaveManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "platform/Log.h"
#include "world/SceneButtonsManager.h"

namespace tk::testing {
namespace {

class MapSelectionScenarioTest : public GameFixture {
  protected:
    void StartAtLevel(int level) {
        store.SetString(SaveManager::kPlayerDataKey, "{\"level\":" + std::to_string(level) + "}");
        Start();
    }
    // Fills the bar and presses the level-up button, as a player does.
    void LevelUp() {
        // Gives exactly the XP required, then lets the game run briefly before the press.
        Player().currentXP = Player().requiredXP;
        Run(0.2);
        // A fatal assertion in a helper ends only the helper, so the calling test carries on after
        // a failed press.
        ASSERT_TRUE(Press("levelUpButton"));
    }
    bool Locked(int map) { return Shown("sceneButton" + std::to_string(map) + "/LockImage"); }
    SceneButtonsManager& Panel() { return *Ui("mapSelectionPanel").GetComponent<SceneButtonsManager>(); }
};

TEST_F(MapSelectionScenarioTest, MapOneOpensAtLevelFifteenWithTheWarningIcon) {
    // One level short, so the lock is seen both closed and opening during play: 14 plus one
    // level-up gives 15.
    StartAtLevel(14);
    EXPECT_FALSE(Shown("mapSelectionPanel"));
    ASSERT_TRUE(Press("mapSelectionButton"));
    EXPECT_TRUE(Shown("mapSelectionPanel"));
    EXPECT_FALSE(Locked(0));
    EXPECT_TRUE(Shown("sceneButton0/SelectedFrame"));
    EXPECT_TRUE(Locked(1));
    EXPECT_FALSE(Usable("sceneButton1"));
    EXPECT_FALSE(Press("sceneButton1"));
    EXPECT_FALSE(Shown("mapWarningIcon"));

    LevelUp();
    EXPECT_EQ(Player().level, 15);
    EXPECT_FALSE(Locked(1));
    EXPECT_TRUE(Usable("sceneButton1"));
    EXPECT_FALSE(Shown("sceneButton1/SelectedFrame"));
    EXPECT_TRUE(Locked(2));
    EXPECT_TRUE(Shown("mapWarningIcon"));
}

// Every card shows its city's skyline, and a locked card's lock and level stand beside its name
// and place, never over them.
TEST_F(MapSelectionScenarioTest, EachCardShowsASkylineAndALockedCardKeepsItsNameClear) {
    StartAtLevel(1);
    ASSERT_TRUE(Press("mapSelectionButton"));
    const auto rectOf = [](const GameObject* o) { return o->GetComponent<RectTransform>()->ScreenRect(); };
    // Rectangles are x, y, width, height. The strict comparisons let edges touch: a span from 0 to
    // 10 does not overlap one starting at 10.
    const auto overlap = [](const glm::vec4& a, const glm::vec4& b) {
        return a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w;
    };
    for (int map = 0; map < 3; ++map) {
        const std::string card = "sceneButton" + std::to_string(map);
        const GameObject* icon = Ui(card).FindChild("Icon");
        ASSERT_NE(icon, nullptr) << card;
        EXPECT_EQ(icon->GetComponent<Image>()->icon, "city") << card;
        // Map 0 is open at level 1, so it has no lock to compare with the labels.
        if (map == 0) continue;
        ASSERT_TRUE(Locked(map)) << card;
        GameObject& lock = Ui(card + "/LockImage");
        for (const char* over : {"Icon", "Level"})
            for (const char* under : {"Title", "Place"}) {
                const GameObject* top = lock.FindChild(over);
                const GameObject* label = Ui(card).FindChild(under);
                // Both lookups must succeed before rectOf dereferences them.
                ASSERT_TRUE(top && label) << card << " " << over << " " << under;
                EXPECT_FALSE(overlap(rectOf(top), rectOf(label)))
                    << card << ": the lock's " << over << " covers the " << under;
            }
    }
}

TEST_F(MapSelectionScenarioTest, PickingMapOneShowsItWithItsOfflinePopUpAndRemembersIt) {
    store.SetString("scene_1", "{\"money\":5,\"isUnlocked\":true,\"lastOnline\":\"05/01/2026 10:00:00\"}");
    StartAtLevel(15);
    Run(0.5);
    EXPECT_TRUE(Shown("mapWarningIcon"));
    // Map 1 has time away in its save, but its pop-up must wait until that map is shown.
    EXPECT_FALSE(Shown("popUp"));
    ASSERT_TRUE(Press("mapSelectionButton"));
    ASSERT_TRUE(Press("sceneButton1"));
    EXPECT_EQ(game->gameManager().ShownScene(), 1);
    EXPECT_EQ(store.GetInt("mapSeen1"), 1);
    EXPECT_FALSE(Shown("mapWarningIcon"));
    EXPECT_FALSE(Shown("mapSelectionPanel"));
    Run(0.5);
    EXPECT_TRUE(Shown("popUp")) << "two hours away are offered on the first showing";

    // Seen stays seen: the next start shows no icon.
    game->Quit();
    // The store outlives the quit, so mapSeen1 is still set for this start.
    Start();
    EXPECT_FALSE(Shown("mapWarningIcon"));
    Press("mapSelectionButton");
    EXPECT_TRUE(Shown("sceneButton0/SelectedFrame"));  // a new run starts on map 0
}

TEST_F(MapSelectionScenarioTest, AnyPickHidesTheIconButTheNextLevelUpShowsItAgainForAnUnseenMap) {
    StartAtLevel(30);
    EXPECT_TRUE(Shown("mapWarningIcon"));
    Press("mapSelectionButton");
    ASSERT_TRUE(Press("sceneButton1"));
    EXPECT_FALSE(Shown("mapWarningIcon")) << "hidden although map 2 is still unseen";
    // A pick hides the icon outright; the level-up brings it back because map 2 has no seen mark
    // yet.
    LevelUp();
    EXPECT_TRUE(Shown("mapWarningIcon"));
    // Picking a map closed the panel, so it is reopened before the frames are checked.
    Press("mapSelectionButton");
    EXPECT_TRUE(Shown("sceneButton1/SelectedFrame"));
    EXPECT_FALSE(Shown("sceneButton0/SelectedFrame"));
    ASSERT_TRUE(Press("sceneButton2"));
    EXPECT_EQ(game->gameManager().ShownScene(), 2);
    LevelUp();
    EXPECT_FALSE(Shown("mapWarningIcon")) << "every open map has been seen";
}

TEST_F(MapSelectionScenarioTest, AMapThatDoesNotExistIsRefusedAndTheShownMapStays) {
    StartAtLevel(60);  // a fourth map would be open by level, but there are three
    // Just past the last index, below the first, and far out of range.
    for (const int map : {3, -1, 1000}) {
        // A fresh capture for each number keeps an earlier message from satisfying this check.
        LogCapture log;
        Panel().SwitchScene(map);
        EXPECT_TRUE(log.Contains("there is no map")) << map;
        EXPECT_EQ(game->gameManager().ShownScene(), 0);
        EXPECT_EQ(Panel().SelectedMapIndex(), 0);
        // A refused number must not leave a seen mark behind.
        EXPECT_FALSE(store.HasKey("mapSeen" + std::to_string(map)));
    }
    LogCapture log;
    // Goes past the panel, so the game manager has to refuse the number itself.
    game->gameManager().SwitchScene(7);
    EXPECT_TRUE(log.Contains("there is no map 7"));
    EXPECT_EQ(game->gameManager().ShownScene(), 0);
}

}  // namespace
}  // namespace tk::testing
