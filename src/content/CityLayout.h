#pragma once

#include <array>

#include "engine/Color.h"

namespace tk {

// The city beside each map's highway, as an editor would have laid it out: building groups on a
// grid of plots, the sand piles of plots still to be built, the bridge over the open lanes, the
// props of each place and where the camera stands in each framing. The city lies toward +z of the
// plaza (screen left); the water and quay beyond z 88 are the harbour, kept free for the ship.
namespace city {

// How a plot's group behaves: staged by the buildings level once growth reaches its level; all
// shown once growth reaches its level; or staged from the start.
enum class Group { Staged, Plain, Always };

// What the plots of a map are built as.
enum class Style { Seaside, Mountain, Future };

struct Plot {
    int unlockGrowth;  // 0 for groups that do not wait for growth
    Group group;
};

inline constexpr int kColumns = 7;
inline constexpr int kRows = 3;
inline constexpr float kFirstX = -108.0f;
inline constexpr float kColumnStep = 36.0f;
inline constexpr float kFirstZ = 24.0f;
inline constexpr float kRowStep = 22.0f;
using Plots = std::array<std::array<Plot, kColumns>, kRows>;

constexpr Plot S0{0, Group::Always}, S1{1, Group::Staged}, S2{2, Group::Staged}, S3{3, Group::Staged},
    P1{1, Group::Plain}, P2{2, Group::Plain}, P3{3, Group::Plain};

struct CityLook {
    Style style;
    Color ground;  // the city's ground
    Color wallA;
    Color wallB;
    Color roof;
    Color accent;  // windows, lights, trims
    Color sand;    // the piles of plots still to be built
    Color bridge;
    Color prop;   // trees, masts, spires
    Plots plots;  // row 0 nearest the highway
};

inline constexpr std::array<CityLook, 3> kCities{{
    // A seaside town of white houses with terracotta roofs, palms and beach umbrellas.
    {Style::Seaside,
     Color::FromHex(0xE8D49A),
     Color::FromHex(0xF7F1E3),
     Color::FromHex(0xF2D7B6),
     Color::FromHex(0xD9603B),
     Color::FromHex(0x5FA8D3),
     Color::FromHex(0xD4B483),
     Color::FromHex(0xE0B15B),
     Color::FromHex(0x3F9E4D),
     {{{S0, S1, P1, S0, S2, S1, P2}, {S1, S2, S0, P2, S1, S3, S2}, {P3, S3, S2, S1, P1, S2, S3}}}},
    // A mountain city of grey stone and slate, glass towers and pines.
    {Style::Mountain,
     Color::FromHex(0xB7B9A9),
     Color::FromHex(0xD8DEE9),
     Color::FromHex(0x9AA5B1),
     Color::FromHex(0x2F4858),
     Color::FromHex(0x86C5DA),
     Color::FromHex(0xA39171),
     Color::FromHex(0x8D99AE),
     Color::FromHex(0x1B5E3B),
     {{{S1, S0, S2, P1, S0, S2, S1}, {P2, S1, S3, S0, S2, P1, S3}, {S2, S3, P3, S1, S3, S2, P2}}}},
    // A city of the future: white domes and towers, violet trims, cyan lights and spinning portals.
    {Style::Future,
     Color::FromHex(0x9AA3B5),
     Color::FromHex(0xF4F6FB),
     Color::FromHex(0xCFD8E8),
     Color::FromHex(0x7B2FF7),
     Color::FromHex(0x2CE8F5),
     Color::FromHex(0x8A8FA3),
     Color::FromHex(0x5C677D),
     Color::FromHex(0xE040FB),
     {{{S0, P1, S1, S2, S0, S1, P2}, {S2, S1, P3, S0, S3, S2, S1}, {S3, P2, S2, S1, S3, P3, S2}}}},
}};

// The bridge over the open lanes, beyond the canopy.
inline constexpr float kBridgeX = 52.0f;

// Where the camera looks (world x, z) in each framing. The toll view keeps the plaza as before;
// the city view stands off toward the city so that the city and the quay sit beside the lanes.
struct Framing {
    float lookX;
    float lookZ;
};
inline constexpr Framing kTollFraming{-25.0f, -14.0f};
inline constexpr std::array<Framing, 3> kCityFramings{{{-10.0f, 30.0f}, {-10.0f, 25.0f}, {-10.0f, 18.0f}}};

// Ambient traffic: side roads across the city, each with a spawner at one end; walkers on the
// quay and in the plots; portals of the future city.
struct SideRoad {
    float x;      // the road runs along z at this x
    float fromZ;  // the spawner's end
    float toZ;    // where its cars leave the scenery
};
inline constexpr std::array<SideRoad, 2> kSideRoads{{{-126.0f, 94.0f, 8.0f}, {126.0f, 8.0f, 94.0f}}};
inline constexpr int kWalkers = 8;
inline constexpr int kPortals = 3;

}  // namespace city
}  // namespace tk
