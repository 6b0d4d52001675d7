#pragma once

namespace tk {

struct GameScene;

// Keyboard play: the focus ring over every pop-up, and the keys that press the game's buttons.
void BuildKeyboard(GameScene& scene);

}  // namespace tk
