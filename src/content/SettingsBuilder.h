#pragma once

namespace tk {

struct GameScene;

// The gear in the top bar and the settings panel it opens: sound and its volume, the money
// notation, less motion and, where the device can, a buzz on taps.
void BuildSettings(GameScene& scene);

}  // namespace tk
