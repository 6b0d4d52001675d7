#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <optional>
#include <string>

#include "app/HeadlessRunner.h"
#include "app/Script.h"
#include "app/sdl/WindowApp.h"
#include "dump/StateDump.h"
#include "engine/ui/KeyPress.h"
#include "engine/ui/PressTargets.h"
#include "render/ScreenFit.h"
#include "scenario/GameFixture.h"

// The simulator plays the window's game: one script of presses, pauses and resumes, played once
// through the window's own run loop (SDL events into its input and lifecycle, the dummy video
// driver, fixed frames) and once headless, ends in the same state dump, byte for byte.
namespace tk::testing {
namespace {

// Small: the dummy driver draws every frame in software, and the picture is not what is compared
// (at this size a point is 8 reference units, far less than the smallest button).
constexpr int kWidth = 90, kHeight = 160;

class WindowParityTest : public GameFixture {
  protected:
    const LocalDateTime start = clock.Now();

    // A game a few minutes in, so that twenty seconds hold purchases, an offer and a pause.
    void Fresh() {
        store.DeleteAll();
        store.SetString("scene_0",
                        R"({"money":400,"isUnlocked":true,"unlockedLaneCount":2,"lastOnline":"0"})");
        clock.Set(start);
        Start();
    }

    static std::string DumpOf(Game& game, int64_t frames) {
        return StateDumpText(BuildStateDump(StateDumpSourceOf(game, FrameStartTime(frames), frames)));
    }

    std::string Headless(const Script& script, double seconds) {
        Fresh();
        // The screen the window gives the game, so that the interface stands where it stands there.
        game->SetScreen(ScreenFit::Fit({kWidth, kHeight}, {kWidth, kHeight}).shape());
        HeadlessRunner runner(*game, clock);
        EXPECT_EQ(runner.Check(script, std::nullopt), std::nullopt);
        const HeadlessRunSummary summary = runner.Run(script, seconds, std::nullopt);
        return DumpOf(*game, summary.frames);
    }

    // A player at the window doing what the script says: a press is the mouse clicked where the
    // button is drawn, a pause is minimising the window and a resume restoring it.
    std::string ThroughTheWindow(const Script& script, double seconds) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        Fresh();
        const int64_t total = FrameCountFor(seconds);
        std::size_t next = 0;
        TimeSpan clockOffset{};
        bool minimised = false;
        int64_t ran = 0;
        WindowOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.vsync = false;
        options.fixedFrameSeconds = 1.0f / 60;
        // Events pushed after frame k reach the game before frame k + 1 is stepped, as the simulator
        // runs the lines due by then.
        options.afterFrame = [&](Game& g, int64_t frames) {
            ran = frames;
            clock.Set(start + clockOffset + TimeSpan::FromSeconds(FrameStartTime(frames)));
            if (frames >= total) return false;
            for (; next < script.actions.size() && IsDueBefore(script.actions[next], frames); ++next) {
                const ScriptAction& a = script.actions[next];
                switch (a.kind) {
                    case ScriptActionKind::Press:
                    case ScriptActionKind::Tap:
                        // Nobody clicks into a minimised window.
                        if (!minimised)
                            Click(g, a.kind == ScriptActionKind::Tap ? std::string(kTapButtonName) : a.name);
                        break;
                    case ScriptActionKind::Key:
                        if (!minimised) Strike(a.key);
                        break;
                    case ScriptActionKind::Pause:
                    case ScriptActionKind::Resume:
                        minimised = a.kind == ScriptActionKind::Pause;
                        PushWindowEvent(minimised ? SDL_WINDOWEVENT_MINIMIZED : SDL_WINDOWEVENT_RESTORED);
                        break;
                    case ScriptActionKind::Clock:
                        clockOffset = clockOffset + TimeSpan::FromSeconds(a.clockSeconds);
                        clock.Set(start + clockOffset + TimeSpan::FromSeconds(FrameStartTime(frames)));
                        break;
                    default:
                        ADD_FAILURE()
                            << "the window test plays presses, keys, pauses, resumes and clock lines";
                }
            }
            return true;
        };
        EXPECT_EQ(RunWindow(*game, options), 0);
        EXPECT_EQ(ran, total);
        return DumpOf(*game, ran);
    }

    static void Click(Game& g, const std::string& name) {
        GameObject* object = g.FindInterfaceObject(name);
        ASSERT_NE(object, nullptr) << name;
        // Where the button is drawn; a hidden one is nowhere to be clicked.
        const std::optional<glm::vec2> aim = AimPoint(g.canvas(), *object);
        if (!aim) return;
        const ScreenFit box = ScreenFit::Fit({kWidth, kHeight}, {kWidth, kHeight});
        const glm::vec2 point = box.ReferenceToPixel(*aim) / box.pixelsPerPoint();
        for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = static_cast<Sint32>(std::lround(point.x));
            e.button.y = static_cast<Sint32>(std::lround(point.y));
            ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        }
    }

    // The key pressed and let go, as the keyboard reports it.
    static void Strike(const KeyPress& press) {
        SDL_Keycode sym = SDLK_0 + DigitOf(press.key);
        if (press.key == Key::Tab) sym = SDLK_TAB;
        if (press.key == Key::Enter) sym = SDLK_RETURN;
        if (press.key == Key::Space) sym = SDLK_SPACE;
        if (press.key == Key::Escape) sym = SDLK_ESCAPE;
        for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.key.keysym.sym = sym;
            e.key.keysym.mod = press.shift ? KMOD_LSHIFT : KMOD_NONE;
            ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        }
    }

    static void PushWindowEvent(SDL_WindowEventID what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(what);
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
};

TEST_F(WindowParityTest, PressesPausesAndResumesEndInTheSameStateAsHeadless) {
    const char* text =
        "0.5 tap\n"
        "1 tap\n"
        "1.5 press cityPanelButton\n"
        "2 press carUpgradeButton\n"  // outside the open city panel: the tap only closes it
        "2.5 press carUpgradeButton\n"
        "3 press gateUpgradeButton\n"  // refused: the money has gone
        "10.5 press speedBoosterOffer\n"
        "10.5 press gateSpeedBoosterOffer\n"
        "10.5 press expBoosterOffer\n"
        "10.5 press carAdOffer\n"
        "11 press mapSelectionButton\n"  // under the advert card
        "11.5 tap\n"
        "16 press boosterPopUpContinueButton\n"
        "16.5 pause\n"
        "17 tap\n"  // nothing is tapped while minimised
        "17 clock +600\n"
        "18 resume\n"
        "18.5 press cityPanelButton\n"
        "19 press cityPanelButton\n";
    const Script script = *ParseScript(text, "parity.script").script;

    const std::string headless = Headless(script, 20);
    EXPECT_EQ(Map(0).carSpeedLevel, 1) << "the script bought something";
    EXPECT_FALSE(Shown("boosterPopUp")) << "an advert was watched and its reward taken";

    const std::string window = ThroughTheWindow(script, 20);
    EXPECT_EQ(window, headless);
}

TEST_F(WindowParityTest, KeysEndInTheSameStateAsHeadless) {
    const char* text =
        "0.5 key Space\n"  // no focus: the tap button
        "1 key Tab\n"
        "1 key Tab\n"
        "1.5 key Shift+Tab\n"
        "2 key Enter\n"
        "2.5 press mapSelectionButton\n"  // a finger: the ring goes
        "3 key Tab\n"                     // into the map panel
        "3.5 key Escape\n"
        "4 key 1\n"  // no money yet: refused
        "4.5 pause\n"
        "5 key Space\n"  // nothing takes a key while minimised
        "5.5 resume\n"
        "6 key Tab\n";
    const Script script = *ParseScript(text, "keys.script").script;
    const std::string headless = Headless(script, 7);
    EXPECT_FALSE(Shown("mapSelectionPanel")) << "Escape closed it";
    const std::string window = ThroughTheWindow(script, 7);
    EXPECT_EQ(window, headless);
}

}  // namespace
}  // namespace tk::testing
