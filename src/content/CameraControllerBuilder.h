/*
 * Adds the camera controller, its switch button and its dump section.
 */
#pragma once

namespace tk {

struct GameScene;

void BuildCameraController(GameScene& scene);

}  // namespace tk
