#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "analytics/EventsFixture.h"
#include "core/EventManager.h"
#include "dump/StateDump.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusRing.h"
#include "engine/ui/KeyHandler.h"
#include "engine/ui/PressTargets.h"

namespace tk::testing {
namespace {

// The game on the keyboard, against the same game under a finger: a key must press what the
// finger would, with the same effects on the state and the same analytics.
class KeyboardScenarioTest : public EventsFixture {
  protected:
    using Step = std::function<void()>;

    // A key struck and let go, as the window takes it.
    PressDown Key(const std::string& name) {
        const PressDown down = game->world().GetService<KeyHandler>()->PressKey(*KeyPressOfName(name));
        if (down.held) down.held->Hold(false);
        return down;
    }
    std::string Focus() {
        const Button* focused = game->world().GetService<FocusRing>()->focused();
        return focused ? focused->gameObject().name : "";
    }
    // A finger's tap at the button's centre, as the window and the scripts give it.
    void Finger(const std::string& name) { TapOn(game->canvas(), Ui(name)); }
    // Tab until `name` has the focus; false when a round of the ring passes without it.
    bool TabTo(const std::string& name) {
        for (int i = 0; i < 64 && Focus() != name; ++i) Key("Tab");
        return Focus() == name;
    }
    // The names one round of Tab (or Shift+Tab) passes, from no focus.
    std::vector<std::string> Round(const std::string& key) {
        game->world().GetService<FocusRing>()->Clear();
        std::vector<std::string> names;
        for (Key(key); !Focus().empty(); Key(key)) {
            if (!names.empty() && Focus() == names.front()) break;
            names.push_back(Focus());
            if (names.size() > 64) break;
        }
        return names;
    }

    // A fresh game at the same moment, with money for every upgrade.
    void Fresh() {
        game.reset();
        store.DeleteAll();  // a new player: no pop-up of time away
        UseEventLog();
        clock.Set(MakeLocalDateTime(2026, 5, 1, 12, 0, 0));
        Start();
        Run(2);  // an advert is ready after a second
        Map(0).money = 1e6;
        Run(1.05);  // the panel has seen the money
    }

    // What a press did: the state a moment later, less where the focus is, and the analytics since.
    struct Outcome {
        nlohmann::ordered_json state;
        std::vector<nlohmann::json> lines;
    };
    Outcome Play(const Step& setUp, const Step& press) {
        Fresh();
        setUp();
        const std::size_t from = Lines().size();
        press();
        Run(0.5);
        nlohmann::ordered_json state = BuildStateDump(StateDumpSourceOf(*game, 0, 0));
        state.erase("focus");
        state["interface"].erase("focusRing");
        state["interface"].erase("focusRingLight");
        return {state, LinesFrom(from)};
    }
    // Where two states differ, by member (and interface object), rather than both in full.
    static std::vector<std::string> Differences(const nlohmann::ordered_json& a,
                                                const nlohmann::ordered_json& b) {
        std::vector<std::string> out;
        for (const auto& [key, value] : a.items()) {
            if (key == "interface" && b.contains(key)) {
                for (const auto& [name, entry] : value.items())
                    if (!b[key].contains(name) || b[key][name] != entry) out.push_back("interface." + name);
            } else if (!b.contains(key) || b[key] != value) {
                out.push_back(key);
            }
        }
        return out;
    }
    static void ExpectSame(const Outcome& a, const Outcome& b) {
        EXPECT_EQ(Differences(a.state, b.state), std::vector<std::string>{});
        EXPECT_EQ(a.lines, b.lines);
    }

    // The buttons a finger could press now, from the dump.
    std::set<std::string> FingerReachable() {
        const nlohmann::ordered_json dump = BuildStateDump(StateDumpSourceOf(*game, 0, 0));
        std::set<std::string> names;
        for (const auto& [name, entry] : dump["interface"].items()) {
            if (!entry.value("usable", false) || !entry.value("reachable", false)) continue;
            const auto& r = entry["screenRect"];
            if (r[2] > 0 && r[3] > 0) names.insert(name);
        }
        return names;
    }
};

TEST_F(KeyboardScenarioTest, TabReachesEveryUsableButtonOfTheTollViewAndEnterPressesItAsAFingerWould) {
    Fresh();
    const std::vector<std::string> round = Round("Tab");
    const std::set<std::string> reached(round.begin(), round.end());
    EXPECT_EQ(reached.size(), round.size()) << "each once a round";
    EXPECT_EQ(reached, FingerReachable()) << "every button a finger could press, and no other";
    for (const char* name : {"clickerButton", "carUpgradeButton", "gateUpgradeButton", "moneyUpgradeButton",
                             "carSpawnUpgradeButton", "laneUpgradeButton", "cityPanelButton", "cameraButton",
                             "mapSelectionButton", "doubleMoneyButton", "settingsButton"})
        EXPECT_TRUE(reached.contains(name)) << name;
    // Reading order: the upgrades are the bottom row, left to right, and come last.
    const std::vector<std::string> lastFive(round.end() - 5, round.end());
    EXPECT_EQ(lastFive,
              (std::vector<std::string>{"carUpgradeButton", "gateUpgradeButton", "moneyUpgradeButton",
                                        "carSpawnUpgradeButton", "laneUpgradeButton"}));

    std::vector<std::string> back = Round("Shift+Tab");
    std::reverse(back.begin(), back.end());
    EXPECT_EQ(back, round) << "Shift+Tab walks the same ring the other way";

    const Step nothing = [] {};
    const Outcome untouched = Play(nothing, nothing);
    for (const std::string& name : round) {
        SCOPED_TRACE(name);
        const Outcome byFinger = Play(nothing, [&] { Finger(name); });
        const Outcome byKey = Play(nothing, [&] {
            ASSERT_TRUE(TabTo(name));
            EXPECT_TRUE(Key("Enter").pressed);
        });
        EXPECT_NE(byFinger.state, untouched.state) << "the press did something";
        ExpectSame(byKey, byFinger);
    }
}

TEST_F(KeyboardScenarioTest, SpaceTapsWithoutFocusAndPressesTheFocusedButtonWithIt) {
    const Outcome tapped = Play([] {}, [&] { EXPECT_TRUE(Key("Space").pressed); });
    const Outcome fingered = Play([] {}, [&] { Finger("clickerButton"); });
    ExpectSame(tapped, fingered);

    Fresh();
    ASSERT_TRUE(TabTo("cityPanelButton"));
    EXPECT_TRUE(Key("Space").pressed);
    EXPECT_TRUE(Shown("CityPanel"));

    // Under a pop-up's dimmer the tap button is out of reach, for the key as for a finger.
    Fresh();
    EventManager::ShowOfflineGainPopUp(1000, TimeSpan::FromSeconds(60));
    ASSERT_TRUE(Shown("offlineCollectButton"));
    EXPECT_FALSE(Key("Space").pressed);
}

TEST_F(KeyboardScenarioTest, DigitsPressTheFiveUpgradesLeftToRight) {
    const struct {
        const char* key;
        std::function<int32_t(SceneData&)> level;
    } cases[] = {
        {"1", [](SceneData& s) { return s.carSpeedLevel; }},
        {"2", [](SceneData& s) { return s.tollSpeedLevel; }},
        {"3", [](SceneData& s) { return s.moneyLevel; }},
        {"4", [](SceneData& s) { return s.carSpawnRateLevel; }},
        {"5", [](SceneData& s) { return s.unlockedLaneCount; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        Fresh();
        const int32_t before = c.level(Map(0));
        EXPECT_TRUE(Key(c.key).pressed);
        EXPECT_EQ(c.level(Map(0)), before + 1);

        // The city panel gets out of the way, as it would for a tap outside it, and the upgrade
        // is bought all the same.
        Finger("cityPanelButton");
        ASSERT_TRUE(Shown("CityPanel"));
        EXPECT_TRUE(Key(c.key).pressed);
        EXPECT_FALSE(Shown("CityPanel"));
        EXPECT_EQ(c.level(Map(0)), before + 2);

        // A pop-up waiting for an answer keeps the key, as its dimmer keeps a tap.
        EventManager::ShowOfflineGainPopUp(1000, TimeSpan::FromSeconds(60));
        EXPECT_FALSE(Key(c.key).pressed);
        EXPECT_EQ(c.level(Map(0)), before + 2);
    }
    Fresh();
    EXPECT_FALSE(Key("6").pressed) << "no sixth upgrade";
}

// Escape puts away every pop-up and panel as its own close or collect button does.
TEST_F(KeyboardScenarioTest, EscapeClosesEachPopUpAsItsOwnButtonWould) {
    const auto offer = [this] {
        for (const char* name :
             {"speedBoosterOffer", "gateSpeedBoosterOffer", "expBoosterOffer", "carAdOffer"})
            if (Shown(name)) return std::string(name);
        return std::string();
    };
    // The advert card, closed by the player once its countdown is over; the reward pop-up after it.
    const Step advertPlayed = [this, offer] {
        Run(10);
        ASSERT_FALSE(offer().empty());
        Finger(offer());
        Run(6);
    };
    const struct {
        const char* what;
        const char* shown;   // what Escape puts away
        const char* button;  // the button it stands for; none: a tap outside the panel
        Step open;
    } cases[] = {
        {"offline gains", "offlineCollectButton", "offlineCollectButton",
         [] { EventManager::ShowOfflineGainPopUp(1000, TimeSpan::FromSeconds(60)); }},
        {"the ship's bonus", "shipBonusPopUp", "shipBonusCollectButton",
         [] { EventManager::ShowBonusMoneyPopUp(1000, BonusMoneyType::Ship); }},
        {"the level-up bonus", "levelUpBonusPopUp", "levelUpBonusCollectButton",
         [] { EventManager::ShowBonusMoneyPopUp(1000, BonusMoneyType::LevelUp); }},
        {"the map panel", "mapSelectionPanel", "mapPanelCloseButton",
         [this] { Finger("mapSelectionButton"); }},
        {"the city panel", "CityPanel", nullptr, [this] { Finger("cityPanelButton"); }},
        {"the settings", "settingsPopUp", "settingsCloseButton", [this] { Finger("settingsButton"); }},
        {"the settings panel", "settingsPopUp", "settingsCloseButton", [this] { Finger("settingsButton"); }},
        {"the advert card", "advertCard", "advertCloseButton", advertPlayed},
        {"the reward after it", "boosterPopUp", "boosterPopUpContinueButton",
         [this, advertPlayed] {
             advertPlayed();
             Finger("advertCloseButton");
         }},
    };
    adverts.autoEnd = std::nullopt;  // as in the window: the player closes the advert
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome byKey = Play(c.open, [&] {
            ASSERT_TRUE(Shown(c.shown));
            Key("Escape");
            EXPECT_FALSE(Shown(c.shown));
        });
        const Outcome byHand = Play(c.open, [&] {
            if (c.button)
                Finger(c.button);
            else
                PressDownAt(game->canvas(), {360, 1260});  // the top bar, outside the panel
        });
        ExpectSame(byKey, byHand);
    }
}

TEST_F(KeyboardScenarioTest, APopUpKeepsTheRingAmongItsOwnButtons) {
    Fresh();
    ASSERT_TRUE(TabTo("clickerButton"));
    EventManager::ShowOfflineGainPopUp(1000, TimeSpan::FromSeconds(60));
    Run(0.1);
    EXPECT_EQ(Focus(), "") << "the focused button went under the dimmer";
    const std::vector<std::string> round = Round("Tab");
    EXPECT_EQ(std::set<std::string>(round.begin(), round.end()),
              (std::set<std::string>{"offlineCollectButton", "offlineRewardedButton"}));

    EXPECT_TRUE(Shown("focusRing")) << "around the pop-up's button";

    // The settings, opened from the keyboard: their toggles are in the ring, and nothing beneath.
    Fresh();
    ASSERT_TRUE(TabTo("settingsButton"));
    EXPECT_TRUE(Key("Enter").pressed);
    ASSERT_TRUE(Shown("settingsPopUp"));
    const std::vector<std::string> settings = Round("Tab");
    const std::set<std::string> inSettings(settings.begin(), settings.end());
    EXPECT_EQ(inSettings, FingerReachable());
    for (const char* name : {"soundToggle", "volumeDownButton", "volumeUpButton", "notationToggle",
                             "reduceMotionToggle", "settingsCloseButton"})
        EXPECT_TRUE(inSettings.contains(name)) << name;
    EXPECT_FALSE(inSettings.contains("settingsButton"));
}

}  // namespace
}  // namespace tk::testing
