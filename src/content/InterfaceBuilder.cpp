/*
 * Assembles the main screen's widgets as a tree under one canvas and attaches the components that
 * drive them. The canvas is switched off before anything is added; the lane labels, top bar, tap
 * button, upgrade panels and offline pop-up then follow in the order they draw. Button helpers
 * return small structs of pointers, which the section builders copy into component fields, and the
 * components the rest of the scene needs leave through Interface. These pointers own nothing; the
 * objects are created in the world.
 */
#include "content/InterfaceBuilder.h"

#include <string>

#include "content/Palette.h"
#include "content/UiBuilder.h"
#include "core/OfflineGainsPopUp.h"
#include "economy/CurrencyUI.h"
#include "economy/DudUpgradeButtonManager.h"
#include "economy/DudUpgradeUIManager.h"
#include "economy/PlayerLevelUI.h"
#include "economy/UpgradeUI.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace tk {

namespace {

// Anchors are fractions of the parent's size with y pointing up, so offsets from kTop are negative
// to go down. On the 720 x 1280 canvas, kTop with offset {0, -50} lands at (360, 1230).
constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr glm::vec2 kTop{0.5f, 1.0f};
constexpr glm::vec2 kBottom{0.5f, 0.0f};

// The parts of one main button that change during play, handed back so that BuildUpgradePanel can
// store them in UpgradeUI.
struct UpgradeWidgets {
    Button* button;
    Text* price;
    Text* level;
    GameObject* badge;
};

// One of the five main upgrade buttons of the bottom panel.
UpgradeWidgets MainUpgradeButton(UiBuilder& ui, GameObject* panel, const std::string& name, float x,
                                 const std::string& title, const std::string& icon, const std::string& priceName,
                                 const std::string& levelName, const std::string& badgeName) {
    // The button's object is the parent of everything below, so hiding or moving it takes the
    // whole widget along. Title, Icon and Price repeat in all five buttons and can be found only
    // by a Parent/child path; the names passed in as arguments stay unique.
    Button* button = ui.ButtonObject(panel, name, kCentre, {x, -4}, {128, 214}, palette::kButton);
    GameObject* o = &button->gameObject();
    ui.Label(o, "Title", kTop, {0, -22}, {124, 30}, title, 21, palette::kTextDark, TextAlign::Center, true);
    ui.Icon(o, "Icon", kTop, {0, -76}, {66, 66}, icon, palette::kTextDark);
    Text* level = ui.Label(o, levelName, kCentre, {0, -22}, {124, 28}, "Lvl 0", 21, palette::kTextDark);
    GameObject* priceRow = ui.Panel(o, "Price", kBottom, {0, 30}, {118, 44}, palette::kPanel);
    ui.Icon(priceRow, "Coin", {0, 0.5f}, {20, 0}, {28, 28}, "coin", palette::kGold);
    Text* price = ui.Label(priceRow, priceName, kCentre, {17, 0}, {78, 40}, "10", 26, palette::kText,
                           TextAlign::Center, true);
    // Same anchor, offset and size as the price row and created after it, so when active it covers
    // the price completely. Keep the two rectangles equal, or the price shows around the badge.
    GameObject* badge = ui.Panel(o, badgeName, kBottom, {0, 30}, {118, 44}, palette::kButtonPurple);
    ui.Icon(badge, "Ad", {0, 0.5f}, {22, 0}, {30, 30}, "ad", palette::kText);
    ui.Label(badge, "Free", kCentre, {14, 0}, {80, 40}, "FREE", 24, palette::kText, TextAlign::Center, true);
    badge->SetActive(false);
    return {button, price, level, badge};
}

// Like UpgradeWidgets, with a line of explanation and a notification dot in place of the free
// badge.
struct CityWidgets {
    Button* button;
    Text* price;
    Text* level;
    Text* explanation;
    GameObject* mark;
};

// Builds one row of the city panel. The prefix starts the names of the text labels, so
// "cityGrowth" gives cityGrowthExplanationText, cityGrowthLevelTxt and cityGrowthUpgradePriceTxt.
CityWidgets CityUpgradeButton(UiBuilder& ui, GameObject* panel, const std::string& name, float y,
                              const std::string& title, const std::string& icon, const std::string& prefix) {
    Button* button = ui.ButtonObject(panel, name, kCentre, {0, y}, {440, 104}, palette::kButton);
    GameObject* o = &button->gameObject();
    ui.Icon(o, "Icon", {0, 0.5f}, {50, 0}, {64, 64}, icon, palette::kTextDark);
    ui.Label(o, "Title", {0, 0.5f}, {185, 22}, {200, 34}, title, 26, palette::kTextDark, TextAlign::Left, true);
    Text* explanation = ui.Label(o, prefix + "ExplanationText", {0, 0.5f}, {185, -16}, {200, 30}, "", 18,
                                 palette::kTextDark, TextAlign::Left);
    // The ship's level label has a longer name than the other two, shipUpgradeLevelTxt, matching
    // its field in UpgradeUI. The choice hangs on the button's name, so renaming the ship button
    // would rename this label too.
    Text* level = ui.Label(o, prefix + (name == "ship" ? "UpgradeLevelTxt" : "LevelTxt"), {1, 0.5f}, {-70, 24},
                           {120, 30}, "Lvl 0", 20, palette::kTextDark);
    GameObject* priceRow = ui.Panel(o, "Price", {1, 0.5f}, {-70, -18}, {124, 42}, palette::kPanel);
    ui.Icon(priceRow, "Coin", {0, 0.5f}, {18, 0}, {26, 26}, "coin", palette::kGold);
    Text* price = ui.Label(priceRow, prefix + "UpgradePriceTxt", kCentre, {12, 0}, {92, 38}, "", 24, palette::kText,
                           TextAlign::Center, true);
    // Centred 8 units in from the top right corner with a radius of 13, so the dot sticks out 5
    // units past the button's edge.
    GameObject* mark = ui.Panel(o, "Notification", {1, 1}, {-8, -8}, {26, 26}, palette::kNotification,
                                ImageShape::Circle);
    mark->SetActive(false);
    return {button, price, level, explanation, mark};
}

// Lays out the level badge, experience bar and money panel, and fills in the currencyUI and
// playerLevelUI fields of the result.
void BuildTopBar(UiBuilder& ui, GameObject* canvas, Interface& out) {
    ui.Panel(canvas, "TopBar", kTop, {0, -50}, {720, 100}, palette::kPanel, ImageShape::Rect);

    GameObject* badge = ui.Panel(canvas, "LevelBadge", {0, 1}, {60, -50}, {84, 84}, palette::kGold, ImageShape::Circle);
    Text* levelTxt = ui.Label(badge, "levelTxt", kCentre, {0, 0}, {84, 84}, "1", 40, palette::kTextDark,
                              TextAlign::Center, true);

    // The bar's parent is the rectangle that slides down out of the way when the bar is full.
    GameObject* bar = ui.Node(canvas, "LevelBar", kTop, {-40, 10}, {300, 100}, {0.5f, 1.0f});
    // The parent's top edge is 10 above the screen and it is 100 high, so its bottom lies at -90;
    // 40 above that puts the bar's centre at -50, in line with the badge and the money panel.
    Slider* levelSlider = ui.Bar(bar, "levelSlider", kBottom, {0, 40}, {290, 34}, palette::kXpFill);
    ui.Label(&levelSlider->gameObject(), "Caption", kCentre, {0, 0}, {280, 30}, "XP", 20, palette::kText,
             TextAlign::Center, true);

    // Takes the bar's place: the same centre at {-40, -50} and the same width as the bar's parent.
    // It starts hidden, and PlayerLevelUI receives it below as levelUpButton.
    Button* levelUp = ui.ButtonObject(canvas, "levelUpButton", kTop, {-40, -50}, {300, 76}, palette::kButtonGreen);
    ui.Label(&levelUp->gameObject(), "Text", kCentre, {0, 0}, {290, 70}, "LEVEL UP!", 34, palette::kText,
             TextAlign::Center, true);
    levelUp->gameObject().SetActive(false);

    // Spans x from 496 to 708. The bar's parent, shifted 40 to the left, ends at 470; centred on
    // the screen it would end at 510 and run under this panel.
    GameObject* money = ui.Panel(canvas, "MoneyPanel", {1, 1}, {-118, -50}, {212, 72}, palette::kPanelLight);
    ui.Icon(money, "Coin", {0, 0.5f}, {34, 0}, {46, 46}, "coin", palette::kGold);
    Text* moneyText = ui.Label(money, "moneyLabel", kCentre, {22, 0}, {150, 64}, "0", 40, palette::kText,
                               TextAlign::Center, true);
    // Sits on the label's own object and is given no pointer to the text, so the two must stay on
    // the same object.
    out.currencyUI = moneyText->gameObject().AddComponent<CurrencyUI>();

    // Lives on the bar's parent, the rectangle that moves, not on the slider inside it.
    auto* level = bar->AddComponent<PlayerLevelUI>();
    level->levelTxt = levelTxt;
    level->levelSlider = levelSlider;
    level->levelUpButton = &levelUp->gameObject();
    // Captures the component by raw pointer. Button and component both hang under the canvas, so
    // they must be torn down together.
    levelUp->AddListener([level] { level->OnClickLevelUp(); });
    out.playerLevelUI = level;
}

// Builds the row of five main buttons, the city panel and the button that opens it. One UpgradeUI
// on the bottom panel serves all eight upgrades, including the three whose buttons live in the
// city panel.
void BuildUpgradePanel(UiBuilder& ui, GameObject* canvas, Interface& out) {
    GameObject* panel = ui.Panel(canvas, "UpgradePanel", kBottom, {0, 120}, {720, 240}, palette::kPanel,
                                 ImageShape::Rect);
    auto* upgrades = panel->AddComponent<UpgradeUI>();
    // The five buttons stand 142 apart and are 128 wide, which leaves gaps of 14. The outer ones
    // reach 284 + 64 = 348 from the centre, inside the panel's half width of 360, so a sixth would
    // need a new spacing.
    const auto car = MainUpgradeButton(ui, panel, "carUpgradeButton", -284, "SPEED", "car", "carUpgradePriceTxt",
                                       "carUpgradeLevelTxt", "carUpgradeRewardedImg");
    const auto gate = MainUpgradeButton(ui, panel, "gateUpgradeButton", -142, "TOLL", "gate", "gateUpgradePriceTxt",
                                        "gateUpgradeLevelTxt", "gateUpgradeRewardedImg");
    const auto money = MainUpgradeButton(ui, panel, "moneyUpgradeButton", 0, "MONEY", "money", "moneyUpgradePriceTxt",
                                         "moneyUpgradeLevelTxt", "moneyUpgradeRewardedImg");
    // The level label leaves out "Upgrade" here: carSpawnLevelTxt, as in the UpgradeUI field.
    const auto spawn = MainUpgradeButton(ui, panel, "carSpawnUpgradeButton", 142, "TRAFFIC", "traffic",
                                         "carSpawnUpgradePriceTxt", "carSpawnLevelTxt", "carSpawnUpgradeRewardedImg");
    const auto lane = MainUpgradeButton(ui, panel, "laneUpgradeButton", 284, "LANE", "lane", "laneUpgradePriceTxt",
                                        "laneUpgradeLevelTxt", "laneUpgradeRewardedImg");
    // Each group of four must come from the same struct. The types match across upgrades, so a
    // mixed-up pair would compile and show one upgrade's values on another's button.
    upgrades->carUpgradeButton = car.button;
    upgrades->carUpgradePriceTxt = car.price;
    upgrades->carUpgradeLevelTxt = car.level;
    upgrades->carUpgradeRewardedImg = car.badge;
    upgrades->gateUpgradeButton = gate.button;
    upgrades->gateUpgradePriceTxt = gate.price;
    upgrades->gateUpgradeLevelTxt = gate.level;
    upgrades->gateUpgradeRewardedImg = gate.badge;
    upgrades->moneyUpgradeButton = money.button;
    upgrades->moneyUpgradePriceTxt = money.price;
    upgrades->moneyUpgradeLevelTxt = money.level;
    upgrades->moneyUpgradeRewardedImg = money.badge;
    upgrades->carSpawnUpgradeButton = spawn.button;
    upgrades->carSpawnUpgradePriceTxt = spawn.price;
    upgrades->carSpawnLevelTxt = spawn.level;
    upgrades->carSpawnUpgradeRewardedImg = spawn.badge;
    upgrades->laneUpgradeButton = lane.button;
    upgrades->laneUpgradePriceTxt = lane.price;
    upgrades->laneUpgradeLevelTxt = lane.level;
    upgrades->laneUpgradeRewardedImg = lane.badge;
    out.upgradeUI = upgrades;

    // The side panel of the three city upgrades, opened and closed by its own button.
    GameObject* cityPanel = ui.Panel(canvas, "CityPanel", {0, 0}, {250, 612}, {470, 420}, palette::kPanelLight);
    ui.Label(cityPanel, "Title", kTop, {0, -30}, {440, 44}, "CITY", 32, palette::kText, TextAlign::Center, true);
    // Rows are 104 high and 112 apart, leaving gaps of 8. The lowest ends at -154 - 52 = -206,
    // just inside the panel's half height of 210, so another row needs a taller panel.
    const auto growth = CityUpgradeButton(ui, cityPanel, "cityGrowth", 70, "City Growth", "city", "cityGrowth");
    const auto buildings =
        CityUpgradeButton(ui, cityPanel, "cityBuildings", -42, "Buildings", "buildings", "cityBuildings");
    const auto ship = CityUpgradeButton(ui, cityPanel, "ship", -154, "Ship", "ship", "ship");
    upgrades->cityGrowth = growth.button;
    upgrades->cityGrowthUpgradePriceTxt = growth.price;
    upgrades->cityGrowthLevelTxt = growth.level;
    upgrades->cityGrowthExplanationText = growth.explanation;
    upgrades->cityBuildings = buildings.button;
    upgrades->cityBuildingsUpgradePriceTxt = buildings.price;
    upgrades->cityBuildingsLevelTxt = buildings.level;
    upgrades->cityBuildingsExplanationText = buildings.explanation;
    upgrades->ship = ship.button;
    upgrades->shipUpgradePriceTxt = ship.price;
    upgrades->shipUpgradeLevelTxt = ship.level;
    upgrades->shipExplanationText = ship.explanation;
    // Closed at the start; the listener on the city button below opens it.
    cityPanel->SetActive(false);

    // A child of the canvas, not of the panel, so it stays usable while the panel is closed. It
    // spans y from 262 to 378, between the bottom panel's top at 240 and the city panel's lower
    // edge at 402, so the open panel does not cover it.
    Button* cityButton =
        ui.ButtonObject(canvas, "cityPanelButton", {0, 0}, {76, 320}, {116, 116}, palette::kButtonBlue, ImageShape::Circle);
    ui.Icon(&cityButton->gameObject(), "Icon", kCentre, {0, 6}, {64, 64}, "city", palette::kText);
    ui.Label(&cityButton->gameObject(), "Text", kBottom, {0, 18}, {110, 26}, "CITY", 20, palette::kText,
             TextAlign::Center, true);
    GameObject* mark = ui.Panel(&cityButton->gameObject(), "NotificationIndicator", {1, 1}, {-14, -14}, {30, 30},
                                palette::kNotification, ImageShape::Circle);
    mark->SetActive(false);
    // Flips the panel's own flag, so the same button opens and closes it. The pointer is captured
    // by value because the local variable is gone by the time of a click.
    cityButton->AddListener([cityPanel] { cityPanel->SetActive(!cityPanel->activeSelf()); });

    // Placed on the canvas so that closing the city panel does not deactivate it along with the
    // panel; its mark is on the button that remains visible.
    auto* buttonMark = canvas->AddComponent<DudUpgradeButtonManager>();
    buttonMark->NotificationIndicator = mark;
    // Placed on the panel, next to the three marks it controls, so it goes inactive whenever the
    // panel is closed.
    auto* panelMarks = cityPanel->AddComponent<DudUpgradeUIManager>();
    panelMarks->NotificationIndicatorForCityGrowth = growth.mark;
    panelMarks->NotificationIndicatorForCityBuildings = buildings.mark;
    panelMarks->NotificationIndicatorForShip = ship.mark;
    out.dudUpgradeButtonManager = buttonMark;
    out.dudUpgradeUIManager = panelMarks;
}

// Builds the pop-up in two layers: a holder that stays active and carries the component, and a
// child "popUp" that is shown and hidden. With the component on the child, hiding the window would
// deactivate it as well.
void BuildOfflinePopUp(UiBuilder& ui, GameObject* canvas, Interface& out) {
    GameObject* holder = ui.Node(canvas, "OfflineGainsPopUp", kCentre, {0, 0}, {720, 1280});
    auto* popUpComponent = holder->AddComponent<OfflineGainsPopUp>();
    GameObject* popUp = ui.Node(holder, "popUp", kCentre, {0, 0}, {720, 1280});
    // Covers the whole screen and takes the taps that miss the window, so the buttons underneath
    // cannot be pressed while the pop-up is open. It comes before the window so that the window
    // draws over it.
    ui.Panel(popUp, "Dimmer", kCentre, {0, 0}, {720, 1280}, palette::kDimmer, ImageShape::Rect)
        ->GetComponent<Image>()
        ->raycastTarget = true;
    GameObject* window = ui.Panel(popUp, "Window", kCentre, {0, 40}, {600, 580}, palette::kPanelLight);
    ui.Label(window, "Title", kTop, {0, -56}, {560, 60}, "Welcome Back!", 46, palette::kGold, TextAlign::Center, true);
    ui.Label(window, "Message", kTop, {0, -126}, {540, 70}, "Your toll plaza kept earning while you were away", 26,
             palette::kText);
    ui.Icon(window, "Coin", kCentre, {-150, 40}, {70, 70}, "coin", palette::kGold);
    popUpComponent->amountText =
        ui.Label(window, "amountText", kCentre, {30, 40}, {300, 84}, "0", 68, palette::kText, TextAlign::Center, true);
    ui.Label(window, "AwayCaption", kCentre, {-92, -50}, {200, 40}, "Time away", 26, palette::kText, TextAlign::Right);
    popUpComponent->offlineAmountText =
        ui.Label(window, "offlineAmountText", kCentre, {100, -50}, {160, 40}, "00:00:00", 30, palette::kText,
                 TextAlign::Left, true);
    // The two buttons are 250 wide with centres 280 apart, leaving a gap of 30 between them.
    Button* collect = ui.ButtonObject(window, "offlineCollectButton", kBottom, {-140, 70}, {250, 96},
                                      palette::kButtonGreen);
    ui.Label(&collect->gameObject(), "Text", kCentre, {0, 0}, {240, 80}, "COLLECT", 34, palette::kText,
             TextAlign::Center, true);
    Button* rewarded = ui.ButtonObject(window, "offlineRewardedButton", kBottom, {140, 70}, {250, 96},
                                       palette::kButtonPurple);
    ui.Icon(&rewarded->gameObject(), "Ad", {0, 0.5f}, {48, 0}, {50, 50}, "ad", palette::kText);
    ui.Label(&rewarded->gameObject(), "Text", kCentre, {28, 0}, {160, 80}, "x5", 40, palette::kText,
             TextAlign::Center, true);
    popUpComponent->popUp = popUp;
    // Both ways out go through the component, so neither listener hides the window itself.
    collect->AddListener([popUpComponent] { popUpComponent->Close(); });
    rewarded->AddListener([popUpComponent] { popUpComponent->Rewarded(); });
    popUp->SetActive(false);
    out.offlineGainsPopUp = popUpComponent;
}

}  // namespace

Interface BuildInterface(World& world) {
    Interface out;
    GameObject* canvas = world.CreateObject("Canvas");
    // Must come before any component is added. Components such as UpgradeUI are attached first and
    // get their pointers afterwards, so under an active canvas they could wake with fields still
    // null.
    canvas->SetActive(false);
    auto* rect = canvas->AddComponent<RectTransform>();
    rect->size = {720, 1280};
    // Pivot and anchor at the lower left corner put the canvas origin there, with x from 0 to 720
    // and y from 0 to 1280.
    rect->pivot = {0, 0};
    rect->anchor = {0, 0};
    out.canvas = canvas;

    UiBuilder ui(world);
    // Lane labels first, so every panel draws over them.
    out.laneLabels = ui.Node(canvas, "Lane Labels", {0, 0}, {0, 0}, {720, 1280}, {0, 0});
    BuildTopBar(ui, canvas, out);

    // Spans x from 542 to 706 and y from 258 to 422: above the bottom panel, and to the right of
    // the city panel, which ends at x 485.
    Button* clicker = ui.ButtonObject(canvas, "clickerButton", {1, 0}, {-96, 340}, {164, 164}, palette::kButton,
                                      ImageShape::Circle);
    ui.Icon(&clicker->gameObject(), "Icon", kCentre, {0, 12}, {84, 84}, "tap", palette::kTextDark);
    ui.Label(&clicker->gameObject(), "Text", kBottom, {0, 28}, {150, 34}, "TAP!", 30, palette::kTextDark,
             TextAlign::Center, true);
    // No listener is attached here; the button is handed out so that the scene can connect it.
    out.clickerButton = clicker;

    BuildUpgradePanel(ui, canvas, out);
    // Built last, so its dimmer and window draw over all the widgets created here.
    BuildOfflinePopUp(ui, canvas, out);
    return out;
}

}  // namespace tk
