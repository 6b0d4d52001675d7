#pragma once

namespace tk {

struct GameScene;

// The advert wrapper and the house advert's card: a full-screen card of the game itself with a
// countdown and a close button, shown while the advertising service plays an advert.
void BuildAdverts(GameScene& scene);

}  // namespace tk
