/*
 * Creates the scene's child objects; a shape is a plain node that also gets a scale and a coloured
 * mesh.
 */
#include "content/Shapes.h"

#include "engine/World.h"

namespace tk {

GameObject* AddShape(World& world, GameObject* parent, std::string name, glm::vec3 position, glm::vec3 size,
                     Color color, MeshShape shape) {
    GameObject* o = AddNode(world, parent, std::move(name), position);
    // The size becomes the local scale, so children of a shape would be stretched too.
    o->transform.SetLocalScale(size);
    auto* mesh = o->AddComponent<MeshRenderer>();
    mesh->shape = shape;
    mesh->material.color = color;
    return o;
}

GameObject* AddNode(World& world, GameObject* parent, std::string name, glm::vec3 position) {
    GameObject* o = world.CreateObject(std::move(name), parent);
    o->transform.SetLocalPosition(position);
    return o;
}

}  // namespace tk
