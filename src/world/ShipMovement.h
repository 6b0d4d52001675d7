#pragma once

#include <glm/glm.hpp>

#include "core/Subscription.h"
#include "economy/UpgradeType.h"
#include "engine/Component.h"

namespace tk {

class GameObject;
class ShipManager;

// The ship's voyages: sails in to the dock, waits there with its bonus money button for as long as
// it takes the player to tap it, sails away, and is put back at its start.
class ShipMovement : public Component {
  public:
    enum class State { Waiting, Approaching, Docked, Departing };

    static constexpr float kDockZ = 70.0f;
    static constexpr float kAwayZ = -60.0f;
    static constexpr float kSailSeconds = 10.0f;

    // Set by the scene.
    GameObject* bonusMoneyButton = nullptr;

    void OnEnable() override;

    void Init(ShipManager* manager);
    void StartShipMove();
    void DockedToPort();
    void MoneyButtonAnimationFinished();
    void Continue();
    void ResetPosition();
    void UpgradeBought(UpgradeType upgradetype);

    State GetState() const { return state_; }
    static const char* StateName(State state);
    glm::vec3 StartPos() const { return startPos; }

  private:
    glm::vec3 startPos{0.0f};
    ShipManager* manager = nullptr;
    State state_ = State::Waiting;
    Subscription upgradeBoughtSub_;  // from each enabling on, never ended before the component goes
};

}  // namespace tk
