#pragma once

namespace tk {

struct GameScene;

// The bottom panel of the five main upgrades, the side panel of the three city upgrades with its
// round button, and the marks that tell when a city upgrade is affordable.
void BuildUpgradePanel(GameScene& scene);

}  // namespace tk
