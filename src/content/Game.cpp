/*
 * Assembles one running game from the host's services and then drives it frame by frame. The
 * constructor resets the statics, registers the services, builds inactive roots, passes one shared
 * GameScene through the feature builders and finally wakes the roots. Afterwards the host's calls
 * come in through SetScreen, which refits canvas and camera, and through Step and Pause, which
 * share the paused_ flag. FindInterfaceObject searches the finished canvas tree by name.
 */
#include "content/Game.h"

#include "content/AdvertBuilder.h"
#include "content/AmbientTrafficBuilder.h"
#include "content/AnalyticsBuilder.h"
#include "content/BonusMoneyBuilder.h"
#include "content/BoosterBuilder.h"
#include "content/CameraControllerBuilder.h"
#include "content/CarTemplates.h"
#include "content/CityBuilder.h"
#include "content/ClickAnimationsBuilder.h"
#include "content/ClickerBuilder.h"
#include "content/DebugOptionsBuilder.h"
#include "content/GameScene.h"
#include "content/GameStatics.h"
#include "content/IncomeBuilder.h"
#include "content/KeyboardBuilder.h"
#include "content/MapBuilder.h"
#include "content/MapLayout.h"
#include "content/MapSelectionBuilder.h"
#include "content/OfflinePopUpBuilder.h"
#include "content/Palette.h"
#include "content/SettingsBuilder.h"
#include "content/ShipBuilder.h"
#include "content/SoundBuilder.h"
#include "content/TopBarBuilder.h"
#include "content/TutorialBuilder.h"
#include "content/UpgradeAnimationsBuilder.h"
#include "content/UpgradePanelBuilder.h"
#include "core/GameManager.h"
#include "economy/CurrencyManager.h"
#include "economy/PlayerLevelManager.h"
#include "economy/UpgradeShop.h"
#include "engine/Camera.h"
#include "engine/ui/RectTransform.h"
#include "platform/AnalyticsService.h"
#include "platform/AppEventService.h"
#include "platform/AudioService.h"
#include "platform/Clock.h"
#include "platform/EventLog.h"
#include "platform/Haptics.h"
#include "platform/PreferenceStore.h"
#include "world/CameraController.h"

namespace tk {

namespace {

GameObject* BuildCamera(World& world) {
    GameObject* o = world.CreateObject("Main Camera");
    o->SetActive(false);
    const glm::quat rotation = QuatFromEuler({layout::kCameraPitch, layout::kCameraYaw, 0});
    const glm::vec3 lookAt{layout::kCameraLookX, 0, layout::kCameraLookZ};
    o->transform.SetLocalRotation(rotation);
    // Steps back 400 units from the look-at point against the camera's forward axis: unrotated and
    // looking at the origin, it would stand at (0, 0, -400). LookAt in the camera controller's
    // builder uses the same distance.
    o->transform.SetLocalPosition(lookAt - rotation * glm::vec3(0, 0, 1) * 400.0f);
    auto* camera = o->AddComponent<Camera>();
    camera->orthographicSize = layout::kCameraTollSize;
    camera->background = palette::kGrass;
    return o;
}

// Pivot and anchor sit at the lower left corner, so SetScreen can place the canvas by moving that
// corner to the insets.
GameObject* BuildCanvas(World& world) {
    GameObject* canvas = world.CreateObject("Canvas");
    canvas->SetActive(false);
    auto* rect = canvas->AddComponent<RectTransform>();
    rect->size = {720, 1280};
    rect->pivot = {0, 0};
    rect->anchor = {0, 0};
    return canvas;
}

// The object is switched off before it gets any component, so nothing attached to it starts until
// the constructor activates it.
GameObject* InactiveRoot(World& world, std::string name) {
    GameObject* o = world.CreateObject(std::move(name));
    o->SetActive(false);
    return o;
}

}  // namespace

// Services go in before the first builder runs, so builders and components can look them up from
// the start.
Game::Game(const GameServices& services)
    : services_(services),
      adverts_(std::make_unique<HouseAdvertService>(services.adverts)),
      world_(services.seed) {
    ResetGameStatics();
    world_.SetService<AdvertisingService>(adverts_.get());
    // The same advert object is registered under two types, the general interface and the house
    // implementation.
    world_.SetService<HouseAdvertService>(adverts_.get());
    world_.SetService<PreferenceStore>(services_.store);
    world_.SetService<Clock>(services_.clock);
    // Points at the game's own copy of the settings, not at the caller's struct, so it stays valid
    // after the constructor returns.
    world_.SetService<Settings>(&services_.settings);
    world_.SetService<AppLifecycle>(&lifecycle_);
    world_.SetService<AnalyticsService>(services_.analytics);
    world_.SetService<AppEventService>(services_.appEvents);
    world_.SetService<EventLog>(services_.eventLog);
    world_.SetService<AudioService>(services_.audio);
    world_.SetService<Haptics>(services_.haptics);
    RegisterCarTemplates(world_);

    // Roots are built inactive and woken in this order, so that everything the game manager's
    // start-up reaches has finished its own creation step (it is woken last).
    GameObject* camera = BuildCamera(world_);
    camera_ = camera;
    GameObject* manager = InactiveRoot(world_, "Manager");
    // GameManager is the first component on this object; what the builders attach to it later,
    // such as the debug options and the income tally, comes after it.
    gameManager_ = manager->AddComponent<GameManager>();
    gameManager_->currencyManager = manager->AddComponent<CurrencyManager>();
    gameManager_->upgradeShop = manager->AddComponent<UpgradeShop>();
    gameManager_->playerLevelManager = manager->AddComponent<PlayerLevelManager>();

    canvas_ = BuildCanvas(world_);
    // The scene is a local that ends with the constructor. Callbacks registered by builders must
    // capture the objects they need, not a reference to the scene; the dump sections themselves
    // land in the member vector.
    GameScene scene{.world = world_, .ui = UiBuilder(world_), .camera = camera, .canvas = canvas_};
    scene.gameManager = gameManager_;
    scene.dumpSections = &dumpSections_;
    scene.seed = services_.seed;
    scene.hostPrefersReducedMotion = services_.prefersReducedMotion;
    // Lane labels first, so every panel draws over them.
    scene.laneLabels = scene.ui.Layer(canvas_, "Lane Labels");
    scene.popUps = scene.ui.Layer(canvas_, "Pop-Ups");
    scene.boosters = InactiveRoot(world_, "BoosterManager");
    scene.maps = InactiveRoot(world_, "Maps");

    // One line a feature; the interface draws in this order, the pop-up layer over all of it.
    BuildTopBar(scene);
    BuildClicker(scene);
    BuildTutorial(scene);
    BuildUpgradePanel(scene);
    BuildCameraController(scene);
    BuildMapSelection(scene);
    BuildBoosters(scene);  // the countdowns, offers and buttons under every pop-up
    BuildShip(scene);
    BuildOfflinePopUp(scene);
    BuildMaps(scene);
    BuildCity(scene);
    BuildClickAnimations(scene);
    BuildUpgradeAnimations(scene);
    BuildAmbientTraffic(scene);
    BuildAnalytics(scene);
    BuildDebugOptions(scene);
    BuildBonusMoney(scene);
    // Reads the length of the manager's scene list, so it has to follow the builder that fills it.
    BuildIncome(scene);
    BuildSounds(scene);
    BuildSettings(scene);  // over the other pop-ups, under the advert
    BuildAdverts(scene);   // the advert covers everything but the focus ring
    // Looks up the manager's upgradeUI and the canvas's "clickerButton" while building, so both
    // must exist by now.
    BuildKeyboard(scene);  // last: the focus ring shows over the advert too
    // The layer was created early so that builders could fill it; moving it to the end of the
    // canvas's children puts it above the widgets added since.
    scene.popUps->SetAsLastSibling();

    camera->SetActive(true);
    canvas_->SetActive(true);
    scene.maps->SetActive(true);
    scene.boosters->SetActive(true);
    manager->SetActive(true);
}

Game::~Game() = default;

// An unchanged shape returns at once, so reporting the default shape first changes nothing.
void Game::SetScreen(const ScreenShape& shape) {
    if (shape == screen_) return;
    screen_ = shape;
    // Insets are left, bottom, right and top; negative ones count as zero.
    const glm::vec4 inset = glm::max(shape.safeInsets, glm::vec4(0.0f));
    auto* rect = canvas_->GetComponent<RectTransform>();
    // An 800 × 1400 screen with 40 at the bottom and 60 at the top gives an 800 × 1300 canvas at
    // (0, 40). The floor of 1 keeps the size positive when the insets eat up the screen.
    rect->SetSize(glm::max(shape.size - glm::vec2(inset.x + inset.z, inset.y + inset.w), glm::vec2(1.0f)));
    canvas_->transform.SetLocalPosition({inset.x, inset.y, 0.0f});
    if (auto* camera = camera_->GetComponent<Camera>()) {
        camera->screenSize = shape.size;
        camera->safeInsets = inset;
    }
    // Comes after the camera has its new size and insets, because the placement measures the gates
    // through them.
    if (gameManager_->cameraController) gameManager_->cameraController->Reframe();
}

// Adverts advance before the world, so components see this frame's advert state.
void Game::Step(float unscaledSeconds) {
    if (paused_) return;
    // The adverts run on the game's own frame time, so a simulated run plays them the same every time.
    adverts_->Advance(unscaledSeconds);
    world_.Step(unscaledSeconds);
}

// The flag changes before the notification goes out, so a listener that asks Paused() gets the new
// state.
void Game::Pause(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    lifecycle_.RaisePause(paused);
}

// For "Panel/Close/Icon" the walk looks for "Panel" and hands "Close/Icon" to FindChild. The first
// part must itself be unique, even when a path follows. The canvas's own name never matches.
GameObject* Game::FindInterfaceObject(std::string_view nameOrPath) const {
    const auto slash = nameOrPath.find('/');
    const std::string_view head = nameOrPath.substr(0, slash);
    GameObject* found = nullptr;
    int matches = 0;
    // Depth-first over the whole interface, hidden objects included.
    std::vector<GameObject*> stack{canvas_};
    // Runs through the whole tree instead of stopping at the first hit, since a second match makes
    // the name ambiguous.
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (o != canvas_ && o->name == head) {
            found = o;
            ++matches;
        }
        for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(*it);
    }
    if (matches != 1) return nullptr;
    return slash == std::string_view::npos ? found : found->FindChild(nameOrPath.substr(slash + 1));
}

}  // namespace tk
