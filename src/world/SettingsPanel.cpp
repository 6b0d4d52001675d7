/*
 * Keeps one settings record and pushes it outward after each change. Awake loads the record and
 * applies it once; from then on every toggle or step edits the record and goes through Changed,
 * which saves and then applies. Apply drives the audio, the money notation and the world's motion
 * flag, and ends by redrawing the panel from the same record, so the widgets hold no state of
 * their own.
 */
#include "world/SettingsPanel.h"

#include <algorithm>
#include <string>

#include "core/EventManager.h"
#include "core/SaveManager.h"
#include "economy/CurrencyStringConverter.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "platform/AudioService.h"
#include "platform/Haptics.h"
#include "platform/PreferenceStore.h"
#include "platform/Settings.h"

namespace tk {

namespace {

// An amount whose text tells the three notations apart: "15M", "1.5e7", "15e6".
constexpr double kNotationExample = 1.5e7;

}  // namespace

void SettingsPanel::ShowSwitch(Text* text, Image* button, bool on) const {
    if (text) text->text = on ? "ON" : "OFF";
    if (button) button->color = on ? onColor : offColor;
}

void SettingsPanel::Awake() {
    audio_ = world().GetService<AudioService>();
    haptics_ = world().GetService<Haptics>();
    if (const Settings* machine = world().GetService<Settings>()) machineSoundOn_ = machine->isSoundOn;
    // The defaults stand when there is no preference store, so the scene has to fill them in
    // before this runs.
    settings_ = defaults;
    if (PreferenceStore* store = world().GetService<PreferenceStore>())
        settings_ = SaveManager::LoadPlayerSettings(*store, defaults);
    tapSub_ = EventManager::clickClickerButton.Connect<&SettingsPanel::OnTap>(this);
    Apply();
}

void SettingsPanel::Open() {
    ShowValues();
    if (popUp) popUp->SetActive(true);
}

void SettingsPanel::Close() {
    if (popUp) popUp->SetActive(false);
}

bool SettingsPanel::IsOpen() const {
    return popUp && popUp->activeSelf();
}

void SettingsPanel::ToggleSound() {
    settings_.soundOn = !settings_.soundOn;
    Changed();
}

void SettingsPanel::VolumeDown() {
    // Clamped, so a volume that is no multiple of the step still ends at 0: 5 - 10 gives 0, and
    // the next step up gives 10, not 5.
    settings_.volume = std::max(0, settings_.volume - kVolumeStep);
    Changed();
}

void SettingsPanel::VolumeUp() {
    settings_.volume = std::min(PlayerSettings::kMaxVolume, settings_.volume + kVolumeStep);
    Changed();
}

void SettingsPanel::CycleNotation() {
    // The remainder wraps the last notation round to the first, which needs enum values that run
    // from 0 without gaps.
    settings_.notation =
        static_cast<MoneyNotation>((static_cast<int32_t>(settings_.notation) + 1) % kMoneyNotationCount);
    Changed();
}

void SettingsPanel::ToggleReduceMotion() {
    settings_.reduceMotion = !settings_.reduceMotion;
    Changed();
}

void SettingsPanel::ToggleVibration() {
    settings_.vibration = !settings_.vibration;
    Changed();
}

bool SettingsPanel::VibrationAvailable() const {
    return haptics_ && haptics_->Available();
}

// Only a change writes the record: a player who never touches the panel leaves the save as it was.
void SettingsPanel::Changed() {
    // Without a store the choice still takes effect, but only for this run.
    if (PreferenceStore* store = world().GetService<PreferenceStore>())
        SaveManager::SavePlayerSettings(*store, settings_);
    Apply();
}

void SettingsPanel::Apply() {
    if (audio_) {
        audio_->SetEnabled(machineSoundOn_ && settings_.soundOn);
        // Divided as floats: in whole numbers every volume below the maximum would come out as 0.
        audio_->SetVolume(static_cast<float>(settings_.volume) /
                          static_cast<float>(PlayerSettings::kMaxVolume));
    }
    CurrencyStringConverter::SetNotation(settings_.notation);
    // Listeners hear only a real change, and the world's flag is already new when they do.
    if (world().reduceMotion != settings_.reduceMotion) {
        world().reduceMotion = settings_.reduceMotion;
        EventManager::ReduceMotionChanged(settings_.reduceMotion);
    }
    // Must follow SetNotation, since the example amount is written in the converter's current
    // notation.
    ShowValues();
}

void SettingsPanel::ShowValues() {
    ShowSwitch(soundText, soundButton, settings_.soundOn);
    if (volumeText) volumeText->text = std::to_string(settings_.volume) + "%";
    if (volumeBar)
        volumeBar->SetValue(static_cast<float>(settings_.volume) /
                            static_cast<float>(PlayerSettings::kMaxVolume));
    if (notationText) notationText->text = CurrencyStringConverter::ConvertCurrencyToString(kNotationExample);
    ShowSwitch(reduceMotionText, reduceMotionButton, settings_.reduceMotion);
    ShowSwitch(vibrationText, vibrationButton, settings_.vibration);
    if (machineSilenceNote) machineSilenceNote->SetActive(!machineSoundOn_);
    if (vibrationRow) vibrationRow->SetActive(VibrationAvailable());
}

void SettingsPanel::OnTap() {
    // VibrationAvailable also covers a missing haptics service, so the pointer is not tested
    // again.
    if (settings_.vibration && VibrationAvailable()) haptics_->Vibrate(kBuzzMilliseconds);
}

}  // namespace tk
