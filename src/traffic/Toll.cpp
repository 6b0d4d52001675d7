#include "traffic/Toll.h"

#include <string>

#include "core/EventManager.h"
#include "core/SceneData.h"
#include "economy/BonusMultipliers.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/tween/TweenManager.h"
#include "platform/Log.h"
#include "traffic/LaneManager.h"

namespace tk {

namespace {
constexpr float kModelChoiceDelay = 0.1f;
constexpr float kRandomShare = 0.25f;         // of the toll speed, added to the arm's pace
constexpr float kBoostedPaceFactor = 6.0f;    // any speed-up runs the arm this many times faster
constexpr float kFastGate = 0.8f;             // a gate this fast is held open under any speed-up
constexpr float kShortestSliderRaise = 0.2f;  // quicker raises show no bar
constexpr int kLevelsPerModel = 10;

// The arm's turn when a gate held open admits a car: worked out once, as such a gate admits a car
// every few frames.
const glm::quat& HeldOpenTurn() {
    static const glm::quat turn = QuatFromEuler({0.0f, 0.0f, Toll::kUpAngle});
    return turn;
}
}  // namespace

void Toll::Awake() {
    if (!toll && tollModels.empty()) Log::Write("Toll '" + gameObject().name + "' has no arm and no models");
}

void Toll::OnEnable() {
    upgradeBoughtSub_ = EventManager::upgradeBought.Connect<&Toll::OnUpgradeToll>(this);
    if (!tween.IsActive()) return;
    if (!tween.IsComplete()) {
        tween.Play();
    } else if (tweenIsLowering_) {
        // Dropping the arm again is harmless and lets a waiting car in. A finished raise is left
        // alone: replaying it would release and bill whatever car is next, at the gate or not.
        tween.Restart();
    }
}

void Toll::OnDisable() {
    upgradeBoughtSub_.Reset();
    if (tween.IsPlaying()) tween.Pause();
}

void Toll::Update() {
    const float m = BonusMultipliers::finalMultiplier;
    const float pace = m == 1.0f ? 1.0f : kBoostedPaceFactor * m;
    // The pace changes with a bonus or a new arm animation, not every frame.
    const float scale = pace + randomVal;
    if (scale != appliedTimeScale_ || !(tween == appliedTo_)) {
        tween.SetTimeScale(scale);
        appliedTimeScale_ = scale;
        appliedTo_ = tween;
    }
    gateAlwaysOpen = BonusMultipliers::isGateBonusActive || (tollSpeed < kFastGate && m > 1.0f);
}

void Toll::Init(LaneManager* laneManagerIn) {
    laneManager = laneManagerIn;
    Invoke([this] { SetToll(); }, kModelChoiceDelay);
}

void Toll::CarEnteredToll() {
    if (!isLowerComplete) {
        isCarWaiting = true;  // admitted when the arm is down
        return;
    }
    randomVal = world().random.Range(0.0f, tollSpeed * kRandomShare);
    isLowerComplete = false;
    isCarWaiting = false;

    if (!toll) {
        Log::Write("Toll '" + gameObject().name + "' has no arm to raise");
        return;
    }
    if (gateAlwaysOpen) {
        toll->SetLocalRotation(HeldOpenTurn());
        ExitToll();
        return;
    }

    tween.Kill(false);
    const float duration = tollSpeed * 2.0f;
    const bool withSlider = duration >= kShortestSliderRaise;
    if (withSlider && laneManager) laneManager->SetSliderPosition();
    tween = world()
                .tweens()
                .LocalRotate(*toll, {0.0f, 0.0f, kUpAngle}, duration, RotateMode::Fast)
                .SetEase(Ease::Linear)
                .SetAutoKill(false)
                .OnComplete([this] { ExitToll(); });
    tweenIsLowering_ = false;
    raise_ = tween;
    if (withSlider) tween.OnUpdate([this] { OnRaiseUpdate(); });
}

void Toll::OnRaiseUpdate() {
    if (laneManager) laneManager->StartCarSlider(raise_.ElapsedPercentage());
}

void Toll::ExitToll() {
    randomVal = world().random.Range(0.0f, tollSpeed * kRandomShare);
    if (gateAlwaysOpen) {
        // The arm stays up; the gate counts as down for the next car.
        isLowerComplete = true;
        if (isCarWaiting) CarEnteredToll();
    } else {
        tween.Kill(false);
        if (!toll) return;
        tween = world()
                    .tweens()
                    .LocalRotate(*toll, {0.0f, 0.0f, 0.0f}, kLowerSeconds, RotateMode::Fast)
                    .SetEase(Ease::Linear)
                    .SetAutoKill(false)
                    .OnComplete([this] { LowerCompleted(); });
        tweenIsLowering_ = true;
    }
    if (laneManager) laneManager->TollRaiseCompleted();
}

void Toll::LowerCompleted() {
    isLowerComplete = true;
    if (isCarWaiting) CarEnteredToll();
}

void Toll::OnUpgradeToll(UpgradeType upgradeType) {
    if (upgradeType == UpgradeType::TollSpeed) SetToll();
}

void Toll::SetToll() {
    if (!laneManager || tollModels.empty()) return;
    const int32_t level = laneManager->GetSceneData().tollSpeedLevel;
    if (level < 0)
        Log::Write("Toll: toll speed level " + std::to_string(level) + " is negative, showing model 0");
    // Level 0..8 is model 0, 9..18 model 1 and so on; the shop announces a purchase before the
    // level rises, so a purchase picks with the level before it.
    const long long wanted = level < 0 ? 0 : (static_cast<long long>(level) + 1) / kLevelsPerModel;
    const std::size_t count = tollModels.size();

    if (wanted >= static_cast<long long>(count)) {
        const TollModel& last = tollModels.back();
        if (last.tollModel) last.tollModel->SetActive(true);
        if (last.tollMovingPart) toll = &last.tollMovingPart->transform;
        shownModel_ = static_cast<int>(count - 1);
        return;
    }
    const auto k = static_cast<std::size_t>(wanted);
    shownModel_ = static_cast<int>(k);
    for (std::size_t i = 0; i < count; ++i) {
        const TollModel& model = tollModels[i];
        if (i != k) {
            if (model.tollModel) model.tollModel->SetActive(false);
            continue;
        }
        if (model.tollModel) model.tollModel->SetActive(true);
        if (!model.tollMovingPart)
            break;  // an armless model keeps the old arm; later models stay as they are
        toll = &model.tollMovingPart->transform;
    }
}

}  // namespace tk
