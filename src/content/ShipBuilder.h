#pragma once

namespace tk {

struct GameScene;

// The one ship of the game in the harbour beside the city: four ship models, four flying-saucer
// models for the third map, its voyages and the bonus money button it carries into the dock.
void BuildShip(GameScene& scene);

}  // namespace tk
