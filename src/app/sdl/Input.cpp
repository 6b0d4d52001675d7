/*
 * Sorts one window event at a time into a pointer press, a pointer release, a key press or a
 * request about the debug panel. Mouse, finger and keyboard share one Pointer, so a release from
 * one of them ends whatever that Pointer holds. The panel's flags hold back new presses but not
 * releases.
 */
#include "app/sdl/Input.h"

#include <optional>

#include <SDL.h>

#include "render/ScreenFit.h"

namespace tk {

namespace {

// The keys the game answers; nothing for the others.
std::optional<KeyPress> GameKey(const SDL_Keysym& keysym) {
    const bool shift = (keysym.mod & KMOD_SHIFT) != 0;
    switch (keysym.sym) {
        case SDLK_TAB:
            return KeyPress{Key::Tab, shift};
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyPress{Key::Enter, shift};
        case SDLK_SPACE:
            return KeyPress{Key::Space, shift};
        case SDLK_ESCAPE:
            return KeyPress{Key::Escape, shift};
        default:
            break;
    }
    // The digit codes are consecutive, so the distance from SDLK_0 is the digit: SDLK_7 gives 7.
    // Zero is left out. The keypad's codes run from 1 to 9 with 0 after them, hence the count from
    // SDLK_KP_1 plus one. DigitKey must have a value for 1 to 9, since its result is dereferenced
    // unchecked.
    if (keysym.sym >= SDLK_1 && keysym.sym <= SDLK_9) return KeyPress{*DigitKey(keysym.sym - SDLK_0), shift};
    if (keysym.sym >= SDLK_KP_1 && keysym.sym <= SDLK_KP_9)
        return KeyPress{*DigitKey(keysym.sym - SDLK_KP_1 + 1), shift};
    return std::nullopt;
}

}  // namespace

InputResult Input::Handle(const SDL_Event& event, const ScreenFit& box, GameObject& canvas,
                          bool panelTakesPointer, bool panelTakesKeys, bool panelShown) {
    InputResult result;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            if (panelTakesPointer) break;
            // Mouse positions come in window points, while the pointer works in output pixels: at
            // 2 pixels per point, a click at (100, 50) lands at (200, 100).
            result.pressed = pointer_.Down(
                canvas, box,
                glm::vec2(static_cast<float>(event.button.x), static_cast<float>(event.button.y)) *
                    box.pixelsPerPoint());
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            // Not held back by the panel: a press begun before the panel took the pointer must
            // still end, or its button would stay held.
            pointer_.Up();
            break;
        case SDL_FINGERUP:
            pointer_.Up();
            break;
        case SDL_KEYUP: {
            // The key's press ends as a finger's does; Tab presses nothing.
            const std::optional<KeyPress> press = GameKey(event.key.keysym);
            if (press && press->key != Key::Tab) pointer_.Up();
            break;
        }
        case SDL_FINGERDOWN: {
            if (panelTakesPointer) break;
            // Finger positions are fractions of the window.
            const glm::vec2 output(box.outputPixels());
            // On an output of 720 by 1280, a finger at (0.5, 0.25) lands at (360, 320).
            result.pressed = pointer_.Down(canvas, box, glm::vec2(event.tfinger.x, event.tfinger.y) * output);
            break;
        }
        case SDL_KEYDOWN: {
            // F1 and the closing Escape are tested before panelTakesKeys, so the panel can be
            // dismissed even while it has the keyboard.
            if (event.key.keysym.sym == SDLK_F1) {
                result.toggleDebugPanel = true;
                break;
            }
            if (event.key.keysym.sym == SDLK_ESCAPE && panelShown) {
                result.closeDebugPanel = true;
                break;
            }
            if (panelTakesKeys) break;
            const std::optional<KeyPress> press = GameKey(event.key.keysym);
            if (!press) break;
            // Held down, a key would press 30 times a second: one press per stroke, like a finger.
            // Tab alone may run on, as it does over any list.
            if (event.key.repeat && press->key != Key::Tab) break;
            result.pressed = pointer_.KeyDown(canvas, *press);
            break;
        }
        default:
            break;
    }
    return result;
}

}  // namespace tk
