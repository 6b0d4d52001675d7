#pragma once

#include <cstdint>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/Component.h"

namespace tk {

enum class Drawable : uint8_t { None, Mesh, Sprite, Particles };

// What the world renderer draws of a component, found once per concrete type and then looked up
// by its type_info: a busy frame meets some 5,000 components, and up to three dynamic_casts for
// each, every frame, were a good part of walking the scene. Subclasses of the drawn components
// still count, as they did with the casts.
class DrawableKinds {
  public:
    Drawable Of(const Component& component) {
        const std::type_info* type = &typeid(component);
        for (const auto& [known, kind] : known_)
            if (known == type) return kind;
        return Learn(component, type);
    }

  private:
    Drawable Learn(const Component& component, const std::type_info* type);

    std::vector<std::pair<const std::type_info*, Drawable>> known_;
};

}  // namespace tk
