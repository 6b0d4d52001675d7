#pragma once

namespace tk {

struct GameScene;

// The timed boosters: the timer and the manager beside the multipliers, the countdown panels, the
// offers over the map, the reward pop-up and the double-money button.
void BuildBoosters(GameScene& scene);

}  // namespace tk
