#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/GameScene.h"
#include "core/PlayerData.h"
#include "core/SceneData.h"
#include "engine/ScreenShape.h"

namespace tk {

class Game;
class GameObject;
class World;

// What a dump is made of. The game's own view is StateDumpSourceOf(game, ...); tests may assemble
// one by hand from a small world.
struct StateDumpSource {
    double time = 0;    // game seconds run
    int64_t frame = 0;  // frames run
    int shownScene = -1;
    std::vector<SceneData>* scenes = nullptr;
    PlayerData* playerData = nullptr;
    const World* world = nullptr;                        // where the multipliers component lives
    const GameObject* canvas = nullptr;                  // the root of the interface
    const std::vector<DumpSection>* sections = nullptr;  // what the features add
    ScreenShape screen{};                                // what the interface is laid out on
    // Where the shown map's open lanes have their gates, lane 1 first: screen rectangles in
    // interface units (x, y, width, height; y up), as the camera shows them now.
    std::vector<glm::vec4> gateRects;
};

StateDumpSource StateDumpSourceOf(Game& game, double time, int64_t frame);

// The state as one object with its members in a fixed order: "time", "frame", "shownScene",
// "scenes", "playerData", "multipliers", then the features' sections in the order they were built
// ("boosters" always among them, empty when no feature fills it), then "screen" (its size in
// pixels), "density" (pixels a CSS pixel), "lanes" (each open lane's gate on screen) and
// "interface" last, where every shown object has its "screenRect" in pixels (x, y, width,
// height, y down) and every shown text its "textSize" in CSS pixels. Nothing in it depends
// on addresses, the real clock or hash order, so equal runs give equal dumps byte for byte.
nlohmann::ordered_json BuildStateDump(const StateDumpSource& source);

// Two-space indents and a final newline; text that is not UTF-8 comes out as U+FFFD.
std::string StateDumpText(const nlohmann::ordered_json& dump);

// The key of each interface object under `canvas` in the dump, in hierarchy order: its name, or,
// where that name stands more than once under the canvas, the path from its nearest ancestor with a
// name of its own ("Parent/child"), which is how scripts name it too. What no such path tells apart
// (same-named siblings, or no ancestor with a unique name) gets its full path, then "#2", "#3", ...
struct InterfaceKey {
    const GameObject* object;
    std::string key;
};
std::vector<InterfaceKey> InterfaceKeys(const GameObject& canvas);

}  // namespace tk
