/*
 * Adds the analytics components to the game manager's own object, which must exist by then. The
 * manager keeps pointers to the first two; the flusher is added last and works unreferenced.
 */
#include "content/AnalyticsBuilder.h"

#include "analytics/AnalyticsManager.h"
#include "analytics/AppEventsManager.h"
#include "analytics/EventLogFlusher.h"
#include "content/GameScene.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"

namespace tk {

void BuildAnalytics(GameScene& scene) {
    GameManager* manager = scene.gameManager;
    GameObject& object = manager->gameObject();
    manager->analyticsManager = object.AddComponent<AnalyticsManager>();
    manager->appEventsManager = object.AddComponent<AppEventsManager>();
    object.AddComponent<EventLogFlusher>();
}

}  // namespace tk
