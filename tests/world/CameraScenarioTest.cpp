/*
 * Drives the whole game through its fixture and checks which of two camera framings, toll or city,
 * is in force and how wide it is. Each test stores a scene's JSON under "scene_" plus the map
 * number before Start(), then switches maps or presses buttons and reads back the orthographic
 * size, the button's label and the camera state. The order matters: the stored lane count has to
 * be there before the game starts for the first framing to depend on it.
 */
#include "scenario/GameFixture.h"

#include "engine/Camera.h"
#include "engine/World.h"
#include "world/CameraController.h"

namespace tk::testing {
namespace {

class CameraScenarioTest : public GameFixture {
  protected:
    float Size() { return game->world().mainCamera->orthographicSize; }
    // Names the view the button would switch to, not the current one: in CamState::City it reads
    // "TOLL CAM".
    std::string Label() { return TextOf("CamText"); }
    CamState State() { return game->gameManager().cameraController->CurrentCamState(); }
    void ShowMap(int map) { game->gameManager().SwitchScene(map); }
};

TEST_F(CameraScenarioTest, TheFramingFollowsTheLaneCountAtStartAndAtEveryMapSwitch) {
    struct Case {
        int map;
        int lanes;
        float size;
        const char* label;
    };
    const Case cases[] = {
        {0, 1, 70, "CITY CAM"},
        {0, 2, 70, "CITY CAM"},
        {0, 3, 130, "TOLL CAM"},
        {1, 2, 70, "CITY CAM"},
        {2, 2, 80, "CITY CAM"},
        {2, 4, 140, "TOLL CAM"},
        // The city view widens where its size cannot hold every open lane beside the harbour.
        {1, 8, 134.3333f, "TOLL CAM"},
        {2, 12, 155.8667f, "TOLL CAM"},
    };
    for (const Case& c : cases) {
        store.SetString("scene_" + std::to_string(c.map),
                        "{\"unlockedLaneCount\":" + std::to_string(c.lanes) + "}");
        Start();
        // Map 0 is checked as Start() leaves it; the other maps go through a switch, so both paths
        // are covered.
        if (c.map != 0) ShowMap(c.map);
        EXPECT_NEAR(Size(), c.size, 1e-3f) << "map " << c.map << ", " << c.lanes << " lanes";
        EXPECT_EQ(Label(), c.label) << "map " << c.map << ", " << c.lanes << " lanes";
        // Clears the saved lanes so that no case inherits another's scene.
        store.DeleteAll();
    }
}

TEST_F(CameraScenarioTest, TheButtonTogglesAndAMapSwitchChoosesAnew) {
    store.SetString("scene_2", "{\"unlockedLaneCount\":4}");
    Start();
    ShowMap(2);
    EXPECT_FLOAT_EQ(Size(), 140);
    ASSERT_TRUE(Press("cameraButton"));
    EXPECT_FLOAT_EQ(Size(), 80);
    EXPECT_EQ(Label(), "CITY CAM");
    ASSERT_TRUE(Press("cameraButton"));
    EXPECT_FLOAT_EQ(Size(), 140);
    // Leaves the city view (140) for the toll view (80), so the switch below has a choice to undo.
    Press("cameraButton");
    ShowMap(2);  // the framing chosen with the button does not survive a switch
    EXPECT_FLOAT_EQ(Size(), 140);
    EXPECT_EQ(Label(), "TOLL CAM");
    ShowMap(0);
    EXPECT_FLOAT_EQ(Size(), 70);
    EXPECT_EQ(State(), CamState::Toll);
}

TEST_F(CameraScenarioTest, ACityPurchaseOnThePlazaPullsBackToTheCity) {
    // One lane starts the game in the toll view, so the first purchase has a framing to change.
    store.SetString("scene_0", "{\"money\":1e9,\"unlockedLaneCount\":1}");
    Start();
    Run(1.1);
    ASSERT_TRUE(Press("cityPanelButton"));
    ASSERT_TRUE(Press("cityGrowth"));
    EXPECT_EQ(State(), CamState::City);
    EXPECT_FLOAT_EQ(Size(), 130);
    EXPECT_EQ(Label(), "TOLL CAM");
    Run(1.1);
    ASSERT_TRUE(Press("cityGrowth"));  // in the city view it changes nothing
    EXPECT_FLOAT_EQ(Size(), 130);
    // Back to the toll view, so that the building purchase must pull back by itself.
    Press("cameraButton");
    Run(1.1);
    ASSERT_TRUE(Press("cityBuildings"));
    EXPECT_FLOAT_EQ(Size(), 130);
    // Buying the third lane does not change the framing by itself.
    Press("cameraButton");
    // With two lanes open the next purchase is the third, the count that would choose the city
    // view at a start.
    Map(0).unlockedLaneCount = 2;
    Run(1.1);
    ASSERT_TRUE(Press("laneUpgradeButton"));
    EXPECT_EQ(Map(0).unlockedLaneCount, 3);
    EXPECT_EQ(State(), CamState::Toll);
}

TEST_F(CameraScenarioTest, TheCityViewStandsOffTowardTheCity) {
    store.SetString("scene_0", "{\"unlockedLaneCount\":3}");
    Start();
    Camera& camera = *game->world().mainCamera;
    const glm::vec3 quay = camera.WorldToScreenPoint({0, 0, 88});
    // Lanes lie 6.4 apart toward negative z, so the third is at -12.8 and the middle one at -6.4.
    const glm::vec3 lastLane = camera.WorldToScreenPoint({0, 0, -2 * 6.4f});
    EXPECT_GT(quay.x, 0);
    EXPECT_LT(lastLane.x, Camera::kScreenWidth);
    Press("cameraButton");
    const glm::vec3 plaza = camera.WorldToScreenPoint({0, 0, -6.4f});
    EXPECT_NEAR(plaza.x, Camera::kScreenWidth * 0.5f, 1.0f)
        << "the toll view keeps the middle lane in the middle";
}

}  // namespace
}  // namespace tk::testing
