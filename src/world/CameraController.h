#pragma once

#include "core/Subscription.h"
#include "economy/UpgradeType.h"
#include "engine/Component.h"

namespace tk {

class Camera;
class SceneData;
class Text;

enum class CamState { City = 0, Toll = 1 };

// The two framings of the one camera: the toll view close in on the plaza, the city view further
// out with the city and its harbour beside the plaza. Maps of few lanes open on the plaza; a city
// purchase made on the plaza pulls back so that the change is seen.
class CameraController : public Component {
  public:
    static constexpr float kTollSize = 70.0f;
    static constexpr float kCitySize = 130.0f;
    static constexpr float kMap2Extra = 10.0f;  // the widest map needs a little more

    // Set by the scene.
    Camera* camera = nullptr;
    Text* CamText = nullptr;

    void Init(SceneData& data);
    void SetCameraState(int unlockedLaneCount);
    void SceneChange(int number);
    void SwitchCamera();
    void SetCameraState(CamState camState);
    void UpgradeBought(UpgradeType type);
    // Places the camera again for the screen it now has (a window resized), framing unchanged.
    void Reframe() { UpdateCamera(); }

    CamState CurrentCamState() const { return currentCamState; }
    int ActiveScene() const { return activeScene; }
    int LaneCount() const { return laneCount_; }
    static CamState StateForLanes(int unlockedLaneCount) {
        return unlockedLaneCount < 3 ? CamState::Toll : CamState::City;
    }
    static float SizeFor(CamState state, int scene) {
        return (state == CamState::City ? kCitySize : kTollSize) + (scene == 2 ? kMap2Extra : 0.0f);
    }
    static const char* LabelFor(CamState state) { return state == CamState::Toll ? "CITY CAM" : "TOLL CAM"; }

    // Where each framing looks, per map and lane count: a hook for the scene to place the camera
    // (position is scene data). Called after every camera update, once the size is set; where the
    // size does not hold every open lane on the camera's screen, the hook widens it.
    void (*placeCamera)(Camera& camera, CamState state, int scene, int laneCount) = nullptr;

  private:
    void UpdateCamera();

    CamState currentCamState = CamState::Toll;
    int activeScene = 0;
    int laneCount_ = 1;              // the shown map's open lanes, which the camera keeps in view
    Subscription upgradeBoughtSub_;  // for the rest of the run, from Init
};

}  // namespace tk
