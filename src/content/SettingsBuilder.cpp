/*
 * Builds the settings window and the gear button that opens it. Small helpers place the rows at a
 * fixed step and give each a name and its buttons, while the window's height follows from the
 * number of rows in use. The SettingsPanel component holds the state: it receives the texts,
 * images and row it has to update, and each button's listener calls one of its methods. A dump
 * section reads the current settings from the same component.
 */
#include "content/SettingsBuilder.h"

#include <string>

#include <nlohmann/json.hpp>

#include "content/GameScene.h"
#include "content/Palette.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CloseButton.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "platform/Haptics.h"
#include "world/SettingsPanel.h"

namespace tk {

namespace {

constexpr float kFirstRowY = -170.0f;  // from the window's top, the middle of the first row
// Rows are 100 high, so this step leaves 20 between them.
constexpr float kRowStep = 120.0f;
// Free space between the last row and the window's lower edge.
constexpr float kBelowRows = 60.0f;

// Offsets run downward from the window's top: row 0 is at -170, row 3 at -530 and row 4 at -650.
float RowY(int row) {
    return kFirstRowY - static_cast<float>(row) * kRowStep;
}

// A row's name on the left of the window.
void RowName(UiBuilder& ui, GameObject* row, const std::string& name) {
    ui.Label(row, "Name", {0, 0.5f}, {150, 0}, {240, 56}, name, 34, palette::kText, TextAlign::Left, true);
}

// A button on the right of a row, with its text; returns the text.
Text* RowButton(UiBuilder& ui, GameObject* row, const std::string& name, glm::vec2 offset, glm::vec2 size,
                const std::string& text, Button*& button) {
    // The button goes back through the reference parameter because the return value is already
    // taken by the text; callers need the button for its listener and its image.
    button = ui.ButtonObject(row, name, {1, 0.5f}, offset, size, palette::kButtonGreen);
    // The text box is 12 narrower and 10 lower than the button, so a 180 by 84 button gets a box
    // of 168 by 74.
    return ui.Label(&button->gameObject(), "Text", kCentre, {0, 0}, size - glm::vec2(12, 10), text, 32,
                    palette::kText, TextAlign::Center, true);
}

GameObject* Row(UiBuilder& ui, GameObject* window, const std::string& name, int index) {
    return ui.Node(window, name, kTop, {0, RowY(index)}, {560, 100});
}

}  // namespace

// The Haptics service has to be registered with the world before this call: the window's height is
// worked out once, here, and does not follow a service that appears later.
void BuildSettings(GameScene& scene) {
    UiBuilder& ui = scene.ui;

    // In the top bar, between the level badge and the experience bar.
    Button* gear = ui.ButtonObject(scene.canvas, "settingsButton", {0, 1}, {136, -50}, {60, 60},
                                   palette::kPanelLight, ImageShape::Circle);
    ui.Icon(&gear->gameObject(), "Icon", kCentre, {0, 0}, {48, 48}, "gear", palette::kText);

    // The component lives on this outer layer and only the inner one is switched off below, so
    // closing the window leaves the component's object active.
    GameObject* holder = ui.Layer(scene.popUps, "SettingsPanel");
    auto* panel = holder->AddComponent<SettingsPanel>();
    // The host's wish for less motion goes into the defaults, not into the current settings, so it
    // is a starting value and not a player's choice.
    panel->defaults.reduceMotion = scene.hostPrefersReducedMotion;
    panel->onColor = palette::kButtonGreen;
    panel->offColor = palette::kAsphaltLocked;
    GameObject* popUp = ui.Layer(holder, "settingsPopUp");
    ui.Dimmer(popUp, palette::kDimmer);
    // The vibration row is there only where the device can buzz; the window holds the rows shown.
    const Haptics* haptics = scene.world.GetService<Haptics>();
    // A missing service counts the same as a device that cannot vibrate: four rows.
    const int rows = haptics && haptics->Available() ? 5 : 4;
    // The distance to the last row's middle, plus 50 for half a row, plus the space below. Four
    // rows give 170 + 360 + 50 + 60 = 640, five give 760.
    const float height = -kFirstRowY + static_cast<float>(rows - 1) * kRowStep + 50.0f + kBelowRows;
    GameObject* window = ui.Panel(popUp, "Window", kCentre, {0, 20}, {600, height}, palette::kPanelLight);
    ui.Label(window, "Title", kTop, {0, -56}, {440, 60}, "SETTINGS", 44, palette::kGold, TextAlign::Center,
             true);
    Button* close = ui.ButtonObject(window, "settingsCloseButton", {1, 1}, {-50, -50}, {68, 68},
                                    palette::kStopRed, ImageShape::Circle);
    ui.Label(&close->gameObject(), "Text", kCentre, {0, 0}, {60, 60}, "X", 34, palette::kText,
             TextAlign::Center, true);
    close->gameObject().AddComponent<CloseButton>();  // what Escape presses

    Button* sound = nullptr;
    GameObject* soundRow = Row(ui, window, "SoundRow", 0);
    RowName(ui, soundRow, "Sound");
    panel->soundText = RowButton(ui, soundRow, "soundToggle", {-110, 0}, {180, 84}, "ON", sound);
    // The panel gets the button's image as well as its text, because an on/off switch has a colour
    // for each state, onColor and offColor.
    panel->soundButton = sound->gameObject().GetComponent<Image>();
    // Under the row's name: why the switch may say on and nothing is heard.
    Text* silenced = ui.Label(soundRow, "machineSilenceNote", {0, 0}, {170, -4}, {280, 30},
                              "Off in settings.json", 24, palette::kGold, TextAlign::Left);
    panel->machineSilenceNote = &silenced->gameObject();

    Button* quieter = nullptr;
    Button* louder = nullptr;
    GameObject* volumeRow = Row(ui, window, "VolumeRow", 1);
    RowName(ui, volumeRow, "Volume");
    // The returned text is dropped for both volume buttons, since their signs stay the same; the
    // changing value is shown by the text and bar between them.
    RowButton(ui, volumeRow, "volumeDownButton", {-245, 0}, {84, 84}, "-", quieter);
    panel->volumeText = ui.Label(volumeRow, "volumeText", {1, 0.5f}, {-155, 8}, {96, 44}, "100%", 28,
                                 palette::kText, TextAlign::Center, true);
    panel->volumeBar = ui.Bar(volumeRow, "volumeBar", {1, 0.5f}, {-155, -28}, {90, 14}, palette::kXpFill);
    RowButton(ui, volumeRow, "volumeUpButton", {-62, 0}, {84, 84}, "+", louder);

    Button* notation = nullptr;
    GameObject* notationRow = Row(ui, window, "NotationRow", 2);
    RowName(ui, notationRow, "Numbers");
    panel->notationText = RowButton(ui, notationRow, "notationToggle", {-110, 0}, {180, 84}, "15M", notation);
    // This button steps through notations and has no on or off state, so it replaces the green
    // from RowButton with a neutral blue, and its image is not handed to the panel.
    notation->gameObject().GetComponent<Image>()->color = palette::kButtonBlue;

    Button* motion = nullptr;
    GameObject* motionRow = Row(ui, window, "MotionRow", 3);
    RowName(ui, motionRow, "Less motion");
    panel->reduceMotionText =
        RowButton(ui, motionRow, "reduceMotionToggle", {-110, 0}, {180, 84}, "OFF", motion);
    panel->reduceMotionButton = motion->gameObject().GetComponent<Image>();

    Button* vibration = nullptr;
    // Built on every device, even when the window has only four rows. Its middle at -650 would
    // then lie below the window's edge at -640, so it must not be shown in that case.
    GameObject* vibrationRow = Row(ui, window, "VibrationRow", 4);
    RowName(ui, vibrationRow, "Vibration");
    panel->vibrationText =
        RowButton(ui, vibrationRow, "vibrationToggle", {-110, 0}, {180, 84}, "OFF", vibration);
    panel->vibrationButton = vibration->gameObject().GetComponent<Image>();
    // The whole row is handed over, so that its name and button can be shown or hidden together.
    panel->vibrationRow = vibrationRow;

    panel->popUp = popUp;
    // The gear stands on the canvas, outside the layer that is switched off, so it can still be
    // pressed while the window is closed.
    gear->AddListener([panel] { panel->Open(); });
    close->AddListener([panel] { panel->Close(); });
    sound->AddListener([panel] { panel->ToggleSound(); });
    quieter->AddListener([panel] { panel->VolumeDown(); });
    louder->AddListener([panel] { panel->VolumeUp(); });
    notation->AddListener([panel] { panel->CycleNotation(); });
    motion->AddListener([panel] { panel->ToggleReduceMotion(); });
    vibration->AddListener([panel] { panel->ToggleVibration(); });
    popUp->SetActive(false);

    // The values are read when the section is written, not when it is added. The player's own
    // switch and the machine's silence are reported apart, so soundOn can be true while
    // soundSilencedByMachine is true too.
    scene.AddDumpSection("playerSettings", [panel] {
        const PlayerSettings& s = panel->Current();
        return nlohmann::ordered_json{{"panelShown", panel->IsOpen()},
                                      {"soundOn", s.soundOn},
                                      {"soundSilencedByMachine", !panel->MachineSoundOn()},
                                      {"volume", s.volume},
                                      {"notation", std::string(MoneyNotationName(s.notation))},
                                      {"reduceMotion", s.reduceMotion},
                                      {"vibration", s.vibration},
                                      {"vibrationAvailable", panel->VibrationAvailable()}};
    });
}

}  // namespace tk
