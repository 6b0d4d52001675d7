#pragma once

namespace tk {

struct GameScene;

// The game's sounds, asked of the host's audio service as the game's events happen. After the
// ship and the ledger, which it listens to.
void BuildSounds(GameScene& scene);

}  // namespace tk
