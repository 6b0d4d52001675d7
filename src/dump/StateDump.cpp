/*
 * Turns the running game into one ordered JSON object and then into text. StateDumpSourceOf
 * gathers pointers to the live records, world and interface, and projects the open lanes' gates
 * through the camera; BuildStateDump reads all of it into JSON, and StateDumpText prints that. The
 * source borrows what it points at, so it has to be used while the game is alive and before the
 * next frame moves things on. Interface objects are filed under the names InterfaceKeys gives
 * them, which are unique, so no object overwrites another.
 */
#include "dump/StateDump.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string_view>
#include <type_traits>

#include "content/Game.h"
#include "content/MapLayout.h"
#include "core/GameManager.h"
#include "core/Scene_Manager.h"
#include "economy/BonusMultipliers.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PressTargets.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "traffic/LaneManager.h"
#include "traffic/Toll.h"

namespace tk {

namespace {

using nlohmann::ordered_json;

template <class T>
ordered_json FieldValue(const T& field) {
    // Enums are written as their underlying number, so renumbering one changes the dump. A float
    // is widened to double without rounding, so 0.1f prints as 0.10000000149011612.
    if constexpr (std::is_enum_v<T>) {
        return static_cast<std::underlying_type_t<T>>(field);
    } else if constexpr (std::is_same_v<T, float>) {
        return static_cast<double>(field);
    } else {
        return field;
    }
}

template <class Record>
ordered_json RecordObject(Record& record) {
    ordered_json object = ordered_json::object();
    // ordered_json keeps insertion order, so members come out in the order VisitFields visits
    // them, and a field added to that visit appears in the dump with no change here.
    record.VisitFields(
        [&](std::string_view name, auto& field) { object[std::string(name)] = FieldValue(field); });
    return object;
}

ordered_json Multipliers(const World* world) {
    ordered_json out = ordered_json::object();
    out["finalMultiplier"] = static_cast<double>(BonusMultipliers::finalMultiplier);
    out["finalMoneyMultiplier"] = static_cast<double>(BonusMultipliers::finalMoneyMultiplier);
    out["finalExpMultiplier"] = static_cast<double>(BonusMultipliers::finalExpMultiplier);
    out["bonusCarAmount"] = BonusMultipliers::bonusCarAmount;
    out["isGateBonusActive"] = BonusMultipliers::isGateBonusActive;
    out["isNoAdsActive"] = BonusMultipliers::isNoAdsActive;
    out["isAlwaysX2"] = BonusMultipliers::isAlwaysX2;
    const BonusMultipliers* component = world ? world->FindObjectOfType<BonusMultipliers>(true) : nullptr;
    // The static values above are written even without a component; these five members are then
    // absent, so a reader must not count on them.
    if (component) {
        out["clickMultiplier"] = static_cast<double>(component->ClickMultiplier());
        out["speedAdMultiplier"] = static_cast<double>(component->SpeedAdMultiplier());
        out["rewardedMoneyMultiplier"] = static_cast<double>(component->RewardedMoneyMultiplier());
        out["clickMultActive"] = component->ClickMultActive();
        out["clickMultTimer"] = static_cast<double>(component->ClickMultTimer());
    }
    return out;
}

// Interface units (y up) to whole screen pixels (y down), as a tester reads a screenshot.
ordered_json PixelRect(const glm::vec4& r, const ScreenShape& screen) {
    const float k = screen.pixelsPerUnit;
    // The top edge is the screen height less the rectangle's upper edge. With a height of 800
    // units and 2 pixels a unit, (10, 700, 100, 40) has its top at 60 and becomes [20, 120, 200,
    // 80]. Each number is rounded by itself, so x plus width can differ by a pixel from the
    // rounded right edge.
    const float top = screen.size.y - (r.y + r.w);
    return ordered_json::array(
        {std::lround(r.x * k), std::lround(top * k), std::lround(r.z * k), std::lround(r.w * k)});
}

double Tenths(double v) {
    return std::round(v * 10.0) / 10.0;
}

ordered_json Interface(const GameObject* canvas, const ScreenShape& screen) {
    ordered_json out = ordered_json::object();
    if (!canvas) return out;
    for (const InterfaceKey& entry : InterfaceKeys(*canvas)) {
        const GameObject& object = *entry.object;
        const auto* text = object.GetComponent<Text>();
        const auto* button = object.GetComponent<Button>();
        const auto* slider = object.GetComponent<Slider>();
        // Plain containers get no entry, though InterfaceKeys has counted them, so their names
        // still affect the keys of the others.
        if (!text && !button && !slider && !object.GetComponent<Image>()) continue;
        ordered_json state = ordered_json::object();
        state["shown"] = object.activeInHierarchy();
        if (text) state["text"] = text->PlainText();
        if (button) state["usable"] = button->CanPress();
        // Whether a finger aiming at it lands on it: nothing in front, on the screen.
        if (button) state["reachable"] = PressReaches(*canvas, object);
        if (slider) state["value"] = static_cast<double>(slider->value());
        const auto* rect = object.GetComponent<RectTransform>();
        if (rect && object.activeInHierarchy()) {
            const glm::vec4 r = rect->ScreenRect();
            state["screenRect"] = PixelRect(r, screen);
            if (text && !text->text.empty()) {
                // Height on screen over the rectangle's own height gives the scale its parents
                // apply. A 40-unit rectangle shown 20 high has scale 0.5, so font size 24 at 1.5
                // points a unit is reported as 18. A rectangle without height counts as unscaled,
                // which avoids dividing by zero.
                const float unitScale = rect->size.y > 0.0f ? r.w / rect->size.y : 1.0f;
                state["textSize"] = Tenths(text->fontSize * unitScale * screen.pointsPerUnit);
            }
        }
        out[entry.key] = std::move(state);
    }
    return out;
}

struct Node {
    const GameObject* object;
    std::vector<const GameObject*> chain;  // from the canvas's child down to the object itself
};

// Walks depth first, each parent before its children, which sets the order of the keys. One chain
// serves the whole walk: each child is pushed and popped again, and each Node takes its own copy
// of the path so far.
void Collect(const GameObject& parent, std::vector<const GameObject*>& chain, std::vector<Node>& out) {
    for (const GameObject* child : parent.children()) {
        chain.push_back(child);
        out.push_back({child, chain});
        Collect(*child, chain, out);
        chain.pop_back();
    }
}

std::string JoinNames(const std::vector<const GameObject*>& chain, std::size_t from) {
    std::string out;
    for (std::size_t i = from; i < chain.size(); ++i) {
        if (i > from) out += '/';
        out += chain[i]->name;
    }
    return out;
}

}  // namespace

std::vector<InterfaceKey> InterfaceKeys(const GameObject& canvas) {
    std::vector<Node> nodes;
    std::vector<const GameObject*> chain;
    Collect(canvas, chain, nodes);

    // Every name is counted before any key is made, since a later object can make an earlier name
    // ambiguous.
    std::map<std::string, int, std::less<>> nameUses;
    for (const Node& node : nodes) ++nameUses[node.object->name];

    // The keys are what a script can press: a path starts at an object whose name is unique under
    // the canvas and goes down through children by name, as the game looks them up.
    std::vector<InterfaceKey> keys;
    keys.reserve(nodes.size());
    std::set<std::string, std::less<>> used;
    for (const Node& node : nodes) {
        const std::size_t self = node.chain.size() - 1;
        std::string key;
        if (nameUses[node.object->name] == 1) key = node.object->name;
        // Climbs from the parent and tries only the nearest ancestor with a unique name. Say Menu
        // holds Shop, and Shop holds two Rows with a Buy in each. The first Buy becomes
        // "Shop/Row/Buy"; that path does not lead to the second, which falls back to
        // "Menu/Shop/Row/Buy". Were Shop directly under the canvas, both paths would be equal and
        // the second would get "#2".
        for (std::size_t i = self; key.empty() && i-- > 0;) {
            if (nameUses[node.chain[i]->name] != 1) continue;
            std::string below = JoinNames(node.chain, i + 1);
            // Same-named siblings: a path by names only ever reaches the first of them.
            if (node.chain[i]->FindChild(below) == node.object) key = JoinNames(node.chain, i);
            break;
        }
        if (key.empty()) key = JoinNames(node.chain, 0);
        std::string unique = key;
        for (int nth = 2; used.contains(unique); ++nth) unique = key + "#" + std::to_string(nth);
        // The set takes a copy, so this has to come before the string is moved into the result.
        used.insert(unique);
        keys.push_back({node.object, std::move(unique)});
    }
    return keys;
}

StateDumpSource StateDumpSourceOf(Game& game, double time, int64_t frame) {
    StateDumpSource source;
    source.time = time;
    source.frame = frame;
    source.shownScene = game.gameManager().ShownScene();
    source.scenes = &game.gameManager().SceneDatas();
    source.playerData = &game.gameManager().GetPlayerData();
    source.world = &game.world();
    source.canvas = &game.canvas();
    source.sections = &game.dumpSections();
    source.screen = game.screen();
    const Camera* camera = game.world().mainCamera;
    const auto& maps = game.gameManager().sceneList;
    const int shown = source.shownScene;
    // The shown index must fit both the map list and the records, as each is indexed with it. If
    // any condition fails, gateRects stays empty and the dump has an empty "lanes" array.
    if (camera && shown >= 0 && shown < static_cast<int>(maps.size()) && maps[shown] && source.scenes &&
        shown < static_cast<int>(source.scenes->size())) {
        const auto& lanes = maps[shown]->LaneManagerList();
        const int open =
            std::clamp((*source.scenes)[shown].unlockedLaneCount, 0, static_cast<int>(lanes.size()));
        for (int i = 0; i < open; ++i) {
            const Toll* toll = lanes[i] ? lanes[i]->GetToll() : nullptr;
            if (!toll) continue;
            const GameObject* gate = &toll->gameObject();
            // The booth and its arm: a lane wide, a little deep, as tall as a car.
            const glm::vec3 at = gate->transform.position();
            const float half = layout::kLaneSpacing * 0.5f;
            // The bounds start inside out, so the first corner replaces both. lowest() is needed
            // because min() of a float is a small positive number.
            glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
            // Each bit of the counter picks one side of the box: bit 0 for x, bit 1 for height,
            // bit 2 for z. Corner 5 is x + 1.5, ground level and z + half. All eight are projected
            // because the camera's angle decides which ones are outermost.
            for (int corner = 0; corner < 8; ++corner) {
                const glm::vec3 p = at + glm::vec3(corner & 1 ? 1.5f : -1.5f, corner & 2 ? 4.0f : 0.0f,
                                                   corner & 4 ? half : -half);
                const glm::vec2 onScreen(camera->WorldToScreenPoint(p));
                lo = glm::min(lo, onScreen);
                hi = glm::max(hi, onScreen);
            }
            source.gateRects.emplace_back(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
        }
    }
    return source;
}

ordered_json BuildStateDump(const StateDumpSource& source) {
    ordered_json dump = ordered_json::object();
    dump["time"] = source.time;
    dump["frame"] = source.frame;
    dump["shownScene"] = source.shownScene;
    ordered_json scenes = ordered_json::array();
    if (source.scenes)
        for (SceneData& scene : *source.scenes) scenes.push_back(RecordObject(scene));
    dump["scenes"] = std::move(scenes);
    dump["playerData"] = source.playerData ? RecordObject(*source.playerData) : ordered_json::object();
    dump["multipliers"] = Multipliers(source.world);
    bool boosters = false;
    if (source.sections) {
        for (const DumpSection& section : *source.sections) {
            // Features that share a name add their members to one object.
            ordered_json part = section.state();
            // On a merge, a member present in both takes the later section's value. If either side
            // is not an object, the later section replaces the earlier one whole.
            if (dump.contains(section.name) && dump[section.name].is_object() && part.is_object())
                dump[section.name].update(part);
            else
                dump[section.name] = std::move(part);
            boosters = boosters || section.name == "boosters";
        }
    }
    if (!boosters) dump["boosters"] = ordered_json::array();
    const glm::ivec2 pixels = source.screen.Pixels();
    dump["screen"] = ordered_json::array({pixels.x, pixels.y});
    // With 3 pixels and 1.5 points a unit the density is 2; a screen with no point scale reports 1
    // instead of dividing by zero.
    dump["density"] =
        Tenths(source.screen.pointsPerUnit > 0.0f ? source.screen.pixelsPerUnit / source.screen.pointsPerUnit
                                                  : 1.0f);
    ordered_json lanes = ordered_json::array();
    for (std::size_t i = 0; i < source.gateRects.size(); ++i)
        lanes.push_back({{"lane", i + 1}, {"gateScreenRect", PixelRect(source.gateRects[i], source.screen)}});
    dump["lanes"] = std::move(lanes);
    dump["interface"] = Interface(source.canvas, source.screen);
    return dump;
}

std::string StateDumpText(const ordered_json& dump) {
    // The replace handler matters because the default one throws on invalid UTF-8, which would
    // lose the whole dump over one bad string. Passing false leaves valid non-ASCII text as it is,
    // and a number that is not finite is printed as null.
    return dump.dump(2, ' ', false, ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace tk
