/*
 * Builds the widgets of eight upgrades, five in the bottom panel and three in a city panel that
 * starts closed, and hands them all to a single UpgradeUI as rows keyed by UpgradeType. The two
 * row helpers only create widgets; the main function places them, fills the rows and adds the
 * components that hold the notification marks. The finished components are stored in the game
 * manager, and its upgrade shop is copied into UpgradeUI, so the shop must be set before this
 * runs. A dump section then reports prices and buying state from the same UpgradeUI.
 */
#include "content/UpgradePanelBuilder.h"

#include <string>

#include <nlohmann/json.hpp>

#include "analytics/EventNames.h"
#include "content/GameScene.h"
#include "content/Palette.h"
#include "core/GameManager.h"
#include "core/Scene_Manager.h"
#include "economy/DudUpgradeButtonManager.h"
#include "economy/DudUpgradeUIManager.h"
#include "economy/UpgradeShop.h"
#include "economy/UpgradeUI.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/ClosesOnOutsidePress.h"
#include "engine/ui/Image.h"
#include "engine/ui/PressTargets.h"
#include "engine/ui/TextBesideIcon.h"

namespace tk {

namespace {

using nlohmann::ordered_json;

// A price beside its coin while the amount is short; a long one takes the whole row.
void KeepBesideIcon(Text& price, GameObject& coin, glm::vec2 besideOffset, glm::vec2 besideSize,
                    glm::vec2 wholeSize) {
    // The component sits on the label's object and keeps pointers to the label and the coin. It
    // gets both layouts up front: the offset and size beside the coin, and the size for the whole
    // row.
    auto* fit = price.gameObject().AddComponent<TextBesideIcon>();
    fit->label = &price;
    fit->icon = &coin;
    fit->besideOffset = besideOffset;
    fit->besideSize = besideSize;
    fit->wholeSize = wholeSize;
}

// One of the five main upgrade buttons of the bottom panel.
UpgradeUI::Row MainUpgradeButton(UiBuilder& ui, GameObject* panel, const std::string& name, float x,
                                 const std::string& title, const std::string& icon,
                                 const std::string& priceName, const std::string& levelName,
                                 const std::string& badgeName) {
    // The callers place these 142 apart and they are 138 wide, which leaves gaps of 4. The
    // outermost, at 284, ends at 353, inside the panel's half width of 360.
    Button* button = ui.ButtonObject(panel, name, kCentre, {x, -4}, {138, 214}, palette::kButton);
    GameObject* o = &button->gameObject();
    ui.Label(o, "Title", kTop, {0, -22}, {134, 30}, title, 24, palette::kTextDark, TextAlign::Center, true);
    ui.Icon(o, "Icon", kTop, {0, -76}, {66, 66}, icon, palette::kTextDark);
    Text* level = ui.Label(o, levelName, kCentre, {0, -22}, {134, 30}, "Lvl 0", 24, palette::kTextDark);
    GameObject* priceRow = ui.Panel(o, "Price", kBottom, {0, 30}, {134, 44}, palette::kPanel);
    Image* coin = ui.Icon(priceRow, "Coin", {0, 0.5f}, {17, 0}, {26, 26}, "coin", palette::kGold);
    Text* price = ui.Label(priceRow, priceName, kCentre, {14, 0}, {102, 40}, "10", 26, palette::kText,
                           TextAlign::Center, true);
    // In a row 134 wide the coin's right edge is 37 left of the centre, and a label 102 wide
    // centred at 14 starts exactly there. The whole-row size of 128 leaves 3 free at both ends.
    KeepBesideIcon(*price, coin->gameObject(), {14, 0}, {102, 40}, {128, 40});
    // Same anchor, offset and size as the price row, so the free badge takes the price's place
    // when it is shown. It starts hidden.
    GameObject* badge = ui.Panel(o, badgeName, kBottom, {0, 30}, {134, 44}, palette::kButtonPurple);
    ui.Icon(badge, "Ad", {0, 0.5f}, {22, 0}, {30, 30}, "ad", palette::kText);
    ui.Label(badge, "Free", kCentre, {14, 0}, {80, 40}, "FREE", 24, palette::kText, TextAlign::Center, true);
    badge->SetActive(false);
    // The explanation is not set for these rows; only the city rows have such a text.
    return {.button = button, .price = price, .level = level, .badge = badge};
}

// A city upgrade's row, and the mark that says it is worth a look.
struct CityWidgets {
    UpgradeUI::Row row;
    GameObject* mark;
};

CityWidgets CityUpgradeButton(UiBuilder& ui, GameObject* panel, const std::string& name, float y,
                              const std::string& title, const std::string& icon, const std::string& prefix) {
    // Icon, then what it is and what it does (the longest, "Increase Offline Gains 40%", at full
    // size), then its level over its price.
    Button* button = ui.ButtonObject(panel, name, kCentre, {0, y}, {650, 104}, palette::kButton);
    GameObject* o = &button->gameObject();
    ui.Icon(o, "Icon", {0, 0.5f}, {50, 0}, {64, 64}, icon, palette::kTextDark);
    // The texts are centred at 275 and 360 wide, so they run from 95 to 455 from the left edge.
    // That clears the icon, which ends at 82, and the price row, which starts at 506.
    ui.Label(o, "Title", {0, 0.5f}, {275, 22}, {360, 34}, title, 28, palette::kTextDark, TextAlign::Left,
             true);
    Text* explanation = ui.Label(o, prefix + "ExplanationText", {0, 0.5f}, {275, -18}, {360, 32}, "", 24,
                                 palette::kTextDark, TextAlign::Left);
    // The ship's label has a longer name than the others: "shipUpgradeLevelTxt" against
    // "cityGrowthLevelTxt". Anything that looks these labels up by name depends on the difference.
    Text* level = ui.Label(o, prefix + (name == "ship" ? "UpgradeLevelTxt" : "LevelTxt"), {1, 0.5f},
                           {-76, 24}, {136, 32}, "Lvl 0", 24, palette::kTextDark);
    GameObject* priceRow = ui.Panel(o, "Price", {1, 0.5f}, {-76, -18}, {136, 42}, palette::kPanel);
    Image* coin = ui.Icon(priceRow, "Coin", {0, 0.5f}, {18, 0}, {26, 26}, "coin", palette::kGold);
    Text* price = ui.Label(priceRow, prefix + "UpgradePriceTxt", kCentre, {16, 0}, {98, 38}, "", 24,
                           palette::kText, TextAlign::Center, true);
    KeepBesideIcon(*price, coin->gameObject(), {16, 0}, {98, 38}, {130, 38});
    GameObject* mark =
        ui.Panel(o, "Notification", {1, 1}, {-8, -8}, {26, 26}, palette::kNotification, ImageShape::Circle);
    mark->SetActive(false);
    return {{.button = button, .price = price, .level = level, .explanation = explanation}, mark};
}

// The shown map's eight upgrades in numbers: what each costs, whether the money covers it, and
// whether a tap on its button now buys it (or, for the free one, starts its advert). The button's
// own `usable` in the interface section may lag the money by up to the panel's refresh; a tap
// meets the button, so canBuyNow follows the button.
void AddUpgradesDump(GameScene& scene, UpgradeUI* upgrades) {
    GameObject* canvas = scene.canvas;
    // The lambda keeps plain pointers and runs when a dump is taken, so the panel and the canvas
    // must outlive the section.
    scene.AddDumpSection("upgrades", [upgrades, canvas] {
        ordered_json out = ordered_json::object();
        const Scene_Manager* map = upgrades->SceneManager();
        // Without a map or a shop there are no prices to read, so the section is an empty object.
        if (!map || !upgrades->upgradeShop) return out;
        const SceneData& s = map->GetSceneData();
        // Relies on the upgrades being numbered from 0 without gaps and on `empty` coming right
        // after the last one. A new upgrade belongs before `empty`, or it is left out here.
        for (int32_t i = 0; i < static_cast<int32_t>(UpgradeType::empty); ++i) {
            const auto type = static_cast<UpgradeType>(i);
            const Button* button = upgrades->ButtonOf(type);
            const bool atMax = upgrades->IsAtMax(type);
            ordered_json entry = ordered_json::object();
            entry["price"] = upgrades->upgradeShop->GetPrice(s, type);
            // An upgrade at its maximum is reported as not affordable, however much money there
            // is.
            entry["affordable"] = !atMax && upgrades->upgradeShop->IsMoneyEnoughFor(s, type);
            entry["atMax"] = atMax;
            entry["free"] =
                upgrades->IsRewardedUpgradeActive() && upgrades->ActiveRewardedUpgradeType() == type;
            // The null check comes first because the later tests use the button. The last one asks
            // whether a press on the canvas gets through to it, so a usable button under something
            // else does not count as buyable.
            entry["canBuyNow"] = button && button->CanPress() && !upgrades->RefusesTapsNow(type) &&
                                 PressReaches(*canvas, button->gameObject());
            out[std::string(UpgradeTypeName(type))] = std::move(entry);
        }
        return out;
    });
}

}  // namespace

void BuildUpgradePanel(GameScene& scene) {
    UiBuilder& ui = scene.ui;
    GameObject* canvas = scene.canvas;
    GameObject* panel =
        ui.Panel(canvas, "UpgradePanel", kBottom, {0, 120}, {720, 240}, palette::kPanel, ImageShape::Rect);
    // This one component also gets the city rows further down, although their buttons are in
    // another panel.
    auto* upgrades = panel->AddComponent<UpgradeUI>();
    upgrades->RowOf(UpgradeType::CarSpeed) =
        MainUpgradeButton(ui, panel, "carUpgradeButton", -284, "SPEED", "car", "carUpgradePriceTxt",
                          "carUpgradeLevelTxt", "carUpgradeRewardedImg");
    upgrades->RowOf(UpgradeType::TollSpeed) =
        MainUpgradeButton(ui, panel, "gateUpgradeButton", -142, "TOLL", "gate", "gateUpgradePriceTxt",
                          "gateUpgradeLevelTxt", "gateUpgradeRewardedImg");
    upgrades->RowOf(UpgradeType::Money) =
        MainUpgradeButton(ui, panel, "moneyUpgradeButton", 0, "MONEY", "money", "moneyUpgradePriceTxt",
                          "moneyUpgradeLevelTxt", "moneyUpgradeRewardedImg");
    upgrades->RowOf(UpgradeType::CarSpawn) =
        MainUpgradeButton(ui, panel, "carSpawnUpgradeButton", 142, "TRAFFIC", "traffic",
                          "carSpawnUpgradePriceTxt", "carSpawnLevelTxt", "carSpawnUpgradeRewardedImg");
    upgrades->RowOf(UpgradeType::Lane) =
        MainUpgradeButton(ui, panel, "laneUpgradeButton", 284, "LANE", "lane", "laneUpgradePriceTxt",
                          "laneUpgradeLevelTxt", "laneUpgradeRewardedImg");
    scene.gameManager->upgradeUI = upgrades;

    // The side panel of the three city upgrades, opened and closed by its own button.
    GameObject* cityPanel =
        ui.Panel(scene.popUps, "CityPanel", kBottom, {0, 612}, {680, 420}, palette::kPanelLight);
    // A press on the panel stops there, whatever lies under it.
    cityPanel->GetComponent<Image>()->raycastTarget = true;
    ui.Label(cityPanel, "Title", kTop, {0, -30}, {440, 44}, "CITY", 32, palette::kText, TextAlign::Center,
             true);
    // The three rows are 112 apart and 104 high, leaving gaps of 8. The lowest ends at -206, just
    // inside the panel's bottom edge at -210.
    const auto growth =
        CityUpgradeButton(ui, cityPanel, "cityGrowth", 70, "City Growth", "city", "cityGrowth");
    const auto buildings =
        CityUpgradeButton(ui, cityPanel, "cityBuildings", -42, "Buildings", "buildings", "cityBuildings");
    const auto ship = CityUpgradeButton(ui, cityPanel, "ship", -154, "Ship", "ship", "ship");
    upgrades->RowOf(UpgradeType::Growth) = growth.row;
    upgrades->RowOf(UpgradeType::Buildings) = buildings.row;
    upgrades->RowOf(UpgradeType::Ship) = ship.row;
    cityPanel->AddComponent<ClosesOnOutsidePress>();
    cityPanel->SetActive(false);

    // Its lower edge is at 320 - 58 = 262, clear of the upgrade panel, whose top is at 240.
    Button* cityButton = ui.ButtonObject(canvas, "cityPanelButton", {0, 0}, {76, 320}, {116, 116},
                                         palette::kButtonBlue, ImageShape::Circle);
    ui.Icon(&cityButton->gameObject(), "Icon", kCentre, {0, 6}, {64, 64}, "city", palette::kText);
    ui.Label(&cityButton->gameObject(), "Text", kBottom, {0, 16}, {112, 30}, "CITY", 24, palette::kText,
             TextAlign::Center, true);
    GameObject* mark = ui.Panel(&cityButton->gameObject(), "NotificationIndicator", {1, 1}, {-14, -14},
                                {30, 30}, palette::kNotification, ImageShape::Circle);
    mark->SetActive(false);
    // Reads the panel's own active flag at the click, so the toggle stays right when the panel was
    // closed by something other than this button.
    cityButton->AddListener([cityPanel] { cityPanel->SetActive(!cityPanel->activeSelf()); });

    // Sits on the canvas and not on the city panel, so the round button's mark has a component on
    // an active object while the panel is closed. The marks inside the panel are held by a
    // component on the panel itself.
    auto* buttonMark = canvas->AddComponent<DudUpgradeButtonManager>();
    buttonMark->NotificationIndicator = mark;
    auto* panelMarks = cityPanel->AddComponent<DudUpgradeUIManager>();
    panelMarks->NotificationIndicatorForCityGrowth = growth.mark;
    panelMarks->NotificationIndicatorForCityBuildings = buildings.mark;
    panelMarks->NotificationIndicatorForShip = ship.mark;
    scene.gameManager->dudUpgradeButtonManager = buttonMark;
    scene.gameManager->dudUpgradeUIManager = panelMarks;
    // Copies the pointer as it is now; a shop set in the game manager later would not reach
    // UpgradeUI through this line.
    upgrades->upgradeShop = scene.gameManager->upgradeShop;
    AddUpgradesDump(scene, upgrades);
}

}  // namespace tk
