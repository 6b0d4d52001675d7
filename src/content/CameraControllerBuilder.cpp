#include "content/CameraControllerBuilder.h"

#include "content/CityLayout.h"
#include "content/GameScene.h"
#include "content/MapLayout.h"
#include "content/Palette.h"
#include "core/GameManager.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "world/CameraController.h"

namespace tk {

namespace {

// The gates stand this high above the bottom of the safe area, in interface units: above the
// controls along the bottom and the sides, so that no button ever covers one. A taller screen
// gives a third of its extra height to the queue below them.
constexpr float kGateLine = 830.0f;
constexpr float kQueueShareOfExtraHeight = 0.35f;
// World units kept in view beside the outer lanes: the verges and the canopy's pillars.
constexpr float kVerge = 5.0f;

void LookAt(Camera& camera, float lookX, float lookZ) {
    Transform& t = camera.transform();
    t.SetLocalPosition(glm::vec3{lookX, 0, lookZ} - t.localRotation() * glm::vec3(0, 0, 1) * 400.0f);
}

// The camera keeps its angle and only stands elsewhere: over the open lanes, or off toward the
// city with the plaza still whole at its side. Screen right is world −z.
void PlaceCamera(Camera& camera, CamState state, int scene, int laneCount) {
    const int lanes = std::max(1, laneCount);
    const float lanesLeft = layout::kLaneSpacing * 0.5f + kVerge;  // largest z: the screen's left
    const float lanesRight = -(static_cast<float>(lanes) - 0.5f) * layout::kLaneSpacing - kVerge;
    const float tableHalfWidth = camera.HalfExtent().x;
    float left = lanesLeft;
    float right = lanesRight;
    if (state == CamState::City) {
        // The city and its harbour stay as the map's framing shows them; the view reaches
        // further toward the plaza's side only when the open lanes run past it.
        const std::size_t index =
            static_cast<std::size_t>(std::clamp(scene, 0, static_cast<int>(city::kCityFramings.size()) - 1));
        const float framingZ = city::kCityFramings[index].lookZ;
        left = framingZ + tableHalfWidth;
        right = std::min(framingZ - tableHalfWidth, lanesRight);
    }
    const float lookZ = (left + right) * 0.5f;
    const float halfWidth = std::max(tableHalfWidth, (left - right) * 0.5f);
    const float widthScale = halfWidth / tableHalfWidth;
    if (widthScale > 1.0f) camera.orthographicSize *= widthScale;

    // Then along the road: the gates at their line, measured through the camera itself.
    const glm::vec3 gate{layout::kGateX, 0.0f, lookZ};
    LookAt(camera, 0.0f, lookZ);
    const float atZero = camera.WorldToScreenPoint(gate).y;
    const float perUnit = camera.WorldToScreenPoint(gate + glm::vec3(1, 0, 0)).y - atZero;
    const float safeHeight = camera.screenSize.y - camera.safeInsets.y - camera.safeInsets.w;
    const float extra = std::max(0.0f, safeHeight - ScreenShape::kReference.y);
    const float target = camera.safeInsets.y + kGateLine + kQueueShareOfExtraHeight * extra;
    const float lookX = std::abs(perUnit) > 1e-6f ? (atZero - target) / perUnit : 0.0f;
    LookAt(camera, lookX, lookZ);
}

}  // namespace

void BuildCameraController(GameScene& scene) {
    UiBuilder& ui = scene.ui;
    Button* button =
        ui.ButtonObject(scene.canvas, "cameraButton", {1, 0}, {-80, 560}, {140, 64}, palette::kButtonBlue);
    Text* label = ui.Label(&button->gameObject(), "CamText", kCentre, {0, 0}, {132, 60}, "CITY CAM", 24,
                           palette::kText, TextAlign::Center, true);

    auto* controller = scene.camera->AddComponent<CameraController>();
    controller->camera = scene.camera->GetComponent<Camera>();
    controller->CamText = label;
    controller->placeCamera = &PlaceCamera;
    GameManager* manager = scene.gameManager;
    manager->cameraController = controller;
    button->AddListener([manager] { manager->SwitchCam(); });

    scene.AddDumpSection("camera", [controller] {
        return nlohmann::ordered_json{
            {"framing", controller->CurrentCamState() == CamState::City ? "City" : "Toll"},
            {"orthographicSize", controller->camera ? controller->camera->orthographicSize : 0.0f},
            {"label", controller->CamText ? controller->CamText->text : ""},
            {"activeScene", controller->ActiveScene()}};
    });
}

}  // namespace tk
