#pragma once

namespace tk {

struct GameScene;

// Where the money comes from: the tally beside the ledger, and the dump's "income" section.
// After the maps, whose number it lists.
void BuildIncome(GameScene& scene);

}  // namespace tk
