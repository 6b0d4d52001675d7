#pragma once

namespace tk {

struct GameScene;

// Bonus money: the manager that works out the amounts and the pop-ups of the ship and the level-up.
void BuildBonusMoney(GameScene& scene);

}  // namespace tk
