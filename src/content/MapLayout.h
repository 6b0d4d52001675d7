#pragma once

#include <array>

#include "engine/Color.h"

namespace tk {

// The scenery data of the maps, as an editor would have laid it out. Lanes run along world x
// (cars drive toward +x); lane k of a map stands 6.4 units further toward −z than lane k − 1.
namespace layout {

inline constexpr float kLaneSpacing = 6.4f;
inline constexpr float kRoadWidth = 6.4f;
inline constexpr float kSpawnX = -130.0f;  // hidden below the interface in both camera framings
inline constexpr float kStopX = 0.0f;      // where the toll car's nose stops
inline constexpr float kGateX = 2.5f;      // the barrier arm, just ahead of the stop point
inline constexpr float kExitX = 170.0f;    // cars are parked within 20 units of it, off screen
inline constexpr float kRoadStartX = -150.0f;
inline constexpr float kRoadEndX = 190.0f;
inline constexpr int kGateModels = 5;

struct MapLayout {
    int laneCount;
    Color grass;
    Color cityGround;
    Color roofAccent;
};

inline constexpr std::array<MapLayout, 3> kMaps{{
    {6, Color::FromHex(0x7CC35A), Color::FromHex(0xE8D49A), Color::FromHex(0xE76F51)},
    {8, Color::FromHex(0x9BC95B), Color::FromHex(0xE9C46A), Color::FromHex(0x457B9D)},
    {12, Color::FromHex(0x6BB38E), Color::FromHex(0xD9CBA3), Color::FromHex(0x8338EC)},
}};

// The camera looks down the road from behind the queue; screen up is world +x, screen right −z.
inline constexpr float kCameraPitch = 42.0f;
inline constexpr float kCameraYaw = 90.0f;
inline constexpr float kCameraLookX = -25.0f;
inline constexpr float kCameraLookZ = -14.0f;
inline constexpr float kCameraTollSize = 70.0f;

}  // namespace layout
}  // namespace tk
