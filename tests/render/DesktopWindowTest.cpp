/*
 * Tests the window loop and the on-screen answer to a press in two ways. The window tests push SDL
 * events from the callback that RunWindow calls after a frame, so the effect of an event pushed in
 * one frame is checked in the next. The button tests open no window: mouse events go straight into
 * Input, Run moves the game's clock on, and an offscreen render is compared pixel by pixel with
 * one taken before the press. The others check the default window size and the smallest text drawn
 * in it.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/sdl/Input.h"
#include "app/sdl/OffscreenRenderer.h"
#include "app/sdl/TtfTextRasterizer.h"
#include "app/sdl/WindowApp.h"
#include "content/Palette.h"
#include "economy/BonusMultipliers.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "render/FrameComposer.h"
#include "render/PixelProbe.h"
#include "render/RecordingBackend.h"
#include "render/ScreenFit.h"
#include "render/X11UnderSanitizer.h"
#include "scenario/GameFixture.h"

// The window as a player on a desktop meets it: another window taking the focus, minimising,
// and the answer a button gives to the finger within the frame.
namespace tk::testing {
namespace {

class DesktopWindowTest : public GameFixture {
  protected:
    std::vector<bool> heard;  // pause notifications, in order

    // A saved scene that a test wants loaded has to be in the store before this call. The store is
    // emptied after Start, so that any key found later was written by what the test did.
    void StartInDummyWindow() {
        // No display needed: SDL's dummy driver with the software renderer.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        // The driver hint has to come first, since SDL reads it when its video part is
        // initialised.
        Start();
        store.DeleteAll();
        game->lifecycle().OnPause([this](bool paused) { heard.push_back(paused); });
    }
    // ASSERT_EQ returns only from this helper: a failed push marks the test failed, but the frames
    // go on.
    static void PushWindowEvent(SDL_WindowEventID what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(what);
        // SDL_PushEvent gives 1 when the event was queued, 0 when a filter dropped it and a
        // negative number on error.
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // Runs the window in frames of 1/60 s, handing each frame's count to `frame` until it says stop.
    int RunFrames(std::function<bool(int64_t)> frame) {
        // The fixed frame length makes game time depend on the frame count alone, so 180 frames
        // are three seconds however fast the machine is.
        WindowOptions options;
        options.vsync = false;
        options.fixedFrameSeconds = kFrame;
        options.seconds = 600;  // a safety net
        options.afterFrame = [frame](Game&, int64_t frames) { return frame(frames); };
        return RunWindow(*game, options);
    }
};

TEST_F(DesktopWindowTest, AnotherWindowTakingTheFocusSavesButTheGameKeepsPlaying) {
    // A busy plaza, run until its queues stand at the gates: money comes every few frames.
    store.SetString("scene_0", "{\"unlockedLaneCount\":6,\"carSpawnRateLevel\":30,\"tollSpeedLevel\":30}");
    StartInDummyWindow();
    Run(20);
    // Emptied again after the 20 seconds of play, so that the key seen at frame 2 can only come
    // from a save made after this point.
    store.DeleteAll();
    double moneyWhenLeft = -1;
    int64_t frameWhenLeft = 0;
    EXPECT_EQ(RunFrames([&](int64_t frames) {
                  // Pushed after frame 1, the event is handled in the course of frame 2, whose
                  // callback looks at the result.
                  if (frames == 1) PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
                  if (frames == 2) {
                      EXPECT_TRUE(store.HasKey("scene_0")) << "the focus loss saved";
                      EXPECT_EQ(Map(0).lastOnline, "0") << "saved as an autosave: the map plays on";
                      moneyWhenLeft = Map(0).money;
                      frameWhenLeft = game->world().time.frameCount;
                  }
                  return frames < 180;  // three seconds of play without the focus
              }),
              0);
    EXPECT_TRUE(heard.empty()) << "no pause";
    // The callback last runs at frame 180 and the count was taken at frame 2: 180 - 2 = 178
    // further frames, each of which must have moved the world on.
    EXPECT_GE(game->world().time.frameCount, frameWhenLeft + 178);
    EXPECT_GT(Map(0).money, moneyWhenLeft) << "the cars kept paying";
}

// The same with a real X server (the tests run under Xvfb): a second window takes the focus.
TEST_F(DesktopWindowTest, UnderXAnotherWindowTakingTheFocusDoesNotStopTheGame) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display (run the tests under xvfb-run)";
    if (kX11LeaksHidden) GTEST_SKIP() << "X11 windows are tested in the build without sanitizers";
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    store.SetString("scene_0", "{\"unlockedLaneCount\":6,\"carSpawnRateLevel\":30,\"tollSpeedLevel\":30}");
    Start();
    Run(20);
    game->gameManager().AutoSave();  // the 30 s count starts afresh: only the focus loss saves below
    // After AutoSave and not before it, because that call writes the very key the loop below waits
    // for.
    store.DeleteAll();
    game->lifecycle().OnPause([this](bool paused) { heard.push_back(paused); });
    SDL_Window* other = nullptr;
    int64_t focusLostAt = -1;
    double moneyWhenLeft = 0;
    const int status = RunFrames([&](int64_t frames) {
        // SDL hands out window ids from 1 upwards and gives null for an id with no window, so the
        // loop tries a range of them and knows the game's window by its title.
        if (frames == 1) {
            // Ours first, so that X has a focus to move away from.
            for (Uint32 id = 1; id < 64; ++id)
                if (SDL_Window* w = SDL_GetWindowFromID(id);
                    w && std::string(SDL_GetWindowTitle(w)) == "Tollkeeper")
                    SDL_SetWindowInputFocus(w);
        }
        // Nineteen frames after the game's window asked for the focus, which leaves X time to
        // grant it before it is taken away.
        if (frames == 20) {
            other = SDL_CreateWindow("another program", 0, 0, 200, 200, SDL_WINDOW_SHOWN);
            if (other) SDL_SetWindowInputFocus(other);
        }
        // The store was emptied before the loop, so the first frame that finds the key marks the
        // loss. The test on focusLostAt keeps the later frames from moving the mark.
        if (focusLostAt < 0 && store.HasKey("scene_0")) {  // the focus loss saved
            focusLostAt = frames;
            moneyWhenLeft = Map(0).money;
        }
        // 1500 frames of 1/60 s are 25 s of play, short of the 30 s at which an autosave would
        // write the same key and pass for a focus loss.
        if (focusLostAt < 0) return frames < 1500;  // X takes a moment; give up before the 30 s save
        return frames < focusLostAt + 180;
    });
    if (other) SDL_DestroyWindow(other);
    ASSERT_EQ(status, 0);
    ASSERT_NE(other, nullptr) << SDL_GetError();
    ASSERT_GE(focusLostAt, 0) << "the window never heard that it lost the focus";
    EXPECT_TRUE(heard.empty()) << "no pause";
    EXPECT_GT(Map(0).money, moneyWhenLeft) << "the cars kept paying";
}

// The window's frame count runs on while the game is paused, and that is what lets the callback
// push the restoring event at frame 10. The world's own frame count stands still from frame 2 to
// frame 10 and moves again by frame 11.
TEST_F(DesktopWindowTest, MinimisingPausesAndSavesAndRestoringResumes) {
    StartInDummyWindow();
    int64_t framesWhileAway = -1;
    EXPECT_EQ(RunFrames([&](int64_t frames) {
                  if (frames == 1) PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
                  if (frames == 2) {
                      EXPECT_EQ(heard, std::vector<bool>{true});
                      EXPECT_TRUE(store.HasKey("scene_0"));
                      EXPECT_TRUE(store.HasKey("playerData"));
                      EXPECT_NE(Map(0).lastOnline, "0") << "stamped, as at every pause";
                      framesWhileAway = game->world().time.frameCount;
                  }
                  if (frames == 10) {
                      EXPECT_EQ(game->world().time.frameCount, framesWhileAway)
                          << "nothing moves while minimised";
                      PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
                  }
                  if (frames == 11) {
                      EXPECT_EQ(heard, (std::vector<bool>{true, false}));
                      EXPECT_EQ(Map(0).lastOnline, "0") << "paid for the time away and counting afresh";
                      EXPECT_GT(game->world().time.frameCount, framesWhileAway);
                  }
                  return frames < 11;
              }),
              0);
}

// Input, game and renderer are joined by hand here: Mouse changes the state at once, Run lets time
// pass, and Pixels draws whatever the state is at that moment without moving the clock.
class ButtonAnswerTest : public GameFixture {
  protected:
    OffscreenRenderer target;
    Input input;
    // Window and frame have the same size, so one canvas unit is one pixel and the rectangles from
    // RectOf serve as pixel coordinates.
    ScreenFit box = ScreenFit::Fit({720, 1280}, {720, 1280});

    // A fatal failure in SetUp keeps the test body from running, so no test draws with a renderer
    // that did not start.
    void SetUp() override { ASSERT_TRUE(target.ok()) << target.error(); }

    // The result is x, y, width, height, with y counted upwards from the bottom edge. Pixels and
    // Mouse both turn it round, because image rows and SDL's mouse coordinates count downwards.
    glm::vec4 RectOf(const std::string& name) { return Ui(name).GetComponent<RectTransform>()->ScreenRect(); }
    // The button's pixels in the last frame, top row first.
    std::vector<Rgba8> Pixels(const glm::vec4& r) {
        target.RenderFrame(game->world(), &game->canvas());
        std::vector<Rgba8> pixels;
        // With r.y = 100 and r.w = 50 the rows run from 1280 - 100 - 50 = 1130 up to but not
        // including 1180.
        for (int y = static_cast<int>(1280 - r.y - r.w); y < static_cast<int>(1280 - r.y); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.z); ++x)
                pixels.push_back(target.PixelAt(x, y));
        return pixels;
    }
    // Counts the pixels that changed clearly; a distance of 30 or less passes as the same. Both
    // lists should come from the same rectangle, since pixels are paired by index and the tail of
    // a longer list is ignored.
    static int Differing(const std::vector<Rgba8>& a, const std::vector<Rgba8>& b) {
        int n = 0;
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) n += Distance(a[i], b[i]) > 30;
        return n;
    }
    // Presses or releases the left button at the centre of the rectangle. For {100, 200, 40, 20}
    // that is x = 120 and y = 1280 - 210 = 1070.
    void Mouse(Uint32 type, const glm::vec4& r) {
        SDL_Event e{};
        e.type = type;
        // Not SDL_TOUCH_MOUSEID, the id SDL gives to mouse events it makes out of touches.
        e.button.which = 0;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<Sint32>(r.x + r.z * 0.5f);
        e.button.y = static_cast<Sint32>(1280 - (r.y + r.w * 0.5f));
        input.Handle(e, box, game->canvas(), false, false, false);
    }
};

TEST_F(ButtonAnswerTest, AHeldButtonIsDrawnPressedAndSpringsBackWhenLetGo) {
    Start();
    Run(1);
    const glm::vec4 r = RectOf("cityPanelButton");
    // The round button's own pixels: past its rim the traffic of the plaza moves on.
    const glm::vec4 inner{r.x + r.z * 0.15f, r.y + r.w * 0.15f, r.z * 0.7f, r.w * 0.7f};
    const std::vector<Rgba8> idle = Pixels(inner);
    Mouse(SDL_MOUSEBUTTONDOWN, r);
    ASSERT_NE(input.held(), nullptr);
    // No Run since the press: the pressed look must be there in the very next picture.
    EXPECT_GT(Differing(Pixels(inner), idle), 300) << "held: darker and smaller";
    Run(1);
    EXPECT_GT(Differing(Pixels(inner), idle), 300) << "still held a second later";
    Mouse(SDL_MOUSEBUTTONUP, r);
    EXPECT_EQ(input.held(), nullptr);
    // The extra 0.05 s, three frames, carries the clock past the end of the spring, so the picture
    // is taken at rest.
    Run(Button::kSpringSeconds + 0.05);
    EXPECT_EQ(Differing(Pixels(inner), idle), 0) << "back at rest";
}

TEST_F(ButtonAnswerTest, APressOnAnUnusableButtonShakesItForAMoment) {
    Start();
    Run(1);
    const glm::vec4 r = RectOf("laneUpgradeButton");  // 100 to pay, nothing in the purse
    ASSERT_FALSE(Usable("laneUpgradeButton"));
    // Taken before the press, as the picture the button has to return to once the shaking is over.
    const std::vector<Rgba8> idle = Pixels(r);
    Mouse(SDL_MOUSEBUTTONDOWN, r);
    EXPECT_EQ(input.held(), nullptr) << "nothing to hold";
    EXPECT_GT(Differing(Pixels(r), idle), 200) << "the refusal shows at once";
    Mouse(SDL_MOUSEBUTTONUP, r);
    Run(Button::kRefusalSeconds + 0.05);
    EXPECT_EQ(Differing(Pixels(r), idle), 0);
}

TEST_F(ButtonAnswerTest, TheTapButtonShowsTheDoubledPaceWhileItLasts) {
    Start();
    Run(1);
    const glm::vec4 r = RectOf("clickerButton");
    // Twenty units more on every side, hence 40 on the width and height, because the glow and the
    // badge reach past the button's own rectangle.
    const glm::vec4 around{r.x - 20, r.y - 20, r.z + 40, r.w + 40};
    const std::vector<Rgba8> idle = Pixels(around);
    EXPECT_TRUE(Press("clickerButton"));
    Run(0.1);
    EXPECT_TRUE(Shown("clickerPaceBadge"));
    EXPECT_GT(Differing(Pixels(around), idle), 500) << "a glow and the badge";
    Run(3);
    EXPECT_FALSE(Shown("clickerPaceBadge"));
    EXPECT_EQ(Differing(Pixels(around), idle), 0);
}

TEST_F(ButtonAnswerTest, APressOutsideTheCityPanelClosesItAndPressesNothingElse) {
    Start();
    Run(1);
    ASSERT_TRUE(Press("cityPanelButton"));
    ASSERT_TRUE(Shown("CityPanel"));
    const glm::vec4 inside = RectOf("CityPanel");
    // The centre of this 4 by 4 square lies 4 units in from the panel's left and bottom edges, so
    // the press lands just inside the corner.
    Mouse(SDL_MOUSEBUTTONDOWN, {inside.x + 2, inside.y + 2, 4, 4});
    Mouse(SDL_MOUSEBUTTONUP, {inside.x + 2, inside.y + 2, 4, 4});
    EXPECT_TRUE(Shown("CityPanel")) << "a press on the panel itself leaves it open";

    // The multiplier is a static member, so the test compares it with the value read here and not
    // with a fixed number.
    const float pace = BonusMultipliers::finalMultiplier;
    Mouse(SDL_MOUSEBUTTONDOWN, RectOf("clickerButton"));
    EXPECT_FALSE(Shown("CityPanel"));
    EXPECT_FLOAT_EQ(BonusMultipliers::finalMultiplier, pace) << "the press only closed the panel";
    // The same press at the same place: with the panel gone it reaches the tap button and doubles
    // the multiplier. No release is sent between the two, as both effects belong to the press
    // itself.
    Mouse(SDL_MOUSEBUTTONDOWN, RectOf("clickerButton"));
    EXPECT_FLOAT_EQ(BonusMultipliers::finalMultiplier, pace * 2) << "the next one taps";
}

TEST_F(ButtonAnswerTest, TheTopBarHidesTheRoadAndCarsBeneathIt) {
    store.SetString("scene_0", "{\"unlockedLaneCount\":6,\"carSpawnRateLevel\":30}");
    Start();
    // Thirty seconds of traffic, so that there are cars on the road for the bar to cover.
    Run(30);
    target.RenderFrame(game->world(), &game->canvas());
    // Alpha is forced to 1 because the pixel read back from the frame is the finished colour; a
    // bar that let the road shine through would differ from it.
    const Rgba8 bar = ToRgba8(palette::kPanel.WithAlpha(1.0f));
    // A row near the top edge, across the road, clear of the badge, the bar and the purse.
    int differing = 0;
    // Row 3 is counted from the top. The 450 pixels from 150 to 599 may each be off by 6 at most.
    for (int x = 150; x < 600; ++x) differing += Distance(target.PixelAt(x, 3), bar) > 6;
    EXPECT_EQ(differing, 0);
}

TEST(DefaultWindowTest, FillsTheScreenInThePortraitShapeWithoutPassingTheReference) {
    struct Case {
        int usableW, usableH, width, height;
    };
    // The figures follow 92 % of the usable area in a 9 to 16 shape. For 1280x1024 the height is
    // 1024 * 0.92 = 942 and the width 942 * 9 / 16 = 529. For 600x1400 the width of 552 comes
    // first and gives a height of 981. For 2560x1400 the height would be 1288, so the limit of
    // 1280 holds.
    for (const Case& c : std::vector<Case>{{1280, 1024, 529, 942},   // the test screen
                                           {2560, 1400, 720, 1280},  // a large screen: the reference itself
                                           {1920, 1080, 558, 993},
                                           {600, 1400, 552, 981},  // narrow: the width decides
                                           {0, 0, 450, 800}}) {    // unknown: the phone size
        const WindowSize size = FitPortraitWindow(c.usableW, c.usableH);
        EXPECT_LE(size.width, 720);
        EXPECT_LE(size.height, 1280);
        // One pixel either way is allowed, so the rounding may change without failing the test.
        EXPECT_NEAR(size.width, c.width, 1) << c.usableW << "x" << c.usableH;
        EXPECT_NEAR(size.height, c.height, 1) << c.usableW << "x" << c.usableH;
    }
}

TEST_F(ButtonAnswerTest, NoTextIsSmallerThanTwelvePixelsInTheDefaultWindowOrASmallerOne) {
    Start();
    Run(2);
    ASSERT_TRUE(Press("cityPanelButton"));  // the panel with the most small print
    RecordingBackend backend;
    TtfTextRasterizer text;
    FrameComposer composer(backend, text);
    // This comes to about 529x942, as in the table of the test above; 300x533 keeps nearly the
    // same shape at a little over half the size.
    const WindowSize fitted = FitPortraitWindow(1280, 1024);
    for (const glm::ivec2 window : {glm::ivec2(fitted.width, fitted.height), glm::ivec2(300, 533)}) {
        composer.Compose(game->world(), &game->canvas(), ScreenFit::Fit(window, window));
        EXPECT_GE(composer.interfaceRenderer().SmallestTextPixels(), 12.0f) << window.x << "x" << window.y;
    }
}

}  // namespace
}  // namespace tk::testing
