#include "app/sdl/Input.h"

#include <SDL.h>

#include "render/ScreenFit.h"

namespace tk {

InputResult Input::Handle(const SDL_Event& event, const ScreenFit& box, GameObject& canvas,
                          bool panelTakesPointer, bool panelTakesKeys) {
    InputResult result;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            if (panelTakesPointer) break;
            result.pressed = pointer_.Down(
                canvas, box,
                glm::vec2(static_cast<float>(event.button.x), static_cast<float>(event.button.y)) *
                    box.pixelsPerPoint());
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            pointer_.Up();
            break;
        case SDL_FINGERUP:
            pointer_.Up();
            break;
        case SDL_KEYUP:
            if (event.key.keysym.sym == SDLK_SPACE) pointer_.Up();
            break;
        case SDL_FINGERDOWN: {
            if (panelTakesPointer) break;
            // Finger positions are fractions of the window.
            const glm::vec2 output(box.outputPixels());
            result.pressed = pointer_.Down(canvas, box, glm::vec2(event.tfinger.x, event.tfinger.y) * output);
            break;
        }
        case SDL_KEYDOWN:
            if (event.key.keysym.sym == SDLK_F1) {
                result.toggleDebugPanel = true;
            } else if (event.key.keysym.sym == SDLK_ESCAPE) {
                result.closeDebugPanel = true;
            } else if (event.key.keysym.sym == SDLK_SPACE && !event.key.repeat && !panelTakesKeys) {
                // Held down, the key would tap 30 times a second: one press per stroke, like a finger.
                result.pressed = pointer_.KeyDown(canvas, kSpaceButtonName);
            }
            break;
        default:
            break;
    }
    return result;
}

}  // namespace tk
