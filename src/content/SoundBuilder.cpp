/*
 * Puts GameSounds on the game manager's own object and copies two pointers from the manager, which
 * must be set before this runs.
 */
#include "content/SoundBuilder.h"

#include "content/GameScene.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "world/GameSounds.h"

namespace tk {

void BuildSounds(GameScene& scene) {
    GameManager* manager = scene.gameManager;
    auto* sounds = manager->gameObject().AddComponent<GameSounds>();
    sounds->currencyManager = manager->currencyManager;
    sounds->shipManager = manager->shipManager;
}

}  // namespace tk
