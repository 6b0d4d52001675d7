/*
 * Builds a JSON snapshot of a game: its saved records, its income multipliers and what its
 * interface shows. StateDumpSourceOf gathers pointers into the live game, BuildStateDump reads
 * through them and StateDumpText turns the result into text, so the source may be used only while
 * that game exists. A null pointer in the source gives an empty or shorter part, and the top-level
 * keys stay the same. InterfaceKeys names the objects under the canvas for the interface part.
 */
#include "app/StateDump.h"

#include <map>
#include <string_view>
#include <type_traits>

#include "content/Game.h"
#include "core/GameManager.h"
#include "economy/BonusMultipliers.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace tk {

namespace {

using nlohmann::ordered_json;

// Enums are stored as their underlying number. The last branch is compiled only for the remaining
// types, which need a JSON conversion of their own.
template <class T>
ordered_json FieldValue(const T& field) {
    if constexpr (std::is_enum_v<T>) {
        return static_cast<std::underlying_type_t<T>>(field);
    } else if constexpr (std::is_same_v<T, float>) {
        return static_cast<double>(field);
    } else {
        return field;
    }
}

// The record lists its own fields through VisitFields, and the ordered JSON keeps them in the
// order visited.
template <class Record>
ordered_json RecordObject(Record& record) {
    ordered_json object = ordered_json::object();
    record.VisitFields([&](std::string_view name, auto& field) { object[std::string(name)] = FieldValue(field); });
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
    // The values above are static and need no world; those below belong to a component and are
    // left out when there is none.
    const BonusMultipliers* component = world ? world->FindObjectOfType<BonusMultipliers>(true) : nullptr;
    if (component) {
        out["clickMultiplier"] = static_cast<double>(component->ClickMultiplier());
        out["speedAdMultiplier"] = static_cast<double>(component->SpeedAdMultiplier());
        out["rewardedMoneyMultiplier"] = static_cast<double>(component->RewardedMoneyMultiplier());
        out["clickMultActive"] = component->ClickMultActive();
        out["clickMultTimer"] = static_cast<double>(component->ClickMultTimer());
    }
    return out;
}

ordered_json Interface(const GameObject* canvas) {
    ordered_json out = ordered_json::object();
    if (!canvas) return out;
    for (const InterfaceKey& entry : InterfaceKeys(*canvas)) {
        const GameObject& object = *entry.object;
        const auto* text = object.GetComponent<Text>();
        const auto* button = object.GetComponent<Button>();
        const auto* slider = object.GetComponent<Slider>();
        // Skipped objects still took part in InterfaceKeys, so a plain container can lengthen
        // another object's key. An object with only an image reports just "shown".
        if (!text && !button && !slider && !object.GetComponent<Image>()) continue;
        ordered_json state = ordered_json::object();
        state["shown"] = object.activeInHierarchy();
        if (text) state["text"] = text->PlainText();
        if (button) state["usable"] = button->CanPress();
        if (slider) state["value"] = static_cast<double>(slider->value());
        out[entry.key] = std::move(state);
    }
    return out;
}

// The names are views into the objects' own strings, so no object may be renamed or destroyed
// while nodes are in use.
struct Node {
    const GameObject* object;
    std::vector<std::string_view> names;  // from the canvas's child down to the object itself
};

// Walks depth first, a parent before its children. `path` is shared by the whole walk: each push
// is undone after the child's subtree, and each node keeps a copy.
void Collect(const GameObject& parent, std::vector<std::string_view>& path, std::vector<Node>& out) {
    for (const GameObject* child : parent.children()) {
        path.push_back(child->name);
        out.push_back({child, path});
        Collect(*child, path, out);
        path.pop_back();
    }
}

// Joins the last `length` names: Shop, Row, Buy with length 2 gives "Row/Buy". `length` must not
// exceed the number of names, or the unsigned start index wraps.
std::string Suffix(const std::vector<std::string_view>& names, std::size_t length) {
    std::string out;
    for (std::size_t i = names.size() - length; i < names.size(); ++i) {
        if (!out.empty()) out += '/';
        out += names[i];
    }
    return out;
}

}  // namespace

// Gives each object the shortest path ending that no other has: with Shop/Buy and Bank/Buy, "Buy"
// counts 2, so both keep their parent's name. Every ending must be counted before the first key is
// chosen.
std::vector<InterfaceKey> InterfaceKeys(const GameObject& canvas) {
    std::vector<Node> nodes;
    std::vector<std::string_view> path;
    Collect(canvas, path, nodes);

    // How many objects each path ending stands for.
    std::map<std::string, int, std::less<>> uses;
    for (const Node& node : nodes)
        for (std::size_t length = 1; length <= node.names.size(); ++length) ++uses[Suffix(node.names, length)];

    std::vector<InterfaceKey> keys;
    keys.reserve(nodes.size());
    std::map<std::string, int, std::less<>> twinsSeen;
    for (const Node& node : nodes) {
        std::string key;
        for (std::size_t length = 1; length <= node.names.size() && key.empty(); ++length) {
            std::string suffix = Suffix(node.names, length);
            if (uses[suffix] == 1) key = std::move(suffix);
        }
        // No ending is unique for siblings of one name, or for a path that also ends a deeper one.
        // Two Rows under List become "List/Row" and "List/Row#2", numbered in tree order; a
        // top-level Buy beside Shop/Buy stays "Buy".
        if (key.empty()) {
            std::string full = Suffix(node.names, node.names.size());
            const int nth = ++twinsSeen[full];
            key = nth == 1 ? full : full + "#" + std::to_string(nth);
        }
        keys.push_back({node.object, std::move(key)});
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
    // Running boosters join here once the game has them.
    dump["boosters"] = ordered_json::array();
    dump["interface"] = Interface(source.canvas);
    return dump;
}

// Invalid UTF-8 in a string is written as the replacement character; the library's default would
// throw instead.
std::string StateDumpText(const ordered_json& dump) {
    return dump.dump(2, ' ', false, ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace tk
