#pragma once

namespace tk {

struct GameScene;

// What the game reports to the outside services: the analytics manager, the app-event starter and
// the component that keeps the event log flushed. They sit on the game manager's object, which
// starts them at its place in the start-up.
void BuildAnalytics(GameScene& scene);

}  // namespace tk
