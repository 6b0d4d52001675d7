#pragma once

#include <glm/glm.hpp>

#include "core/Subscription.h"
#include "economy/UpgradeType.h"
#include "engine/Component.h"

namespace tk {

class Transform;

// The scene's acknowledgement of a purchase: each subclass answers one upgrade type with a
// pulse, a burst or an overlay. Those under a lane wake with the lane (LaneManager enables them).
class UpgradeAnimation_Base : public Component {
  public:
    // Set by the scene.
    UpgradeType activeUpgradeType = UpgradeType::CarSpeed;
    Transform* targetObject = nullptr;
    float animTimeInSeconds = 0.25f;

    void OnEnable() override;
    void OnDisable() override;

    virtual void UpgradeBought(UpgradeType) {}
    // The scale pulse: out to initialScale × scale and back, ending exactly at initialScale.
    virtual void StartAnim();

    const glm::vec3& InitialScale() const { return initialScale; }
    float Scale() const { return scale; }

  protected:
    UpgradeAnimation_Base() = default;

    glm::vec3 initialScale{1.0f};
    float scale = 2.5f;

  private:
    void OnUpgradeBought(UpgradeType type) { UpgradeBought(type); }
    Subscription upgradeBoughtSub_;
};

// Pulses by 1.3 at a car-speed purchase.
class UpgradeAnimation_CarSpeed : public UpgradeAnimation_Base {
  public:
    void UpgradeBought(UpgradeType type) override;
};

// Pulses by 2.5 at a toll-speed purchase.
class UpgradeAnimation_Toll : public UpgradeAnimation_Base {
  public:
    void UpgradeBought(UpgradeType type) override;
};

}  // namespace tk
