#pragma once

namespace tk {

struct GameScene;

// The hint over the tap button for a new player.
void BuildTutorial(GameScene& scene);

}  // namespace tk
