#pragma once

namespace tk {

struct GameScene;

// The bar across the top: the player level with its experience bar and level-up button, and the
// money of the shown map.
void BuildTopBar(GameScene& scene);

}  // namespace tk
