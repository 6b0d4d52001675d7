/*
 * Follows a press from its source to the button that takes it. PressTest calls the hit test
 * directly with points in canvas units; InputEventTest builds on it and feeds made-up SDL events
 * to Input::Handle, which has to turn window positions, touches and keys into the same presses.
 * Buttons report through the shared counters in `presses`, so a test can tell which one was hit
 * and how often. Creation order matters: what is added later lies on top.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include <SDL.h>

#include "app/sdl/Input.h"
#include "content/UiBuilder.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusRing.h"
#include "engine/ui/Image.h"
#include "engine/ui/KeyHandler.h"
#include "engine/ui/RectTransform.h"
#include "render/ScreenFit.h"

namespace tk {
namespace {

// A canvas with buttons that count their presses.
class PressTest : public ::testing::Test {
  protected:
    // Must stay the first member: the canvas and the builder below are initialised from it, and
    // members are built in the order they are declared.
    World world;
    GameObject* canvas = world.CreateObject("Canvas");
    UiBuilder ui{world};
    // One counter for each button number passed to AddButton, so that number must lie between 0
    // and 3.
    int presses[4] = {0, 0, 0, 0};

    // Size and pivot put the canvas's lower left corner at the origin, so canvas units run from
    // (0, 0) to (720, 1280).
    void SetUp() override {
        auto* rect = canvas->AddComponent<RectTransform>();
        rect->size = {720, 1280};
        rect->pivot = {0, 0};
    }
    // A 200 × 200 button centred on the screen's centre plus `offset`.
    Button* AddButton(int counter, GameObject* parent = nullptr, glm::vec2 offset = {0, 0}) {
        Button* b =
            ui.ButtonObject(parent ? parent : canvas, "button", {0.5f, 0.5f}, offset, {200, 200}, Color{});
        b->AddListener([this, counter] { ++presses[counter]; });
        return b;
    }
    // Covers the whole canvas, and so every button added before it. The colour is the same whether
    // or not it catches presses, which leaves raycastTarget as the only difference between the two
    // tests that use it.
    Image* AddCover(bool raycastTarget) {
        GameObject* o = ui.Panel(canvas, "cover", {0.5f, 0.5f}, {0, 0}, {720, 1280}, Color{0, 0, 0, 0.5f});
        Image* image = o->GetComponent<Image>();
        image->raycastTarget = raycastTarget;
        return image;
    }
    // The middle of the 720 × 1280 canvas. A button with no offset spans 260 to 460 across and 540
    // to 740 up, so this point is well inside it.
    static constexpr glm::vec2 kCentre{360, 640};
};

TEST_F(PressTest, AUsableButtonUnderThePointIsPressed) {
    AddButton(0);
    EXPECT_TRUE(PressAt(*canvas, kCentre));
    EXPECT_EQ(presses[0], 1);
}

TEST_F(PressTest, APointBesideEveryButtonPressesNothing) {
    AddButton(0);
    EXPECT_FALSE(PressAt(*canvas, {20, 20}));
    EXPECT_EQ(presses[0], 0);
}

TEST_F(PressTest, AnUnusableButtonIgnoresThePressAndStopsIt) {
    AddButton(0);
    AddButton(1)->interactable = false;  // on top of the first
    // Neither counter may move: the unusable button does not fire, and the press does not fall
    // through to the usable one beneath.
    EXPECT_FALSE(PressAt(*canvas, kCentre));
    EXPECT_EQ(presses[0], 0);
    EXPECT_EQ(presses[1], 0);
}

TEST_F(PressTest, ADimmerThatCatchesPressesShieldsTheButtonsBeneath) {
    AddButton(0);
    AddCover(true);
    EXPECT_FALSE(PressAt(*canvas, kCentre));
    EXPECT_EQ(presses[0], 0);
}

TEST_F(PressTest, AnImageThatDoesNotCatchPressesLetsThemThrough) {
    AddButton(0);
    AddCover(false);
    EXPECT_TRUE(PressAt(*canvas, kCentre));
    EXPECT_EQ(presses[0], 1);
}

TEST_F(PressTest, TheTopmostButtonWinsAndHiddenOnesDoNotCount) {
    AddButton(0);
    Button* top = AddButton(1);
    Button* hidden = AddButton(2);
    // Added last, this button would be the topmost if it were active, so the press reaching `top`
    // shows that inactive objects are passed over.
    hidden->gameObject().SetActive(false);
    EXPECT_TRUE(PressAt(*canvas, kCentre));
    EXPECT_EQ(presses[1], 1);
    EXPECT_EQ(presses[0] + presses[2], 0);
    // A child is drawn over its parent, so it is the one under the finger.
    AddButton(3, &top->gameObject(), {0, 0});
    EXPECT_TRUE(PressAt(*canvas, kCentre));
    EXPECT_EQ(presses[3], 1);
}

TEST_F(PressTest, AHiddenCanvasTakesNoPresses) {
    AddButton(0);
    canvas->SetActive(false);
    EXPECT_FALSE(PressAt(*canvas, kCentre));
}

// Events as SDL would deliver them for a 450 × 800 window.
class InputEventTest : public PressTest {
  protected:
    // One Input serves the whole test, so whatever it remembers from a key or touch carries over
    // from one Send to the next.
    Input input;
    // The window has the canvas's proportions: 450 / 720 and 800 / 1280 are both 0.625. The
    // window's centre (225, 400) is therefore the canvas point (360, 640).
    ScreenFit box = ScreenFit::Fit({450, 800}, {450, 800});

    // The three flags stand for the debug panel wanting the pointer, wanting the keys, and being
    // shown. By default it is out of the way.
    InputResult Send(const SDL_Event& e, bool panelPointer = false, bool panelKeys = false,
                     bool panelShown = false) {
        return input.Handle(e, box, *canvas, panelPointer, panelKeys, panelShown);
    }
    // `which` tells a real mouse (0 here) from the clicks SDL makes up out of touches, which carry
    // SDL_TOUCH_MOUSEID.
    static SDL_Event Mouse(Uint32 which, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.which = which;
        e.button.button = button;
        e.button.x = 225;  // the centre of the window
        e.button.y = 400;
        return e;
    }
    static SDL_Event Key(SDL_Keycode key, Uint8 repeat = 0, Uint16 mod = KMOD_NONE,
                         Uint32 type = SDL_KEYDOWN) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat;
        return e;
    }
};

TEST_F(InputEventTest, ATouchPressesOnceThoughSdlAlsoReportsItAsAMouseClick) {
    AddButton(0);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    // SDL gives finger positions as fractions of the window, not pixels, so 0.5 is the centre at
    // any size.
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.5f;
    EXPECT_TRUE(Send(finger).pressed);
    EXPECT_FALSE(Send(Mouse(SDL_TOUCH_MOUSEID)).pressed);
    EXPECT_EQ(presses[0], 1);
}

TEST_F(InputEventTest, OnlyTheLeftMouseButtonPressesAndNotWhileThePanelHasThePointer) {
    AddButton(0);
    // The two presses that must be refused come first, so the final count of 1 can only come from
    // the plain left click.
    EXPECT_FALSE(Send(Mouse(0, SDL_BUTTON_RIGHT)).pressed);
    EXPECT_FALSE(Send(Mouse(0), true).pressed);
    EXPECT_TRUE(Send(Mouse(0)).pressed);
    EXPECT_EQ(presses[0], 1);
}

// The screen fills the window: no bars, so a click near the edge of a wide window is on it, and
// only one beyond the window misses.
TEST_F(InputEventTest, AClickAnywhereInAWideWindowIsOnTheScreen) {
    // Centred at x = 1500 and 3000 wide, the button covers 0 to 3000 across, far past the 720
    // units of the canvas. A miss can then only mean that the point was off the screen.
    ui.ButtonObject(canvas, "wide", {0, 0}, {1500, 640}, {3000, 2000}, Color{})->AddListener([this] {
        ++presses[0];
    });
    // Send reads `box` at each call, so replacing it here is enough to switch to the wide window.
    box = ScreenFit::Fit({1280, 720}, {1280, 720});
    SDL_Event e = Mouse(0);
    e.button.x = 4;
    e.button.y = 360;
    EXPECT_TRUE(Send(e).pressed);
    EXPECT_EQ(presses[0], 1);
    e.button.x = -20;
    EXPECT_FALSE(Send(e).pressed);
    EXPECT_EQ(presses[0], 1);
}

// Stands in for the game's key handler: it notes the strokes it is handed, and space presses the
// clicker through the hit test, as the game's does.
class StrokeLog : public KeyHandler {
  public:
    // Both pointers must be set before Space arrives, because PressKey dereferences them.
    GameObject* canvas = nullptr;
    GameObject* clicker = nullptr;
    std::vector<KeyPress> strokes;

    // Every stroke is noted before the key is looked at. For keys other than Space the empty
    // result means that nothing was pressed.
    PressDown PressKey(const KeyPress& press) override {
        strokes.push_back(press);
        if (press.key != tk::Key::Space) return {};
        return PressDownAt(*canvas, *AimPoint(*canvas, *clicker));
    }
};

TEST_F(InputEventTest, KeysGoToTheGameOnceAStrokeAndF1AndEscapeToThePanel) {
    Button* clicker = ui.ButtonObject(canvas, "clickerButton", {0.1f, 0.1f}, {0, 0}, {50, 50}, Color{});
    clicker->AddListener([this] { ++presses[0]; });
    StrokeLog log;
    log.canvas = canvas;
    log.clicker = &clicker->gameObject();
    // Send hands over only the canvas, so the handler has to be found as a service of the world.
    world.SetService<KeyHandler>(&log);

    EXPECT_TRUE(Send(Key(SDLK_SPACE)).pressed);
    EXPECT_TRUE(clicker->Held()) << "held while the key is down, as under a finger";
    Send(Key(SDLK_SPACE, 0, KMOD_NONE, SDL_KEYUP));
    EXPECT_FALSE(clicker->Held());
    // The repeat comes after the release, so it would count as a second press if the repeat flag
    // were ignored.
    EXPECT_FALSE(Send(Key(SDLK_SPACE, 1)).pressed) << "a held key does not repeat taps";
    EXPECT_FALSE(Send(Key(SDLK_SPACE), false, true).pressed) << "typing into the panel";
    EXPECT_EQ(presses[0], 1);

    log.strokes.clear();
    // `handed` is the stroke the game should receive, and nullopt means it should receive none.
    // The second KeyPress value is Shift. A repeated Tab is passed on, while a repeated Enter is
    // dropped.
    const struct {
        SDL_Keycode sym;
        Uint8 repeat;
        Uint16 mod;
        std::optional<KeyPress> handed;
    } cases[] = {
        {SDLK_TAB, 0, KMOD_NONE, KeyPress{Key::Tab}},
        {SDLK_TAB, 1, KMOD_NONE, KeyPress{Key::Tab}},  // Tab runs on over the buttons
        {SDLK_TAB, 0, KMOD_LSHIFT, KeyPress{Key::Tab, true}},
        {SDLK_RETURN, 0, KMOD_NONE, KeyPress{Key::Enter}},
        {SDLK_KP_ENTER, 0, KMOD_NONE, KeyPress{Key::Enter}},
        {SDLK_RETURN, 1, KMOD_NONE, std::nullopt},
        {SDLK_ESCAPE, 0, KMOD_NONE, KeyPress{Key::Escape}},
        {SDLK_1, 0, KMOD_NONE, KeyPress{Key::Digit1}},
        {SDLK_5, 0, KMOD_NONE, KeyPress{Key::Digit5}},
        {SDLK_KP_3, 0, KMOD_NONE, KeyPress{Key::Digit3}},
        {SDLK_0, 0, KMOD_NONE, std::nullopt},
        {SDLK_a, 0, KMOD_NONE, std::nullopt},
    };
    for (const auto& c : cases) {
        log.strokes.clear();
        Send(Key(c.sym, c.repeat, c.mod));
        if (c.handed) {
            // Must be an ASSERT: the next line reads strokes[0], which does not exist if nothing
            // was handed over.
            ASSERT_EQ(log.strokes.size(), 1u) << SDL_GetKeyName(c.sym);
            EXPECT_EQ(log.strokes[0], *c.handed) << SDL_GetKeyName(c.sym);
        } else {
            EXPECT_TRUE(log.strokes.empty()) << SDL_GetKeyName(c.sym);
        }
    }

    log.strokes.clear();
    EXPECT_TRUE(Send(Key(SDLK_F1)).toggleDebugPanel);
    // The last flag says the panel is shown, so Escape belongs to the panel. With the panel
    // hidden, the same key must not ask to close it.
    const InputResult escape = Send(Key(SDLK_ESCAPE), false, false, true);
    EXPECT_TRUE(escape.closeDebugPanel);
    EXPECT_TRUE(log.strokes.empty()) << "Escape closes the shown panel and nothing of the game";
    EXPECT_FALSE(Send(Key(SDLK_ESCAPE)).closeDebugPanel);
}

TEST_F(InputEventTest, AClickTakesTheKeyboardFocusAway) {
    AddButton(0);
    auto* ring = world.CreateObject("Keyboard", canvas)->AddComponent<FocusRing>();
    // The ring needs its canvas before Move can look for a button to focus.
    ring->canvas = canvas;
    world.SetService<FocusRing>(ring);
    ring->Move(true);
    // Without a focus to begin with, the null check at the end would prove nothing.
    ASSERT_NE(ring->focused(), nullptr);
    SDL_Event e = Mouse(0);
    // Window x = 5 is canvas x = 8, far left of the button, which starts at 260.
    e.button.x = 5;  // beside the button: any press counts
    Send(e);
    EXPECT_EQ(ring->focused(), nullptr);
}

}  // namespace
}  // namespace tk
