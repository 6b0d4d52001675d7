#pragma once

namespace tk {

struct GameScene;

void BuildMapSelection(GameScene& scene);

}  // namespace tk
