#pragma once

#include "core/Subscription.h"
#include "engine/Component.h"
#include "platform/DateTime.h"

namespace tk {

class GameObject;
class Text;

// The pop-up that offers a map's offline gains: collect them, or watch a video for five times as much.
class OfflineGainsPopUp : public Component {
  public:
    static constexpr double kRewardFactor = 5.0;

    // Set by the scene.
    GameObject* popUp = nullptr;
    Text* amountText = nullptr;
    Text* offlineAmountText = nullptr;

    void OnEnable() override;
    void OnDisable() override;

    void Init(double amount, TimeSpan time);
    void Close();
    void Rewarded();
    void GiveReward();

    double Amount() const { return amount; }
    // The time away that the amount pays for.
    TimeSpan TimeAway() const { return away_; }
    bool Open() const;

  private:
    double amount = 0;
    TimeSpan away_{};
    Subscription showOfflineGainPopUpSub_;
};

}  // namespace tk
