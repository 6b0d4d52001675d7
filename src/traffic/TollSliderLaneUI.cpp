/*
 * Shows a lane's slider while updates arrive and hides it once they stop. UpdateUI activates the
 * object, moves the hide deadline on and sets the value, while one scheduled check follows that
 * deadline. Placing projects the caller's position through the main camera, after a short delay or
 * at once when an update finds the camera's pose changed.
 */
#include "traffic/TollSliderLaneUI.h"

#include "core/EventManager.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace tk {

void TollSliderLaneUI::Awake() {
    if (Slider* own = gameObject().GetComponent<Slider>()) _slider = own;
}

void TollSliderLaneUI::OnEnable() {
    upgradeBoughtSub_ = EventManager::upgradeBought.Connect<&TollSliderLaneUI::OnUpgradeBought>(this);
}

void TollSliderLaneUI::OnDisable() {
    upgradeBoughtSub_.Reset();
}

void TollSliderLaneUI::Init(GameObject* callerIn) {
    caller = callerIn;
    SchedulePlacement();
    _sliderValue = 0.0f;
    gameObject().SetActive(false);
}

void TollSliderLaneUI::OnActivation() {
    SetPosition();
}

void TollSliderLaneUI::UpdateUI(float value) {
    // Each update pushes the hide back, so the bar stays while the arm keeps moving.
    if (placementsPending_ > 0) {
        // This drops the hide check along with the placements, so both records are cleared. A hide
        // flag left true would keep a new check from being scheduled, and the bar would stay up.
        CancelInvoke();
        placementsPending_ = 0;
        hideCheckPending_ = false;
    }
    gameObject().SetActive(true);
    hideAt_ = world().time.time + kHideDelay;
    if (!hideCheckPending_) {
        hideCheckPending_ = true;
        InvokeAt([this] { HideIfDue(); }, hideAt_);
    }
    _sliderValue = value;
    if (_slider) _slider->SetValue(value);
    if (const Camera* camera = world().mainCamera; camera && PoseOf(*camera) != placedFor_) SetPosition();
}

TollSliderLaneUI::CameraPose TollSliderLaneUI::PoseOf(const Camera& camera) {
    return {camera.transform().position(), camera.orthographicSize, camera.screenSize};
}

void TollSliderLaneUI::OnUpgradeBought(UpgradeType upgradeType) {
    // A bought lane moves every lane of the map; the bar follows once they stand in place.
    if (upgradeType == UpgradeType::Lane) SchedulePlacement();
}

void TollSliderLaneUI::SchedulePlacement() {
    ++placementsPending_;
    Invoke(
        [this] {
            --placementsPending_;
            SetPosition();
        },
        kPlaceDelay);
}

void TollSliderLaneUI::HideIfDue() {
    hideCheckPending_ = false;
    // With updates at 1.0 s and 1.1 s, the check set for 1.2 s finds the deadline at 1.3 s and
    // goes round once more.
    if (world().time.time < hideAt_) {
        // Updated meanwhile: follow the deadline.
        hideCheckPending_ = true;
        InvokeAt([this] { HideIfDue(); }, hideAt_);
        return;
    }
    Deactivate();
}

void TollSliderLaneUI::SetPosition() {
    offset = glm::vec3(4.0f, 6.0f, -2.0f);
    const Camera* camera = world().mainCamera;
    if (!caller || !camera) return;
    v3 = camera->WorldToScreenPoint(caller->transform.position() + offset);
    // Recorded only past the null checks: without a caller or camera the old pose stands, and a
    // later update can still see a difference.
    placedFor_ = PoseOf(*camera);
    if (!rect_) rect_ = gameObject().GetComponent<RectTransform>();  // objects never lose one
    if (rect_) rect_->SetScreenPosition(glm::vec2(v3));
}

void TollSliderLaneUI::Deactivate() {
    gameObject().SetActive(false);
}

}  // namespace tk
