#include <gtest/gtest.h>

#include <SDL.h>

#include "app/sdl/Input.h"
#include "content/UiBuilder.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "render/ScreenFit.h"

namespace tk {
namespace {

// A canvas with buttons that count their presses.
class PressTest : public ::testing::Test {
  protected:
    World world;
    GameObject* canvas = world.CreateObject("Canvas");
    UiBuilder ui{world};
    int presses[4] = {0, 0, 0, 0};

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
    Image* AddCover(bool raycastTarget) {
        GameObject* o = ui.Panel(canvas, "cover", {0.5f, 0.5f}, {0, 0}, {720, 1280}, Color{0, 0, 0, 0.5f});
        Image* image = o->GetComponent<Image>();
        image->raycastTarget = raycastTarget;
        return image;
    }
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
    Input input;
    ScreenFit box = ScreenFit::Fit({450, 800}, {450, 800});

    InputResult Send(const SDL_Event& e, bool panelPointer = false, bool panelKeys = false) {
        return input.Handle(e, box, *canvas, panelPointer, panelKeys);
    }
    static SDL_Event Mouse(Uint32 which, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.which = which;
        e.button.button = button;
        e.button.x = 225;  // the centre of the window
        e.button.y = 400;
        return e;
    }
    static SDL_Event Key(SDL_Keycode key, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        e.key.repeat = repeat;
        return e;
    }
};

TEST_F(InputEventTest, ATouchPressesOnceThoughSdlAlsoReportsItAsAMouseClick) {
    AddButton(0);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.5f;
    EXPECT_TRUE(Send(finger).pressed);
    EXPECT_FALSE(Send(Mouse(SDL_TOUCH_MOUSEID)).pressed);
    EXPECT_EQ(presses[0], 1);
}

TEST_F(InputEventTest, OnlyTheLeftMouseButtonPressesAndNotWhileThePanelHasThePointer) {
    AddButton(0);
    EXPECT_FALSE(Send(Mouse(0, SDL_BUTTON_RIGHT)).pressed);
    EXPECT_FALSE(Send(Mouse(0), true).pressed);
    EXPECT_TRUE(Send(Mouse(0)).pressed);
    EXPECT_EQ(presses[0], 1);
}

// The screen fills the window: no bars, so a click near the edge of a wide window is on it, and
// only one beyond the window misses.
TEST_F(InputEventTest, AClickAnywhereInAWideWindowIsOnTheScreen) {
    ui.ButtonObject(canvas, "wide", {0, 0}, {1500, 640}, {3000, 2000}, Color{})->AddListener([this] {
        ++presses[0];
    });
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

TEST_F(InputEventTest, KeysTapTheClickerAndOpenOrCloseThePanel) {
    Button* clicker = ui.ButtonObject(canvas, "clickerButton", {0.1f, 0.1f}, {0, 0}, {50, 50}, Color{});
    clicker->AddListener([this] { ++presses[0]; });
    EXPECT_TRUE(Send(Key(SDLK_SPACE)).pressed);
    EXPECT_FALSE(Send(Key(SDLK_SPACE, 1)).pressed) << "a held key does not repeat taps";
    EXPECT_FALSE(Send(Key(SDLK_SPACE), false, true).pressed) << "typing into the panel";
    EXPECT_EQ(presses[0], 1);
    EXPECT_TRUE(Send(Key(SDLK_F1)).toggleDebugPanel);
    EXPECT_TRUE(Send(Key(SDLK_ESCAPE)).closeDebugPanel);
}

}  // namespace
}  // namespace tk
