#pragma once

#include "core/PlayerSettings.h"
#include "core/Subscription.h"
#include "engine/Color.h"
#include "engine/Component.h"

namespace tk {

class AudioService;
class Button;
class GameObject;
class Haptics;
class Image;
class Slider;
class Text;

// The player's settings and the panel behind the gear that changes them. It reads the
// `playerSettings` record when it wakes (before the game manager's start-up writes any money
// text), applies it to the sound, the money texts, the world's motion and the taps' buzz, and
// writes the record again at every change, so that a choice sticks whatever happens next.
//
// The sound heard is the player's switch unless the machine's settings file silences the game:
// that switch stays an override, and the player's switch under it is kept for when it is lifted.
class SettingsPanel : public Component {
  public:
    static constexpr int32_t kVolumeStep = 10;  // percent a press of - or +
    static constexpr int kBuzzMilliseconds = 15;

    // Set by the scene.
    GameObject* popUp = nullptr;
    // The defaults of a player who never opened the panel; the host's wish for less motion included.
    PlayerSettings defaults;
    Text* soundText = nullptr;
    Text* volumeText = nullptr;
    Slider* volumeBar = nullptr;
    Text* notationText = nullptr;
    Text* reduceMotionText = nullptr;
    Text* vibrationText = nullptr;
    GameObject* machineSilenceNote = nullptr;  // shown while the settings file silences the game
    GameObject* vibrationRow = nullptr;        // hidden where the device cannot buzz
    Image* soundButton = nullptr;
    Image* reduceMotionButton = nullptr;
    Image* vibrationButton = nullptr;
    Color onColor{0, 1, 0, 1};  // a switch's button while it is on, and while it is off
    Color offColor{0.5f, 0.5f, 0.5f, 1};

    void Awake() override;

    void Open();
    void Close();
    bool IsOpen() const;

    void ToggleSound();
    void VolumeDown();
    void VolumeUp();
    void CycleNotation();
    void ToggleReduceMotion();
    void ToggleVibration();

    const PlayerSettings& Current() const { return settings_; }
    bool VibrationAvailable() const;
    // The settings file's switch: false silences the game whatever the player chose.
    bool MachineSoundOn() const { return machineSoundOn_; }

  private:
    void Changed();
    void Apply();
    void ShowValues();
    void ShowSwitch(Text* text, Image* button, bool on) const;
    void OnTap();

    PlayerSettings settings_;
    AudioService* audio_ = nullptr;
    Haptics* haptics_ = nullptr;
    bool machineSoundOn_ = true;
    Subscription tapSub_;  // for the whole run: the buzz of the tap button
};

}  // namespace tk
