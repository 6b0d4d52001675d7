#pragma once

#include "core/PlayerData.h"
#include "core/Subscription.h"
#include "engine/Component.h"

namespace tk {

// The rules of the player level: experience fills the bar, a full bar stops taking experience,
// and only the level-up (the button, through levelUpButtonClicked) empties it again.
class PlayerLevelManager : public Component {
  public:
    void OnEnable() override;
    void OnDisable() override;

    // Keeps the record and recomputes its requirement; the stored one is never trusted.
    void Init(PlayerData& playerData);
    void AddXP(double amount);
    void LevelUp();
    void XpMaxed();
    bool IsXpMaxed() const { return isXpMaxed; }

    PlayerData& GetPlayerData() const { return *playerData; }

  private:
    PlayerData defaultRecord_;  // what the manager works on until Init hands over the loaded record
    PlayerData* playerData = &defaultRecord_;
    bool isXpMaxed = false;
    Subscription levelUpButtonClickedSub_;
};

}  // namespace tk
