/*
 * Keeps the framing state, active scene and lane count, and pushes them to the camera and label
 * through UpdateCamera. Init and the lane-count overload of SetCameraState only store values, so
 * the view stays as it was until a later call reaches UpdateCamera.
 */
#include "world/CameraController.h"

#include "core/EventManager.h"
#include "core/SceneData.h"
#include "engine/Camera.h"
#include "engine/ui/Text.h"

namespace tk {

void CameraController::Init(SceneData& data) {
    activeScene = 0;
    currentCamState = StateForLanes(data.unlockedLaneCount);
    laneCount_ = data.unlockedLaneCount;
    upgradeBoughtSub_ = EventManager::upgradeBought.Connect<&CameraController::UpgradeBought>(this);
}

void CameraController::SetCameraState(int unlockedLaneCount) {
    currentCamState = StateForLanes(unlockedLaneCount);
    laneCount_ = unlockedLaneCount;
}

void CameraController::SceneChange(int number) {
    activeScene = number;
    UpdateCamera();
}

void CameraController::SwitchCamera() {
    currentCamState = currentCamState == CamState::Toll ? CamState::City : CamState::Toll;
    UpdateCamera();
}

// Unlike the int overload, this leaves laneCount_ alone and applies the framing at once.
void CameraController::SetCameraState(CamState camState) {
    currentCamState = camState;
    UpdateCamera();
}

void CameraController::UpgradeBought(UpgradeType type) {
    if (type == UpgradeType::Lane) {
        // The framing stays (the next map switch chooses it), but the new lane comes into view.
        // Listeners see the level before the purchase adds it.
        ++laneCount_;
        UpdateCamera();
        return;
    }
    // Already in City, the framing is left alone and the camera is not placed again.
    if ((type == UpgradeType::Growth || type == UpgradeType::Buildings) &&
        currentCamState == CamState::Toll) {
        currentCamState = CamState::City;
        UpdateCamera();
    }
}

// Without a camera placeCamera is skipped too, but the label still follows the state.
void CameraController::UpdateCamera() {
    if (camera) {
        // Set before placeCamera runs, so that it works with the new size.
        camera->orthographicSize = SizeFor(currentCamState, activeScene);
        if (placeCamera) placeCamera(*camera, currentCamState, activeScene, laneCount_);
    }
    if (CamText) CamText->text = LabelFor(currentCamState);
}

}  // namespace tk
