#pragma once

namespace tk {

struct GameScene;

// The pop-up that pays what a map earned while it was not shown.
void BuildOfflinePopUp(GameScene& scene);

}  // namespace tk
