#pragma once

#include <vector>

#include "core/Subscription.h"
#include "economy/UpgradeType.h"
#include "engine/Component.h"
#include "engine/tween/TweenRef.h"
#include "traffic/TollModel.h"

namespace tk {

class LaneManager;
class Transform;

// The toll gate of one lane: raises its arm for the car standing in front of it, releases and
// bills that car when the arm is up, drops the arm, and holds it open under the gate bonus.
class Toll : public Component {
  public:
    static constexpr float kUpAngle = 55.0f;
    static constexpr float kLowerSeconds = 0.1f;

    // Set by the scene.
    Transform* toll = nullptr;
    std::vector<TollModel> tollModels;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Init(LaneManager* laneManager);
    void CarEnteredToll();
    void OnUpgradeToll(UpgradeType upgradeType);

    float TollSpeed() const { return tollSpeed; }
    void SetTollSpeed(float v) { tollSpeed = v; }
    bool IsGateActive() const { return isGateActive; }
    void SetIsGateActive(bool v) { isGateActive = v; }
    bool IsLowerComplete() const { return isLowerComplete; }
    bool IsCarWaiting() const { return isCarWaiting; }
    bool GateAlwaysOpen() const { return gateAlwaysOpen; }
    TweenRef CurrentTween() const { return tween; }
    int ShownModel() const { return shownModel_; }

  private:
    void ExitToll();
    void LowerCompleted();
    void SetToll();
    void OnRaiseUpdate();

    LaneManager* laneManager = nullptr;
    TweenRef tween;
    bool isLowerComplete = true;
    float tollSpeed = 1.0f;
    bool isCarWaiting = false;
    bool gateAlwaysOpen = false;
    bool isGateActive = false;
    float randomVal = 0.0f;

    bool tweenIsLowering_ = false;  // which of the two arm animations `tween` holds
    TweenRef raise_;                // the raise the bar follows, even once `tween` holds the lowering
    int shownModel_ = -1;
    TweenRef appliedTo_;  // the arm animation that last got its pace, and the pace it got
    float appliedTimeScale_ = 0.0f;
    Subscription upgradeBoughtSub_;
};

}  // namespace tk
