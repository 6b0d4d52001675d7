/*
 * Adds DebugOptions to the game manager's object and registers it as the DebugOptionSet service,
 * through which other code can reach it.
 */
#include "content/DebugOptionsBuilder.h"

#include "content/GameScene.h"
#include "core/GameManager.h"
#include "debug/DebugOptions.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "platform/DebugOptionSet.h"

namespace tk {

void BuildDebugOptions(GameScene& scene) {
    auto* options = scene.gameManager->gameObject().AddComponent<DebugOptions>();
    scene.world.SetService<DebugOptionSet>(options);
}

}  // namespace tk
