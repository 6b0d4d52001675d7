#pragma once

#include "content/MapLayout.h"

namespace tk {

class GameObject;
class Scene_Manager;
class World;
struct GameScene;

// Builds one map under `parent`: ground, city area, water and its lanes with their gates, barriers
// and markers, plus each lane's income label and gate slider under `laneLabels` (an interface group).
Scene_Manager* BuildMap(World& world, GameObject* parent, int mapIndex, const layout::MapLayout& map,
                        GameObject* laneLabels);

// Every map of the layout under the scene's maps root, handed to the game manager in map order.
void BuildMaps(GameScene& scene);

}  // namespace tk
