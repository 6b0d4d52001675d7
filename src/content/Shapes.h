#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/Color.h"
#include "engine/render/MeshRenderer.h"

namespace tk {

class GameObject;
class World;

// A child object drawn as one flat-shaded shape: `size` is its extent along its own axes.
GameObject* AddShape(World& world, GameObject* parent, std::string name, glm::vec3 position, glm::vec3 size,
                     Color color, MeshShape shape = MeshShape::Box);

// An empty child object: a marker, a pivot or a group.
GameObject* AddNode(World& world, GameObject* parent, std::string name, glm::vec3 position = glm::vec3(0.0f));

}  // namespace tk
