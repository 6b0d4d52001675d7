#pragma once

namespace tk {

struct GameScene;

// The game-wide multipliers and the big tap button that doubles the pace while the player taps.
void BuildClicker(GameScene& scene);

}  // namespace tk
