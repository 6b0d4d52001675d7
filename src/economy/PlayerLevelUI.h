#pragma once

#include "core/PlayerData.h"
#include "core/Subscription.h"
#include "engine/Component.h"
#include "engine/tween/TweenRef.h"

namespace tk {

class GameObject;
class Slider;
class Text;

// The level label, the experience bar and the level-up button. A full bar does not level up by
// itself: the bar slides away, the button appears and waits for the player.
class PlayerLevelUI : public Component {
  public:
    // Set by the scene.
    Text* levelTxt = nullptr;
    Slider* levelSlider = nullptr;        // its parent's rectangle is what slides
    GameObject* levelUpButton = nullptr;  // hidden until the bar is full; its button calls OnClickLevelUp

    void OnEnable() override;
    void OnDisable() override;

    void Init(PlayerData& playerData);
    void OnClickLevelUp();
    void LevelUpAction();

    // The interface's own full-bar state, apart from the manager's.
    bool IsXpMaxed() const { return isXpMaxed; }
    PlayerData& GetPlayerData() const { return *playerData; }

  private:
    void StartBar();
    Routine UpdateLevelBar();
    void SetLevel();
    void LevelButtonSlide(bool down);

    PlayerData defaultRecord_;  // shown until Init hands over the loaded record
    PlayerData* playerData = &defaultRecord_;
    bool isXpMaxed = false;
    bool initialised_ = false;
    RoutineHandle barRoutine_;
    TweenRef slideTween_;
    Subscription levelUpSub_;
};

}  // namespace tk
