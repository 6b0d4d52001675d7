#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/UiBuilder.h"

namespace tk {

class GameManager;
class GameObject;
class World;

// One named part of the state dump, written by the feature that owns that state.
struct DumpSection {
    std::string name;
    std::function<nlohmann::ordered_json()> state;
};

// What every feature builder reaches while the scene is put together. The roots are still
// inactive: a builder adds objects and components and wires them to the game manager, and the game
// wakes everything once every feature is built.
struct GameScene {
    World& world;
    UiBuilder ui;
    GameObject* camera = nullptr;
    GameObject* canvas = nullptr;      // the interface root, laid out on the 720 x 1280 screen
    GameObject* laneLabels = nullptr;  // each lane's income label and gate slider; drawn under every panel
    // The windows that take the screen for a while (the map panel, every pop-up, the advert): they
    // draw over all the buttons, badges and labels of the features, in the order they are built.
    GameObject* popUps = nullptr;
    GameObject* maps = nullptr;      // the map controllers' parent
    GameObject* boosters = nullptr;  // the game-wide multipliers and what switches them
    GameManager* gameManager = nullptr;
    std::vector<DumpSection>* dumpSections = nullptr;
    uint64_t seed = 0;                      // the game's seed, for features that draw numbers of their own
    bool hostPrefersReducedMotion = false;  // the system's wish, the default of the player's setting

    void AddDumpSection(std::string name, std::function<nlohmann::ordered_json()> state) {
        dumpSections->push_back({std::move(name), std::move(state)});
    }
};

}  // namespace tk
