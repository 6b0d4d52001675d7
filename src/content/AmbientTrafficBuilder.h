#pragma once

namespace tk {

class World;
struct GameScene;

// The life around the plaza on every map: cars on the side roads of the city, walkers between
// its plots and, in the city of the future, spinning portals.
void BuildAmbientTraffic(GameScene& scene);

// The ambient car template, "Car".
void RegisterAmbientCarTemplate(World& world);

}  // namespace tk
