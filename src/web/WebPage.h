#pragma once

#include <string>

#include <glm/glm.hpp>

namespace tk {

// What the game asks of the page around it (web/index.html).

// A problem the player must know of (no WebGL 2, a save that does not land), shown over the game
// until cleared.
void ShowPageProblem(const std::string& text);
void ClearPageProblem();
// A note the player may dismiss (part of the save was put aside).
void ShowPageNotice(const std::string& text);
// The page was opened for the browser tests (`?test`): they read the game's state through a hook.
bool PageInTestMode();
// What the screen's notches, rounded corners and home bar leave free of the page, in CSS pixels:
// left, bottom, right, top (the page's `env(safe-area-inset-*)`); zero where the browser has none.
glm::vec4 PageSafeAreaInsets();
// Starts again from a fresh load of the page.
void ReloadPage();

}  // namespace tk
