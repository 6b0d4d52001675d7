#pragma once

#include "boosters/RewardedAdType.h"
#include "core/Subscription.h"
#include "economy/MoneySource.h"
#include "engine/Component.h"

namespace tk {

class GameObject;
class Text;

// The pop-up of one source of bonus money: collect the amount, or watch an advert for ten times it.
class BonusMoneyPopUp : public Component {
  public:
    static constexpr double kRewardFactor = 10.0;
    static constexpr int kInterstitialFromLevel = 3;

    // Set by the scene.
    GameObject* popUp = nullptr;
    Text* amountText = nullptr;
    Text* header = nullptr;
    BonusMoneyType bonusMoneyType = BonusMoneyType::Ship;

    void OnEnable() override;
    void OnDisable() override;

    void Init(double amount, BonusMoneyType type);
    void ClickNormal();
    void ClickRewarded();
    void GiveReward();

    double Amount() const { return amount; }
    bool IsOpen() const;

  private:
    MoneySource PlainSource() const;
    MoneySource RewardedSource() const;

    double amount = 0;
    BonusMoneyType type = BonusMoneyType::Ship;
    Subscription showBonusMoneyPopUpSub_;
};

}  // namespace tk
