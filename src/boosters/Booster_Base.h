#pragma once

#include <glm/glm.hpp>

#include "boosters/RewardedAdType.h"
#include "engine/Component.h"

namespace tk {

class Button;
class GameObject;

// An offer over the map: grows in, pulses, shrinks away after 10 s unless tapped; tapped, it asks
// for a rewarded advert and grants its kind's reward once the advert was watched to the end.
class Booster_Base : public Component {
  public:
    static constexpr float kShownSeconds = 10.0f;
    static constexpr float kPopSeconds = 0.7f;

    // Set by the scene.
    RewardedAdType rewardedAdType = RewardedAdType::SpeedX2;
    GameObject* particle = nullptr;

    RewardedAdType GetRewardedAdType() const { return rewardedAdType; }

    virtual void Init();
    virtual void ShowBooster();
    void HideBooster();
    virtual void SetButtonAction();
    virtual void AdFinished();
    virtual void OnClick();
    virtual void GiveBoost() {}

    // What the dump calls this offer.
    virtual const char* KindName() const = 0;

  protected:
    void PopOnAnimation();
    void PopOffAnimation();
    void SetParticleActive(bool active);

    Button* button = nullptr;
    glm::vec3 defaultScaleCache{1.0f};
};

}  // namespace tk
