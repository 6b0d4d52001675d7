#pragma once

#include <string_view>

#include <glm/glm.hpp>

#include "engine/Color.h"

namespace tk {

class Painter;

// Draws the named icon into the largest square centred in `rect` (reference units). A white tint
// leaves the icon in its own colours; any other tint recolours its main part. False for a name we
// do not know, so the caller can draw a plain shape instead.
//
// Icons: ad, coin, lock, warning, camera, tap, car, gate, money, lane, traffic, city, buildings, ship.
bool DrawIcon(Painter& painter, std::string_view name, const glm::vec4& rect, Color tint);

}  // namespace tk
