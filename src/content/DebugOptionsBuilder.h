#pragma once

namespace tk {

struct GameScene;

// The options object of the debug panel (F1) and of the script action `debug`. It sits on the game
// manager's object after the manager, so it is created once the manager has subscribed to the
// player-record request, and in time to hear the first map switch.
void BuildDebugOptions(GameScene& scene);

}  // namespace tk
