/*
 * Adds the camera controller to the scene's camera and hands it the camera, the button's label and
 * the function that places the camera. A press on the button goes to the game manager's SwitchCam,
 * not straight to the controller, which the manager holds a pointer to.
 */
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

// The camera keeps its angle and only stands elsewhere: over the plaza, or off toward the city.
void PlaceCamera(Camera& camera, CamState state, int scene) {
    // A map index outside the table takes the nearest row, so -1 gives 0. Only the city view uses
    // it; the plaza has one framing for every map.
    const std::size_t index =
        static_cast<std::size_t>(std::clamp(scene, 0, static_cast<int>(city::kCityFramings.size()) - 1));
    const city::Framing framing = state == CamState::Toll ? city::kTollFraming : city::kCityFramings[index];
    Transform& t = camera.transform();
    const glm::vec3 lookAt{framing.lookX, 0, framing.lookZ};
    // Steps back 400 from the ground point against the view direction, so that the point lies on
    // the camera's axis whatever its angle. Position and rotation are local, so a moved or turned
    // parent would shift the view.
    t.SetLocalPosition(lookAt - t.localRotation() * glm::vec3(0, 0, 1) * 400.0f);
}

}  // namespace

void BuildCameraController(GameScene& scene) {
    UiBuilder& ui = scene.ui;
    Button* button =
        ui.ButtonObject(scene.canvas, "cameraButton", {1, 0}, {-76, 528}, {132, 64}, palette::kButtonBlue);
    Text* label = ui.Label(&button->gameObject(), "CamText", kCentre, {0, 0}, {128, 60}, "CITY CAM", 22,
                           palette::kText, TextAlign::Center, true);

    auto* controller = scene.camera->AddComponent<CameraController>();
    controller->camera = scene.camera->GetComponent<Camera>();
    controller->CamText = label;
    controller->placeCamera = &PlaceCamera;
    GameManager* manager = scene.gameManager;
    manager->cameraController = controller;
    button->AddListener([manager] { manager->SwitchCam(); });

    scene.AddDumpSection("camera", [controller] {
        // A null camera gives size 0 and a null label gives an empty text.
        return nlohmann::ordered_json{
            {"framing", controller->CurrentCamState() == CamState::City ? "City" : "Toll"},
            {"orthographicSize", controller->camera ? controller->camera->orthographicSize : 0.0f},
            {"label", controller->CamText ? controller->CamText->text : ""},
            {"activeScene", controller->ActiveScene()}};
    });
}

}  // namespace tk
