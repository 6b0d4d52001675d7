#pragma once

namespace tk {

struct GameScene;

void BuildCity(GameScene& scene);

}  // namespace tk
