/*
 * Builds small object trees and game records by hand, dumps them to JSON and compares keys, order,
 * values and text. The fixture's source points at its own records and world, so a test changes
 * these first and then dumps. Apart from the multipliers, which are static and reset around each
 * test, the input comes from the fixture. Other tests cover how interface objects get unique keys
 * and when a button counts as usable or reachable.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/GameStatics.h"
#include "core/EventManager.h"
#include "dump/StateDump.h"
#include "economy/BonusMultipliers.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace tk {
namespace {

using nlohmann::ordered_json;

// ordered_json iterates in insertion order, so comparing this list checks the order of the members
// as well as their names.
std::vector<std::string> Keys(const ordered_json& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items()) keys.push_back(key);
    return keys;
}

// Holds a world, a canvas, two scene records and a player, with no running game behind them.
// Source() passes their addresses, so a dump sees whatever the test wrote last.
class StateDumpTest : public ::testing::Test {
  protected:
    World world{3};
    GameObject* canvas = world.CreateObject("Canvas");
    std::vector<SceneData> scenes{SceneData{}, SceneData{}};
    PlayerData player;

    // The tests write static members of BonusMultipliers, which outlive the fixture. Resetting on
    // both sides keeps a value such as 0.1f from leaking into the next test or in from an earlier
    // one.
    void SetUp() override { ResetGameStatics(); }
    void TearDown() override { ResetGameStatics(); }

    // A null parent means directly under the canvas, the root whose tree the dump lists.
    GameObject* Widget(const std::string& name, GameObject* parent) {
        return world.CreateObject(name, parent ? parent : canvas);
    }

    // The pointers lead to fixture members, so the source must not outlive the test. Index 1 is
    // valid for shownScene because there are two scene records. Fields not set here keep their
    // defaults.
    StateDumpSource Source() {
        StateDumpSource source;
        source.time = 12.5;
        source.frame = 750;
        source.shownScene = 1;
        source.scenes = &scenes;
        source.playerData = &player;
        source.world = &world;
        source.canvas = canvas;
        return source;
    }

    // Each call builds the dump afresh, so calls before and after a change can be compared.
    ordered_json Dump() { return BuildStateDump(Source()); }
};

TEST_F(StateDumpTest, MembersComeInTheirFixedOrder) {
    const ordered_json dump = Dump();
    EXPECT_EQ(Keys(dump),
              (std::vector<std::string>{"time", "frame", "shownScene", "scenes", "playerData", "multipliers",
                                        "boosters", "screen", "density", "lanes", "interface"}));
    EXPECT_EQ(dump["time"], 12.5);
    EXPECT_EQ(dump["frame"], 750);
    EXPECT_EQ(dump["shownScene"], 1);
    // Source() sets nothing about boosters; the member then stays in its place as an empty array
    // instead of being left out.
    EXPECT_EQ(dump["boosters"], ordered_json::array());
}

TEST_F(StateDumpTest, RecordsKeepTheirDeclarationOrderAndValues) {
    // 1e21 is beyond the range of a 64-bit integer, so the amount has to pass through as a double.
    scenes[1].money = 1e21;
    scenes[1].lastOnline = "05/01/2026 12:00:00";
    scenes[1].unlockedLaneCount = 3;
    player.level = 16;
    player.currentXP = 0.1;
    const ordered_json dump = Dump();
    ASSERT_EQ(dump["scenes"].size(), 2u);
    EXPECT_EQ(Keys(dump["scenes"][1]),
              (std::vector<std::string>{"money", "isUnlocked", "carSpeedLevel", "carSpawnRateLevel",
                                        "tollSpeedLevel", "moneyLevel", "unlockedLaneCount", "lastOnline",
                                        "sceneNumber", "cityGrowthLevel", "cityBuildingsLevel", "shipLevel",
                                        "paidUntil"}));
    EXPECT_EQ(dump["scenes"][1]["money"], 1e21);
    EXPECT_EQ(dump["scenes"][1]["lastOnline"], "05/01/2026 12:00:00");
    EXPECT_EQ(dump["scenes"][1]["unlockedLaneCount"], 3);
    EXPECT_EQ(Keys(dump["playerData"]), (std::vector<std::string>{"level", "currentXP", "requiredXP"}));
    EXPECT_EQ(dump["playerData"]["level"], 16);
    EXPECT_EQ(dump["playerData"]["currentXP"], 0.1);
}

TEST_F(StateDumpTest, MultipliersListTheStaticsThenTheComponentsSources) {
    // No object carries a BonusMultipliers component yet, so just the seven static values appear.
    EXPECT_EQ(
        Keys(Dump()["multipliers"]),
        (std::vector<std::string>{"finalMultiplier", "finalMoneyMultiplier", "finalExpMultiplier",
                                  "bonusCarAmount", "isGateBonusActive", "isNoAdsActive", "isAlwaysX2"}));

    auto* multipliers = world.CreateObject("BoosterManager")->AddComponent<BonusMultipliers>();
    // No frame is stepped between the click and the dump, so the click itself has to bring
    // finalMultiplier to 2.
    multipliers->OnClick();
    BonusMultipliers::bonusCarAmount = 50;
    const ordered_json out = Dump()["multipliers"];
    EXPECT_EQ(Keys(out),
              (std::vector<std::string>{"finalMultiplier", "finalMoneyMultiplier", "finalExpMultiplier",
                                        "bonusCarAmount", "isGateBonusActive", "isNoAdsActive", "isAlwaysX2",
                                        "clickMultiplier", "speedAdMultiplier", "rewardedMoneyMultiplier",
                                        "clickMultActive", "clickMultTimer"}));
    EXPECT_EQ(out["finalMultiplier"], 2.0);
    EXPECT_EQ(out["bonusCarAmount"], 50);
    EXPECT_EQ(out["clickMultiplier"], 2.0);
    EXPECT_EQ(out["clickMultActive"], true);
}

TEST_F(StateDumpTest, FloatsAreWrittenWidenedToDouble) {
    // 0.1 has no exact float. Widened to double, the nearest float prints as 0.10000000149011612,
    // while rounding on the way out would give 0.1 and fail here.
    BonusMultipliers::finalMoneyMultiplier = 0.1f;
    const std::string text = StateDumpText(Dump());
    EXPECT_NE(text.find("\"finalMoneyMultiplier\": 0.10000000149011612"), std::string::npos) << text;
}

TEST_F(StateDumpTest, InterfaceHasEveryWidgetObjectWithItsState) {
    GameObject* panel = Widget("UpgradePanel", nullptr);  // no widget: not listed
    auto* button = Widget("carUpgradeButton", panel)->AddComponent<Button>();
    button->interactable = false;
    Widget("carUpgradePriceTxt", panel)->AddComponent<Text>()->text = "<b>1.5</b><color=#ff0000>K</color>";
    Widget("levelSlider", nullptr)->AddComponent<Slider>()->SetValue(0.25f);
    GameObject* hidden = Widget("Dimmer", nullptr);
    hidden->AddComponent<Image>();
    hidden->SetActive(false);
    Widget("clickerButton", nullptr)->AddComponent<Button>();

    const ordered_json ui = Dump()["interface"];
    // Keys follow the order of the tree, not of the widget kinds. The inactive Dimmer is still
    // listed, and the panel's children go by their bare names because these are unique.
    EXPECT_EQ(Keys(ui), (std::vector<std::string>{"carUpgradeButton", "carUpgradePriceTxt", "levelSlider",
                                                  "Dimmer", "clickerButton"}));
    // Laid out nowhere (no rectangle), no finger reaches them.
    EXPECT_EQ(ui["carUpgradeButton"],
              (ordered_json{{"shown", true}, {"usable", false}, {"reachable", false}}));
    // The rich-text tags are dropped, leaving what a player reads.
    EXPECT_EQ(ui["carUpgradePriceTxt"], (ordered_json{{"shown", true}, {"text", "1.5K"}}));
    EXPECT_EQ(ui["levelSlider"], (ordered_json{{"shown", true}, {"value", 0.25}}));
    EXPECT_EQ(ui["Dimmer"], (ordered_json{{"shown", false}}));
    EXPECT_EQ(ui["clickerButton"], (ordered_json{{"shown", true}, {"usable", true}, {"reachable", false}}));
}

TEST_F(StateDumpTest, AButtonIsReachableWhenATapAtItsCentreLandsOnIt) {
    const auto place = [](GameObject* o, glm::vec2 at, glm::vec2 size) {
        auto* rect = o->AddComponent<RectTransform>();
        rect->anchor = {0, 0};
        rect->size = size;
        rect->SetScreenPosition(at);
        return o;
    };
    // The canvas is centred on (360, 640), so it spans 0 to 720 across. The offScreen button, 80
    // wide around x = 800, starts at 760 and lies wholly outside.
    place(canvas, {360, 640}, {720, 1280});
    place(Widget("open", nullptr), {100, 100}, {80, 80})->AddComponent<Button>();
    place(Widget("covered", nullptr), {300, 100}, {80, 80})->AddComponent<Button>();
    place(Widget("offScreen", nullptr), {800, 100}, {80, 80})->AddComponent<Button>();
    // Drawn later, so in front: a pane that catches presses over the second button only.
    place(Widget("pane", nullptr), {300, 100}, {120, 120})->AddComponent<Image>()->raycastTarget = true;

    // The pane spans x 240 to 360, over the covered button's 260 to 340 but clear of the open one,
    // which ends at 140.
    const ordered_json ui = Dump()["interface"];
    EXPECT_EQ(ui["open"]["reachable"], true);
    EXPECT_EQ(ui["covered"]["reachable"], false);
    EXPECT_EQ(ui["covered"]["usable"], true) << "usable, but a tap meets the pane";
    EXPECT_EQ(ui["offScreen"]["reachable"], false);
}

TEST_F(StateDumpTest, AHiddenParentHidesItsChildrenAndTheirButtons) {
    GameObject* window = Widget("Window", nullptr);
    Widget("offlineCollectButton", window)->AddComponent<Button>();
    window->SetActive(false);
    // Just the parent was switched off. The button's own interactable flag was not touched, yet it
    // must report usable as false.
    EXPECT_EQ(Dump()["interface"]["offlineCollectButton"],
              (ordered_json{{"shown", false}, {"usable", false}, {"reachable", false}}));
}

TEST_F(StateDumpTest, NamesThatStandTwiceAreKeyedByTheirPath) {
    GameObject* car = Widget("carUpgradeButton", nullptr);
    GameObject* gate = Widget("gateUpgradeButton", nullptr);
    GameObject* carPrice = Widget("Price", car);
    GameObject* gatePrice = Widget("Price", gate);
    Widget("Coin", carPrice)->AddComponent<Image>();
    Widget("Coin", gatePrice)->AddComponent<Image>();
    GameObject* list = Widget("List", nullptr);
    Widget("Row", list)->AddComponent<Text>();
    Widget("Row", list)->AddComponent<Text>();  // a twin no path tells apart
    Widget("Row", list)->AddComponent<Text>();

    // InterfaceKeys names objects without widgets too, such as List and the two Price objects; the
    // dump further down keeps just those with a widget.
    const std::vector<InterfaceKey> keys = InterfaceKeys(*canvas);
    std::vector<std::string> names;
    for (const InterfaceKey& k : keys) names.push_back(k.key);
    EXPECT_EQ(names, (std::vector<std::string>{"carUpgradeButton", "carUpgradeButton/Price",
                                               "carUpgradeButton/Price/Coin", "gateUpgradeButton",
                                               "gateUpgradeButton/Price", "gateUpgradeButton/Price/Coin",
                                               "List", "List/Row", "List/Row#2", "List/Row#3"}));
    // Both coins have the same name, so this checks that the key leads to the coin under the car's
    // price and not to its twin.
    EXPECT_EQ(keys[2].object, carPrice->children()[0]);
    EXPECT_EQ(Keys(Dump()["interface"]),
              (std::vector<std::string>{"carUpgradeButton/Price/Coin", "gateUpgradeButton/Price/Coin",
                                        "List/Row", "List/Row#2", "List/Row#3"}));
}

TEST_F(StateDumpTest, APathStartsAtTheNearestAncestorWithAUniqueName) {
    // "Panel" stands twice, so "Panel/Label" would find nothing: the path starts further up.
    GameObject* top = Widget("Top", nullptr);
    GameObject* bottom = Widget("Bottom", nullptr);
    Widget("Label", Widget("Panel", top));
    Widget("Label", Widget("Panel", bottom));
    std::vector<std::string> names;
    for (const InterfaceKey& k : InterfaceKeys(*canvas)) names.push_back(k.key);
    // Label and Panel both stand twice, so each path climbs to Top or Bottom, the first unique
    // names on the way up.
    EXPECT_EQ(names, (std::vector<std::string>{"Top", "Top/Panel", "Top/Panel/Label", "Bottom",
                                               "Bottom/Panel", "Bottom/Panel/Label"}));
}

TEST_F(StateDumpTest, TheSameStateGivesTheSameBytes) {
    Widget("moneyLabel", nullptr)->AddComponent<Text>()->text = "440";
    scenes[0].money = 123.456;
    // The two dumps are built separately, so neither building nor printing may alter the state or
    // add anything that varies between calls.
    const std::string first = StateDumpText(Dump());
    EXPECT_EQ(StateDumpText(Dump()), first);
    EXPECT_EQ(first.substr(0, 4), "{\n  ");
    EXPECT_EQ(first.back(), '\n');
}

TEST_F(StateDumpTest, TextThatIsNotUtf8IsReplacedNotThrown) {
    // The JSON library throws on invalid UTF-8 by default. Here the lone byte has to become
    // U+FFFD, whose UTF-8 form is EF BF BD. The space after \xff matters: without it the b of
    // "byte", a hex digit, would join the escape.
    Widget("moneyLabel", nullptr)->AddComponent<Text>()->text = "bad \xff byte";
    std::string text;
    ASSERT_NO_THROW(text = StateDumpText(Dump()));
    EXPECT_NE(text.find("bad \xEF\xBF\xBD byte"), std::string::npos);
}

}  // namespace
}  // namespace tk
