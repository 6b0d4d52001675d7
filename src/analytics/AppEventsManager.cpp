/*
 * Activates the app at once on an app-event service that is already up, or else starts the service
 * and activates from its callback.
 */
#include "analytics/AppEventsManager.h"

#include "engine/World.h"
#include "platform/AppEventService.h"
#include "platform/Log.h"

namespace tk {

void AppEventsManager::Init() {
    AppEventService* service = world().GetService<AppEventService>();
    if (!service) return;
    if (service->IsInitialized()) {
        service->ActivateApp();
    } else {
        // The callback captures this component, which must still exist when it runs.
        service->Init([this] { InitCallback(); });
    }
}

void AppEventsManager::InitCallback() {
    AppEventService* service = world().GetService<AppEventService>();
    if (!service) return;
    if (service->IsInitialized()) {
        service->ActivateApp();
    } else {
        Log::Write("AppEventsManager: the app-event service failed to initialise");
    }
}

}  // namespace tk
