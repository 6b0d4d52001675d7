#pragma once

#include "boosters/RewardedAdType.h"
#include "core/SceneData.h"
#include "core/Subscription.h"
#include "engine/Component.h"

namespace tk {

// Works out the bonus money of the ship and of a level-up from the shown map's income, and opens
// the pop-up of the source that asked.
class BonusMoneyManager : public Component {
  public:
    void OnEnable() override;
    void OnDisable() override;

    void Init(SceneData& scenedata) { sceneData = &scenedata; }
    void CalculateAmount(BonusMoneyType type);
    double GetRewardAmount(BonusMoneyType type);
    void OnClick(BonusMoneyType type);

    double AmountEarned() const { return amountEarned; }
    const SceneData* GetSceneData() const { return sceneData; }

  private:
    SceneData* sceneData = nullptr;
    double amountEarned = 0;
    Subscription clickBonusMoneySub_;
};

}  // namespace tk
