/*
 * Checks the debug panel by what it adds to a draw list, with a recording backend in place of a
 * real renderer. The panel takes its window and backend when it is built, but gets the world only
 * with each Draw, so the tests can change the options between two frames and compare the triangle
 * counts. The textures still alive in the backend show when the panel creates and releases its
 * font atlas.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <set>
#include <vector>

#include "app/sdl/DebugPanel.h"
#include "engine/World.h"
#include "platform/DebugOptionSet.h"
#include "render/DrawList.h"
#include "render/RecordingBackend.h"
#include "render/RenderBackend.h"

namespace tk {
namespace {

// Hands out a list that the test fills itself, so the panel can be tried with options the game
// does not have.
class FixedOptions : public DebugOptionSet {
  public:
    std::vector<DebugOption>& Options() override { return options; }
    std::vector<DebugOption> options;
};

// The panel on a window of SDL's dummy driver: no display needed.
class DebugPanelTest : public ::testing::Test {
  protected:
    SDL_Window* window = nullptr;
    RecordingBackend backend;
    World world;
    DrawList list;

    void SetUp() override {
        // SDL reads this hint when the video subsystem starts, so it has to be set first.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("panel", 0, 0, 450, 800, 0);
        ASSERT_NE(window, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        // TearDown also runs after a failed assertion in SetUp, when there may be no window yet.
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    std::size_t TrianglesDrawn(DebugPanel& panel) {
        // Without clearing, the count would include the frames drawn before.
        list.Clear();
        panel.Draw(world, list, 1.0f);
        return list.triangleCount();
    }
};

TEST_F(DebugPanelTest, DrawsOnlyWhileShownWithItsOwnFontTexture) {
    DebugPanel panel(window, backend, {});
    // The texture exists before the first Draw, and being the only one it can be recognised below.
    ASSERT_EQ(backend.live.size(), 1u) << "the font atlas";
    EXPECT_EQ(TrianglesDrawn(panel), 0u);
    panel.Toggle();
    EXPECT_GT(TrianglesDrawn(panel), 0u);
    // One command has to use the atlas and be clipped as well, as text inside a window is.
    bool usesFont = false;
    for (const DrawCommand& c : list.commands())
        usesFont |= c.texture == *backend.live.begin() && c.clip.enabled();
    EXPECT_TRUE(usesFont);
    panel.Close();
    EXPECT_EQ(TrianglesDrawn(panel), 0u);
}

TEST_F(DebugPanelTest, ListsTheOptionsOfTheWorldsOptionSet) {
    DebugPanel panel(window, backend, {});
    panel.Toggle();
    TrianglesDrawn(panel);  // the first frame lays the window out
    // The baseline is the open panel without options, so the later difference comes from the
    // option rows alone.
    const std::size_t empty = TrianglesDrawn(panel);
    FixedOptions options;
    int value = 5;
    bool on = false;
    options.options.push_back({"Money", "Add money", DebugOption::Kind::Operation, {}, {}, {}, {}, [] {}});
    options.options.push_back({"Money",
                               "Level",
                               DebugOption::Kind::Integer,
                               [&] { return value; },
                               [&](int v) { value = v; },
                               {},
                               {},
                               {}});
    options.options.push_back({"Ads",
                               "No ads",
                               DebugOption::Kind::Switch,
                               {},
                               {},
                               [&] { return on; },
                               [&](bool b) { on = b; },
                               {}});
    // An option with nothing set must not crash the panel.
    options.options.push_back({"Ads", "Broken", DebugOption::Kind::Integer, {}, {}, {}, {}, {}});
    // Registered after the panel was built and shown: the panel has to find the options while
    // drawing.
    world.SetService<DebugOptionSet>(&options);
    EXPECT_GT(TrianglesDrawn(panel), empty + 50);
}

TEST_F(DebugPanelTest, TheFontTextureIsReleasedWithThePanel) {
    { DebugPanel panel(window, backend, {}); }
    // The inner braces destroy the panel while the backend lives on to be asked.
    EXPECT_TRUE(backend.live.empty());
}

}  // namespace
}  // namespace tk
