/*
 * Runs the debug panel in a real X window over the real game picture and follows it through
 * opening, layout, folding and closing. Input is pushed into SDL's queue, and Frame drains that
 * queue, draws the game and the panel and returns the pixels. The game is not stepped between the
 * frames, so two pictures differ only by what the panel did. The test therefore compares pixels
 * from before and after opening, and checks them against the layout the panel reports.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/sdl/DebugPanel.h"
#include "app/sdl/Input.h"
#include "app/sdl/OffscreenRenderer.h"
#include "app/sdl/SdlBackend.h"
#include "app/sdl/TtfTextRasterizer.h"
#include "render/FrameComposer.h"
#include "render/ScreenFit.h"
#include "render/X11UnderSanitizer.h"
#include "scenario/GameFixture.h"

namespace tk::testing {
namespace {

// The panel in a real window under X (Xvfb in the test run), opened with F1 as a player would.
class DebugPanelWindowTest : public GameFixture {
  protected:
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    // Together with the two null pointers this tells TearDown how far SetUp came, as a skip or a
    // failure can end it at any step.
    bool videoStarted = false;

    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display (the test run provides Xvfb)";
        if (kX11LeaksHidden) GTEST_SKIP() << "X11 windows are tested in the build without sanitizers";
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        // Set only once the start has succeeded, so a skipped test does not quit a subsystem it
        // never started.
        videoStarted = true;
        window = SDL_CreateWindow("panel", 0, 0, 450, 800, 0);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        game.reset();
        // The renderer belongs to the window, so it goes first.
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    // The renderer's output is measured in pixels and the window in points, and the two can differ
    // on a scaled display. The fit needs both to convert between them.
    ScreenFit Box() const {
        int outW = 0, outH = 0, winW = 0, winH = 0;
        SDL_GetRendererOutputSize(renderer, &outW, &outH);
        SDL_GetWindowSize(window, &winW, &winH);
        return ScreenFit::Fit({outW, outH}, {winW, winH});
    }

    // One frame as the window runs it, less the game's step, so that only the panel changes the
    // picture: events to the panel and the input, then the picture.
    std::vector<uint32_t> Frame(FrameComposer& composer, DebugPanel& panel, Input& input) {
        const ScreenFit box = Box();
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            // The panel sees the event first, so its claims on pointer and keys, passed to the
            // input just below, already take this event into account.
            panel.ProcessEvent(event);
            const InputResult result = input.Handle(event, box, game->canvas(), panel.takesPointer(),
                                                    panel.takesKeys(), panel.visible());
            // Handle only reports the key. Whoever runs the frame has to switch the panel.
            if (result.toggleDebugPanel) panel.Toggle();
        }
        composer.Compose(game->world(), &game->canvas(), box);
        // Added to the same list after the game and before Render, which puts the panel on top.
        panel.Draw(game->world(), composer.list(), box.pixelsPerPoint());
        composer.Render();
        const glm::ivec2 size = box.outputPixels();
        std::vector<uint32_t> pixels(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y));
        // The last argument is the length of a row in bytes, 4 for each pixel: 450 pixels make
        // 1800. The pixels are read before presenting, because the back buffer's contents are not
        // defined afterwards.
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), size.x * 4);
        SDL_RenderPresent(renderer);
        return pixels;
    }

    // SDL_PushEvent gives 1 only if the event was queued; 0 means a filter dropped it.
    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    void PushKey(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = SDL_GetWindowID(window);
        e.key.keysym.sym = key;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        Push(e);
        // The release is queued right behind the press, so the next Frame handles both.
        e.type = SDL_KEYUP;
        Push(e);
    }
};

TEST_F(DebugPanelWindowTest, F1OpensACompactPanelListingTheFiveOptionsUnderTheirCategories) {
    Start();
    SdlBackend backend(renderer);
    TtfTextRasterizer text;
    FrameComposer composer(backend, text);
    DebugPanel panel(window, backend, {});
    Input input;
    Run(1);  // past the first map switch, so the options act on map 0

    // The reference picture, taken while the panel is still hidden.
    const std::vector<uint32_t> before = Frame(composer, panel, input);
    EXPECT_FALSE(panel.visible());
    PushKey(SDLK_F1);
    Frame(composer, panel, input);
    ASSERT_TRUE(panel.visible());
    Frame(composer, panel, input);  // the first frame lays the window out
    const std::vector<uint32_t> after = Frame(composer, panel, input);

    const DebugPanelLayout& layout = panel.layout();
    ASSERT_TRUE(layout.drawn);
    EXPECT_FALSE(layout.collapsed);
    std::vector<std::string> lines;
    // Headers get a "# " in front, so one flat list checks the order as well as which category
    // each option stands under.
    for (const DebugPanelLayout::Line& line : layout.lines)
        lines.push_back((line.header ? "# " : "") + line.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"# Level", "Level", "# Money", "AddMoney", "# Scene",
                                               "MaximizeMapUpgrades", "# Game",
                                               "ResetGameData_REQUIRES_RESTART", "# Ads", "NoAds"}));

    // A corner, at most a third of the screen, every line inside it without scrolling.
    EXPECT_LE(layout.x, 10.0f);
    EXPECT_LE(layout.y, 10.0f);
    // The half point is room for rounding: a display 800 high allows 267.2.
    EXPECT_LE(layout.height, layout.displayHeight / 3.0f + 0.5f);
    EXPECT_LE(layout.width * layout.height, layout.displayWidth * layout.displayHeight / 3.0f);
    for (const DebugPanelLayout::Line& line : layout.lines) {
        EXPECT_GE(line.y, layout.y) << line.text;
        EXPECT_LE(line.y + line.height, layout.y + layout.height + 0.5f) << line.text;
        EXPECT_LE(line.x + line.width, layout.x + layout.width + 0.5f) << line.text;
    }

    // What the player sees: the panel's pixels changed, the plaza beside and below it did not.
    const ScreenFit box = Box();
    const int width = box.outputPixels().x;
    const float ppp = box.pixelsPerPoint();
    // Gives the share of pixels in the rectangle that differ between the two pictures: 600 changed
    // out of 1000 gives 0.6. An empty rectangle counts as unchanged instead of dividing by zero.
    auto changedIn = [&](int x0, int y0, int x1, int y1) {
        int changed = 0, total = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++total)
                changed += before[static_cast<std::size_t>(y * width + x)] !=
                           after[static_cast<std::size_t>(y * width + x)];
        return total ? static_cast<double>(changed) / total : 0.0;
    };
    // The layout is in points and the picture in pixels, so its edges are scaled before they are
    // used as pixel positions.
    const int px1 = static_cast<int>((layout.x + layout.width) * ppp);
    const int py1 = static_cast<int>((layout.y + layout.height) * ppp);
    EXPECT_GT(changedIn(static_cast<int>(layout.x * ppp), static_cast<int>(layout.y * ppp), px1, py1), 0.5);
    const int height = box.outputPixels().y;
    // Starts two pixels past the edge, because the panel's border may fall between pixels.
    EXPECT_EQ(changedIn(px1 + 2, 0, width, height), 0.0) << "beside the panel";
    EXPECT_EQ(changedIn(0, py1 + 2, width, height), 0.0) << "below the panel";

    if (const char* out = std::getenv("TK_RENDER_OUT")) {
        // The surface borrows the pixels of `after` without copying them, so that vector has to
        // outlive it. Freeing the surface leaves them alone.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<uint32_t*>(after.data()), width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888);
        std::string error;
        WritePng(surface, std::string(out) + "/debug-panel.png", &error);
        SDL_FreeSurface(surface);
    }

    // A click on the arrow in its title bar folds it up to that bar; another opens it again.
    const float arrowX = layout.x + 10, arrowY = layout.y + 9;
    // Move, press and release each get a frame of their own, so the panel sees the pointer arrive
    // before the button changes. The arrow's position was copied before the first click, so both
    // clicks land on the same spot even though the panel's size changes in between.
    auto clickArrow = [&] {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SDL_GetWindowID(window);
        e.motion.x = static_cast<int>(arrowX);
        e.motion.y = static_cast<int>(arrowY);
        // The pointer itself too: a focused window reads it back from X, over the motion event.
        SDL_WarpMouseInWindow(window, e.motion.x, e.motion.y);
        Push(e);
        Frame(composer, panel, input);
        SDL_Event b{};
        b.type = SDL_MOUSEBUTTONDOWN;
        b.button.windowID = SDL_GetWindowID(window);
        b.button.button = SDL_BUTTON_LEFT;
        b.button.state = SDL_PRESSED;
        b.button.x = e.motion.x;
        b.button.y = e.motion.y;
        Push(b);
        Frame(composer, panel, input);
        b.type = SDL_MOUSEBUTTONUP;
        b.button.state = SDL_RELEASED;
        Push(b);
        Frame(composer, panel, input);
        // One more frame, so that the layout read afterwards is that of the folded or reopened
        // panel.
        Frame(composer, panel, input);
    };
    const double moneyBefore = Map(0).money;
    clickArrow();
    EXPECT_TRUE(panel.layout().collapsed);
    // Little more than the title bar may be left.
    EXPECT_LT(panel.layout().height, 40.0f);
    EXPECT_EQ(Map(0).money, moneyBefore) << "the click went to the panel, not to the game";
    clickArrow();
    EXPECT_FALSE(panel.layout().collapsed);

    // Escape closes it again.
    PushKey(SDLK_ESCAPE);
    // Drains the queue itself, because Frame acts only on the toggle and would drop the request to
    // close. The two false arguments say that the panel claims neither pointer nor keys, so Escape
    // reaches the input.
    const InputResult closed = [&] {
        SDL_Event e;
        InputResult r;
        while (SDL_PollEvent(&e)) {
            const InputResult one = input.Handle(e, box, game->canvas(), false, false, panel.visible());
            // Collected over all events, since the key's release follows its press and would
            // otherwise overwrite the answer.
            r.closeDebugPanel = r.closeDebugPanel || one.closeDebugPanel;
        }
        return r;
    }();
    // This is only the request: the panel itself is not closed here.
    EXPECT_TRUE(closed.closeDebugPanel);
}

}  // namespace
}  // namespace tk::testing
