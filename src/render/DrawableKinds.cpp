/*
 * Classifies a component by trying dynamic_casts in turn and remembers the answer for its concrete
 * type.
 */
#include "render/DrawableKinds.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace tk {

Drawable DrawableKinds::Learn(const Component& component, const std::type_info* type) {
    Drawable kind = Drawable::None;
    if (dynamic_cast<const MeshRenderer*>(&component))
        kind = Drawable::Mesh;
    else if (dynamic_cast<const SpriteRenderer*>(&component))
        kind = Drawable::Sprite;
    else if (dynamic_cast<const ParticleSystem*>(&component))
        kind = Drawable::Particles;
    // None is stored too, so components that draw nothing also skip the casts next time.
    known_.emplace_back(type, kind);
    return kind;
}

}  // namespace tk
