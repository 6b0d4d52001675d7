#pragma once

#include <vector>

#include "boosters/BoosterData.h"
#include "core/Subscription.h"
#include "engine/Component.h"

namespace tk {

class BonusMultipliers;
class GameObject;
class Text;

// Turns running boosters into their effects on the multipliers and shows their countdowns.
class BoosterManager : public Component {
  public:
    // Set by the scene.
    Text* timer1 = nullptr;  // Gold2X
    Text* timer2 = nullptr;  // Speed2X
    Text* timer3 = nullptr;  // GateSpeed2X
    Text* timer4 = nullptr;  // Exp2X
    GameObject* speedBoosterTimer = nullptr;
    GameObject* moneyBoosterTimer = nullptr;
    GameObject* gateSpeedBoosterTimer = nullptr;
    GameObject* expBoosterTimer = nullptr;

    void OnDisable() override;

    void Init();
    void BoostStarted(BoosterData& boosterData);
    void BoostEnded(BoosterType boosterType);
    void SetTimer(const BoosterData& b);

    const std::vector<BoosterData*>& ActiveBoosters() const { return activeBoosters; }

  private:
    Routine BoostTimer();
    GameObject* PanelOf(BoosterType type) const;
    Text* LabelOf(BoosterType type) const;

    BonusMultipliers* bonusMultipliers = nullptr;
    std::vector<BoosterData*> activeBoosters;
    Subscription boostStartedSub_;
    Subscription boostEndSub_;
};

}  // namespace tk
