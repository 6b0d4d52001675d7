/*
 * Builds the map chooser: a round button on the canvas that opens it, and a panel with one card
 * for each entry of a fixed table. A loop turns the entries into buttons, and an entry's index is
 * what ties its card to a map. The SceneButtonsManager is added to the panel after the cards; it
 * receives the warning icon, answers the open and close buttons and is handed to the game manager.
 * A dump section reads the state of the panel and of each card back through it.
 */
#include "content/MapSelectionBuilder.h"

#include <array>
#include <string>

#include "content/GameScene.h"
#include "content/Palette.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CloseButton.h"
#include "engine/ui/Image.h"
#include "world/SceneButtonsManager.h"

namespace tk {

namespace {

// What a card shows of its own besides its level; size, icons and layout are shared. The pointers
// refer to string literals, so nothing has to free them.
struct MapCard {
    const char* title;
    const char* place;
    Color color;
};

// Entry i stands for map i and has the same colour as that map's roofAccent in layout::kMaps. The
// two arrays are separate, so a map added there gets no card until an entry is added here.
constexpr std::array<MapCard, 3> kCards{{
    {"HIGHWAY 1", "Seaside Town", Color::FromHex(0xE76F51)},
    {"HIGHWAY 2", "Mountain City", Color::FromHex(0x457B9D)},
    {"HIGHWAY 3", "Future City", Color::FromHex(0x8338EC)},
}};

}  // namespace

// The canvas, the pop-up root and the game manager must exist before this call, because all three
// are used directly.
void BuildMapSelection(GameScene& scene) {
    UiBuilder& ui = scene.ui;
    GameObject* canvas = scene.canvas;

    Button* open = ui.ButtonObject(canvas, "mapSelectionButton", {1, 0}, {-80, 690}, {116, 116},
                                   palette::kButtonPurple, ImageShape::Circle);
    ui.Icon(&open->gameObject(), "Icon", kCentre, {0, 8}, {60, 60}, "lane", palette::kText);
    ui.Label(&open->gameObject(), "Text", kBottom, {0, 16}, {112, 30}, "MAPS", 24, palette::kText,
             TextAlign::Center, true);
    Image* warning = ui.Icon(&open->gameObject(), "mapWarningIcon", {0, 1}, {12, -12}, {40, 40}, "warning",
                             palette::kNotification);
    // Hidden from the start; the manager reaches it through warningIcon, set further down once the
    // manager exists.
    warning->gameObject().SetActive(false);

    // The panel is active while the game starts, so that its buttons are collected; Init hides it.
    GameObject* panel =
        ui.Panel(scene.popUps, "mapSelectionPanel", kCentre, {0, 40}, {600, 780}, palette::kPanel);
    // A press on the panel stops there, whatever lies under it.
    panel->GetComponent<Image>()->raycastTarget = true;
    ui.Label(panel, "Title", kTop, {0, -44}, {560, 56}, "MAPS", 40, palette::kText, TextAlign::Center, true);
    Button* close = ui.ButtonObject(panel, "mapPanelCloseButton", {1, 1}, {-46, -46}, {64, 64},
                                    palette::kStopRed, ImageShape::Circle);
    ui.Label(&close->gameObject(), "Text", kCentre, {0, 0}, {60, 60}, "X", 34, palette::kText,
             TextAlign::Center, true);
    // Makes the X the button that Escape presses; what a press does is set by its listener below.
    close->gameObject().AddComponent<CloseButton>();
    for (std::size_t i = 0; i < kCards.size(); ++i) {
        const MapCard& card = kCards[i];
        // Cards are 180 high and 210 apart, which leaves gaps of 30. With the 30 subtracted below,
        // their offsets are 140, -70 and -280, so the last card ends at -370, just inside the
        // panel's lower edge at -390.
        const float y = 170.0f - static_cast<float>(i) * 210.0f;
        Button* button = ui.ButtonObject(panel, "sceneButton" + std::to_string(i), kCentre, {0, y - 30},
                                         {520, 180}, card.color);
        GameObject& o = button->gameObject();
        // The cards carry this tag and the X in the same panel does not, so a search by tag finds
        // the cards alone.
        o.tag = SceneButtonsManager::kButtonTag;
        ui.Label(&o, "Title", {0, 0.5f}, {190, 28}, {340, 56}, card.title, 40, palette::kText,
                 TextAlign::Left, true);
        ui.Label(&o, "Place", {0, 0.5f}, {190, -30}, {340, 44}, card.place, 28, palette::kText,
                 TextAlign::Left);
        ui.Icon(&o, "Icon", {1, 0.5f}, {-70, 0}, {90, 90}, "city", palette::kText);
        // The dump section looks this bar up by name. If only one of the two names is changed,
        // every card is reported as not selected.
        GameObject* selected = ui.Panel(&o, "SelectedFrame", kBottom, {0, 8}, {500, 12}, palette::kGold);
        selected->SetActive(false);
        // The lock stands over the skyline, beside the card's name, which still tells what it locks.
        GameObject* lock = ui.Panel(&o, "LockImage", kCentre, {0, 0}, {520, 180}, palette::kDimmer);
        ui.Icon(lock, "Icon", {1, 0.5f}, {-80, 16}, {70, 70}, "lock", palette::kText);
        // The level grows by one step per map: card 0 reads LEVEL 0, card 1 one times
        // requiredLevelToUnlock, card 2 twice that. The text is set once, here.
        ui.Label(lock, "Level", {1, 0.5f}, {-80, -44}, {150, 36},
                 "LEVEL " + std::to_string(static_cast<int>(i) * SceneButtonsManager::requiredLevelToUnlock),
                 28, palette::kText, TextAlign::Center, true);
        lock->SetActive(false);
    }

    auto* manager = panel->AddComponent<SceneButtonsManager>();
    manager->warningIcon = &warning->gameObject();
    // The listeners run after this function has returned, so they hold a copy of the pointer and
    // not a reference to the local variable.
    open->AddListener([manager] { manager->EnableThis(); });
    close->AddListener([manager] { manager->DisableThis(); });
    scene.gameManager->sceneButtonsManager = manager;

    scene.AddDumpSection("mapSelection", [manager] {
        nlohmann::ordered_json buttons = nlohmann::ordered_json::array();
        // The position in Buttons() is taken as the map number, so that list has to be in map
        // order for the dump to be right.
        for (std::size_t i = 0; i < manager->Buttons().size(); ++i) {
            const GameObject& o = manager->Buttons()[i]->gameObject();
            const GameObject* frame = o.FindChild("SelectedFrame");
            buttons.push_back({{"map", static_cast<int>(i)},
                               {"unlocked", manager->IsMapUnlocked(static_cast<int>(i))},
                               {"seen", manager->IsMapSeen(static_cast<int>(i))},
                               {"selected", frame && frame->activeSelf()}});
        }
        return nlohmann::ordered_json{{"panelShown", manager->gameObject().activeSelf()},
                                      {"selectedMapIndex", manager->SelectedMapIndex()},
                                      {"warningIcon", manager->warningIcon->activeSelf()},
                                      {"buttons", std::move(buttons)}};
    });
}

}  // namespace tk
