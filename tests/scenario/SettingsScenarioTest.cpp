#include <string>
#include <vector>

#include "core/SaveManager.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/PressTargets.h"
#include "platform/AudioService.h"
#include "platform/Haptics.h"
#include "platform/Log.h"
#include "platform/SaveExchange.h"
#include "scenario/GameFixture.h"
#include "world/SettingsPanel.h"

namespace tk::testing {
namespace {

// What the game asks of the sound, without a device.
class HeardSound final : public AudioService {
  public:
    void Play(Sound) override {}
    void SetPaused(bool) override {}
    // Only the last value is kept, so the tests see what the game settled on, not how often it
    // asked.
    void SetEnabled(bool on) override { enabled = on; }
    void SetVolume(float v) override { volume = v; }

    bool enabled = true;
    float volume = 1.0f;
};

class FeltBuzz final : public Haptics {
  public:
    bool Available() const override { return available; }
    // Notes the call even while available is false, so a buzz asked of a device that cannot give
    // one would show up in the list.
    void Vibrate(int milliseconds) override { buzzes.push_back(milliseconds); }

    bool available = true;
    std::vector<int> buzzes;
};

class SettingsScenarioTest : public GameFixture {
  protected:
    HeardSound sound;
    LogCapture log;

    // Set in the constructor, before a test body can call Start.
    SettingsScenarioTest() { audio = &sound; }

    // Looked up on each call, so that after another Start it finds the panel of the game now
    // running.
    SettingsPanel& Panel() { return *Ui("SettingsPanel").GetComponent<SettingsPanel>(); }
    const PlayerSettings& Chosen() { return Panel().Current(); }
    std::string Record() { return store.GetString(SaveManager::kPlayerSettingsKey); }
    // The balance label, once it has had time to be written again.
    std::string Balance(double money) {
        // The balance is overwritten and stays so; a test that needs another amount afterwards has
        // to set it.
        Map(0).money = money;
        Run(0.2);
        return TextOf("moneyLabel");
    }
};

TEST_F(SettingsScenarioTest, AGameWhoseSettingsWereNeverTouchedIsTodaysGameAndWritesNoRecord) {
    Start();
    Run(1);
    EXPECT_TRUE(Shown("settingsButton"));
    EXPECT_FALSE(Shown("settingsPopUp"));
    EXPECT_TRUE(sound.enabled);
    EXPECT_EQ(sound.volume, 1.0f);
    EXPECT_FALSE(game->world().reduceMotion);
    EXPECT_EQ(Balance(41600), "41.6K");
    EXPECT_FALSE(Shown("vibrationToggle")) << "no device to buzz";
    // Opened and closed without a change: the save stays as it was.
    ASSERT_TRUE(Press("settingsButton"));
    EXPECT_TRUE(Shown("settingsPopUp"));
    ASSERT_TRUE(Press("settingsCloseButton"));
    EXPECT_FALSE(Shown("settingsPopUp"));
    // The record appears with the first change, not with the visit to the panel.
    EXPECT_FALSE(store.HasKey(SaveManager::kPlayerSettingsKey));
}

TEST_F(SettingsScenarioTest, TheTogglesDoWhatTheySayAndTheNextStartKeepsThem) {
    Start();
    Run(1);
    ASSERT_TRUE(Press("settingsButton"));

    // The notation cycles through its three and back; the money texts follow at once.
    const struct {
        // One row per press, starting from suffixes. 41600 is 4.16e4, shown as 4.2e4; the next
        // notation keeps the exponent a multiple of three, 41.6e3; then come the suffixes again.
        // The fourth press leaves the notation at the first row's, which the record and the
        // restart below rely on.
        const char* example;
        const char* balance;
    } notations[] = {{"1.5e7", "4.2e4"}, {"15e6", "41.6e3"}, {"15M", "41.6K"}, {"1.5e7", "4.2e4"}};
    EXPECT_EQ(TextOf("notationToggle/Text"), "15M");
    for (const auto& n : notations) {
        ASSERT_TRUE(Press("notationToggle"));
        EXPECT_EQ(TextOf("notationToggle/Text"), n.example);
        EXPECT_EQ(Balance(41600), n.balance) << n.example;
    }
    Map(0).money = 0;
    Run(1.05);  // the upgrade panel writes its prices again each second
    // A small price stays plain even in the exponent notation, so this alone would not show that
    // the panel follows the choice.
    EXPECT_EQ(TextOf("laneUpgradePriceTxt"), "100");
    // Setting the lanes directly, without buying, raises the next lane's price far enough to need
    // an exponent. The check looks for the 'e' only and so does not depend on the exact price.
    Map(0).unlockedLaneCount = 4;
    Run(1.05);
    EXPECT_NE(TextOf("laneUpgradePriceTxt").find('e'), std::string::npos) << TextOf("laneUpgradePriceTxt");

    ASSERT_TRUE(Press("soundToggle"));
    EXPECT_FALSE(sound.enabled);
    EXPECT_EQ(TextOf("soundToggle/Text"), "OFF");
    // Each press takes ten points off the 100 it starts from: 90, 80, 70.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Press("volumeDownButton"));
    EXPECT_FLOAT_EQ(sound.volume, 0.7f);
    EXPECT_EQ(TextOf("volumeText"), "70%");
    ASSERT_TRUE(Press("reduceMotionToggle"));
    EXPECT_TRUE(game->world().reduceMotion);
    EXPECT_EQ(TextOf("reduceMotionToggle/Text"), "ON");
    ASSERT_TRUE(Press("settingsCloseButton"));
    // The volume is stored as a whole percentage, though the sound service gets a fraction.
    // Vibration was never touched and is written with its default, since a record holds all
    // members.
    EXPECT_EQ(Record(),
              R"({"soundOn":false,"volume":70,"notation":1,"reduceMotion":true,"vibration":false})");

    Start();
    EXPECT_FALSE(sound.enabled);
    EXPECT_FLOAT_EQ(sound.volume, 0.7f);
    EXPECT_TRUE(game->world().reduceMotion);
    EXPECT_EQ(Balance(41600), "4.2e4");
}

TEST_F(SettingsScenarioTest, TheVolumeStopsAtSilenceAndAtFull) {
    Start();
    ASSERT_TRUE(Press("settingsButton"));
    // At full volume the button still takes the press; only the value stays where it is.
    ASSERT_TRUE(Press("volumeUpButton"));
    EXPECT_EQ(Chosen().volume, 100);
    // Ten presses reach 0 and the last two must leave it there, not carry it below.
    for (int i = 0; i < 12; ++i) Press("volumeDownButton");
    EXPECT_EQ(Chosen().volume, 0);
    EXPECT_EQ(sound.volume, 0.0f);
    EXPECT_EQ(TextOf("volumeText"), "0%");
    EXPECT_TRUE(sound.enabled) << "silent by volume, not switched off";
}

TEST_F(SettingsScenarioTest, TheRecordGoesOutWithAnExportAndComesBackWithTheImport) {
    Start();
    ASSERT_TRUE(Press("settingsButton"));
    // Two presses lead from suffixes past the first exponent notation to the engineering one.
    Press("notationToggle");
    Press("notationToggle");
    Press("soundToggle");
    Press("volumeDownButton");
    const std::string chosen = Record();
    const std::string exported = ExportStoreJson(store);
    EXPECT_NE(exported.find("\"playerSettings\""), std::string::npos);

    // With the store emptied first, the choices found later can only have come from the import.
    store.DeleteAll();
    Start();
    EXPECT_EQ(Chosen().notation, MoneyNotation::Suffixes) << "a fresh store starts from the defaults";
    std::string error;
    ASSERT_TRUE(ImportStoreJson(store, exported, error)) << error;
    EXPECT_EQ(Record(), chosen);
    // The import changes the store; it takes a new start for the game to load the record from it.
    Start();
    EXPECT_EQ(Chosen().notation, MoneyNotation::Engineering);
    EXPECT_FALSE(Chosen().soundOn);
    EXPECT_EQ(Chosen().volume, 90);
    // 2e49 is 20 × 10^48, because 48 is the largest multiple of three that is not above 49.
    EXPECT_EQ(Balance(2e49), "20e48");
}

TEST_F(SettingsScenarioTest, ADamagedRecordLoadsItsDefaultsAndIsKeptAside) {
    const struct {
        const char* what;
        const char* text;  // nullptr: an integer is stored instead of a text
        // The values expected after loading. A member that can be read is kept and only the bad
        // one falls back: sound off with volume 500 gives sound off and volume 100. Text that is
        // not JSON loses everything, so its cut-off soundOn ends up true.
        bool soundOn;
        int32_t volume;
        MoneyNotation notation;
        bool reduceMotion;
    } cases[] = {
        {"not JSON", "{\"soundOn\":fal", true, 100, MoneyNotation::Suffixes, false},
        {"a volume out of range", R"({"soundOn":false,"volume":500})", false, 100, MoneyNotation::Suffixes,
         false},
        {"a negative volume", R"({"volume":-1,"notation":2})", true, 100, MoneyNotation::Engineering, false},
        {"no such notation", R"({"notation":7,"reduceMotion":true})", true, 100, MoneyNotation::Suffixes,
         true},
        {"a member of the wrong kind", R"({"soundOn":"no","volume":30})", true, 30, MoneyNotation::Suffixes,
         false},
        {"an integer", nullptr, true, 100, MoneyNotation::Suffixes, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // This also removes the copy kept aside by the previous case, which could otherwise be
        // taken for this one's.
        store.DeleteAll();
        if (c.text)
            store.SetString(SaveManager::kPlayerSettingsKey, c.text);
        else
            store.SetInt(SaveManager::kPlayerSettingsKey, 3);
        Start();
        EXPECT_EQ(Chosen().soundOn, c.soundOn);
        EXPECT_EQ(Chosen().volume, c.volume);
        EXPECT_EQ(Chosen().notation, c.notation);
        EXPECT_EQ(Chosen().reduceMotion, c.reduceMotion);
        // The copy is kept as text whatever the stored type was, so the integer 3 is found as "3".
        EXPECT_EQ(store.GetString(SaveManager::UnreadableKey(SaveManager::kPlayerSettingsKey)),
                  c.text ? c.text : "3");
        EXPECT_TRUE(log.Contains("\"playerSettings\"")) << "the log names the record";
        // A later choice writes a whole record again; what was kept aside stays.
        Press("settingsButton");
        Press("volumeUpButton");
        EXPECT_EQ(store.GetString(SaveManager::UnreadableKey(SaveManager::kPlayerSettingsKey)),
                  c.text ? c.text : "3");
        EXPECT_NE(Record().find("\"volume\":"), std::string::npos);
    }
}

TEST_F(SettingsScenarioTest, LessMotionLeavesOutTheShakeThePulsesAndTheSparks) {
    // Both rounds take the same steps. The one with all motion proves that each effect really
    // occurs here, without which its absence in the other would mean nothing.
    for (const bool less : {false, true}) {
        SCOPED_TRACE(less ? "less motion" : "all motion");
        store.DeleteAll();
        store.SetString("scene_0", R"({"money":1e6})");
        Start();
        Run(1);
        if (less) {
            Press("settingsButton");
            Press("reduceMotionToggle");
            Press("settingsCloseButton");
        }

        // A refused press: the button darkens either way; only with all motion does it shake.
        Map(0).money = 0;
        // Longer than the panel's one-second refresh, so the button has been locked for lack of
        // money before it is tapped.
        Run(1.05);
        GameObject& locked = Ui("carUpgradeButton");
        ASSERT_FALSE(Usable("carUpgradeButton"));
        // The tap has to land on the locked button and be refused; a tap that missed would cause
        // no shake either.
        ASSERT_NE(TapOn(game->canvas(), locked).refused, nullptr);
        float widest = 0.0f;
        for (int frame = 0; frame < 20; ++frame) {
            // The swing goes to both sides, so its size is what counts, and the largest over 20
            // frames is kept.
            widest = std::max(widest, std::abs(locked.GetComponent<Button>()->RefusalOffset()));
            Run(kFrame);
        }
        EXPECT_EQ(widest > 0.0f, !less) << "widest swing " << widest;

        // A toll-speed purchase pulses the lamp over each gate.
        Map(0).money = 1e6;
        Run(1.05);
        GameObject* lamp = game->world().Find("Toll Lamp");
        ASSERT_NE(lamp, nullptr);
        // A copy taken before the purchase, to compare with the scale a tenth of a second into the
        // pulse.
        const glm::vec3 rest = lamp->transform.localScale();
        ASSERT_TRUE(Press("gateUpgradeButton"));
        Run(0.1);
        EXPECT_EQ(lamp->transform.localScale() != rest, !less);

        // Taps throw sparks over the gates.
        auto* sparks = game->world().Find("Click Sparks")->GetComponent<ParticleSystem>();
        ASSERT_TRUE(Press("clickerButton"));
        Run(kFrame);
        EXPECT_EQ(sparks->isAlive(), !less);
    }
}

// The double-money button pulses for as long as an advert is ready: the switch stops a pulse
// already running, and starts it again when motion is allowed back.
TEST_F(SettingsScenarioTest, TheSwitchStopsAPulseAlreadyRunningAndLetsItStartAgain) {
    Start();
    // Gives the advert time to become ready, which is what starts the pulse.
    Run(2);
    GameObject& button = Ui("doubleMoneyButton");
    // The spread of the button's width scale over 70 frames. A button that keeps still gives
    // exactly 0, whatever its size.
    const auto swing = [&] {
        float low = 1e9f, high = -1e9f;
        for (int frame = 0; frame < 70; ++frame) {
            Run(kFrame);
            low = std::min(low, button.transform.localScale().x);
            high = std::max(high, button.transform.localScale().x);
        }
        return high - low;
    };
    ASSERT_GT(swing(), 0.01f) << "the button pulses while an advert is ready";
    Press("settingsButton");
    Press("reduceMotionToggle");
    // Exactly zero from the first frame on: the pulse has to stop at once, not fade out.
    EXPECT_EQ(swing(), 0.0f);
    Press("reduceMotionToggle");
    EXPECT_GT(swing(), 0.01f);
}

TEST_F(SettingsScenarioTest, ThePlayersWishForLessMotionIsTheDefaultUntilTheyChoose) {
    prefersReducedMotion = true;
    Start();
    EXPECT_TRUE(Chosen().reduceMotion);
    EXPECT_TRUE(game->world().reduceMotion);
    // The system's wish is used but not written down; only the player's own choice makes a record.
    EXPECT_FALSE(store.HasKey(SaveManager::kPlayerSettingsKey));
    Press("settingsButton");
    EXPECT_EQ(TextOf("reduceMotionToggle/Text"), "ON");
    // Switches it off and writes the record. The system's wish is still set at the next start, so
    // the false found there comes from the record.
    Press("reduceMotionToggle");
    Start();
    EXPECT_FALSE(Chosen().reduceMotion) << "the player's choice outweighs the system's";
    EXPECT_FALSE(game->world().reduceMotion);
}

TEST_F(SettingsScenarioTest, TheMachinesSwitchSilencesTheGameWhateverThePlayersSays) {
    settings.isSoundOn = false;
    Start();
    EXPECT_TRUE(Chosen().soundOn);
    EXPECT_FALSE(sound.enabled);
    Press("settingsButton");
    EXPECT_TRUE(Shown("machineSilenceNote"));
    // Off and on again: even switching the sound on by hand does not get past the machine's
    // setting, while the player's choice is still kept as on.
    Press("soundToggle");
    Press("soundToggle");
    EXPECT_TRUE(Chosen().soundOn);
    EXPECT_FALSE(sound.enabled);

    settings.isSoundOn = true;
    Start();
    EXPECT_TRUE(sound.enabled) << "the player's switch, kept under the machine's, counts again";
    Press("settingsButton");
    EXPECT_FALSE(Shown("machineSilenceNote"));
}

TEST_F(SettingsScenarioTest, TapsBuzzOnlyWhereTheDeviceCanAndThePlayerAsked) {
    FeltBuzz buzz;
    haptics = &buzz;
    Start();
    Run(1);
    Press("settingsButton");
    EXPECT_TRUE(Shown("vibrationToggle"));
    EXPECT_EQ(TextOf("vibrationToggle/Text"), "OFF");
    Press("settingsCloseButton");
    ASSERT_TRUE(Press("clickerButton"));
    EXPECT_TRUE(buzz.buzzes.empty()) << "off until the player turns it on";

    Press("settingsButton");
    Press("vibrationToggle");
    Press("settingsCloseButton");
    ASSERT_TRUE(Press("clickerButton"));
    // Exactly one buzz, from the clicker: the tap that closed the panel after the switch went on
    // added none.
    EXPECT_EQ(buzz.buzzes, std::vector<int>{SettingsPanel::kBuzzMilliseconds});

    // The same record on a device that cannot buzz: no switch, no buzz.
    buzz.available = false;
    buzz.buzzes.clear();
    Start();
    // The choice survives on a device that cannot follow it.
    EXPECT_TRUE(Chosen().vibration);
    Press("settingsButton");
    EXPECT_FALSE(Shown("vibrationToggle"));
    Press("settingsCloseButton");
    Press("clickerButton");
    EXPECT_TRUE(buzz.buzzes.empty());
}

}  // namespace
}  // namespace tk::testing
