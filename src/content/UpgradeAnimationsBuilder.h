#pragma once

namespace tk {

struct GameScene;

// What every lane shows at a purchase: swelling speed arrows, a pulsing toll lamp, a burst of
// money over the gate and a scrolling traffic overlay on the road.
void BuildUpgradeAnimations(GameScene& scene);

}  // namespace tk
