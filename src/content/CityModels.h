#pragma once

#include "content/CityLayout.h"

namespace tk {

class GameObject;
class World;

// The models of each city's style, built under `parent` at its origin (the plot's centre on the
// ground). `variant` varies heights and colours from plot to plot.
namespace city {

// Stage 0, 1 or 2 of a staged group: from a small house to a tower.
void BuildStage(World& world, GameObject* parent, const CityLook& look, int stage, int variant);
// A group without stages: a park, a grove or a landing pad.
void BuildPlainGroup(World& world, GameObject* parent, const CityLook& look, int variant);
// The sand of a plot still to be built.
void BuildSandPile(World& world, GameObject* parent, const CityLook& look);
// The bridge over `lanes` open lanes, centred on the highway's left verge at the origin.
void BuildBridge(World& world, GameObject* parent, const CityLook& look, int lanes);
// A tree of the place: a palm, a pine or a light mast.
void BuildTree(World& world, GameObject* parent, const CityLook& look);
// A walker: legs, body and head, about two units tall.
void BuildWalker(World& world, GameObject* parent, Color shirt);

}  // namespace city
}  // namespace tk
