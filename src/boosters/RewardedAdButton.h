#pragma once

#include <glm/glm.hpp>

#include "engine/Component.h"

namespace tk {

class AdManager;
class GameObject;
class RectTransform;

// The advert button of a pop-up ("x5", "x10"), on the pop-up's own object: shown only while a
// rewarded advert can play this run, as the free-upgrade badge is. Where none can (the advert
// service could not start, or no advert is ever ready), a press on it could only do nothing, so
// it is hidden and the plain button beside it stands alone in the middle.
class RewardedAdButton : public Component {
  public:
    // Set by the scene.
    GameObject* advertButton = nullptr;
    RectTransform* plainButton = nullptr;

    void OnEnable() override;
    // Every frame while the pop-up is open: the service starts after the first map's offline
    // gains are offered, and adverts can be switched off at any time.
    void LateUpdate() override;

  private:
    void Refresh();
    bool AdvertCanPlay();

    AdManager* adManager_ = nullptr;
    bool placed_ = false;  // the plain button's place as laid out is known
    glm::vec2 plainPlace_{0.0f};
};

}  // namespace tk
