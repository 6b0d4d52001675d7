#include "content/Game.h"

#include "content/CarTemplates.h"
#include "content/InterfaceBuilder.h"
#include "content/MapBuilder.h"
#include "content/MapLayout.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/Scene_Manager.h"
#include "economy/BonusMultipliers.h"
#include "economy/CurrencyManager.h"
#include "economy/CurrencyStringConverter.h"
#include "economy/PlayerLevelManager.h"
#include "economy/UpgradeShop.h"
#include "economy/UpgradeUI.h"
#include "engine/Camera.h"
#include "engine/ui/Button.h"
#include "platform/Clock.h"
#include "platform/PreferenceStore.h"

namespace tk {

namespace {

// Every game-wide static back to its start value, as a fresh start of the app would leave it.
void ResetGameStatics() {
    EventManager::ResetStatics();
    BonusMultipliers::ResetStatics();
    CurrencyStringConverter::ResetStatics();
    GameManager::ResetStatics();
}

GameObject* BuildCamera(World& world) {
    GameObject* o = world.CreateObject("Main Camera");
    o->SetActive(false);
    const glm::quat rotation = QuatFromEuler({layout::kCameraPitch, layout::kCameraYaw, 0});
    const glm::vec3 lookAt{layout::kCameraLookX, 0, layout::kCameraLookZ};
    o->transform.localRotation = rotation;
    o->transform.localPosition = lookAt - rotation * glm::vec3(0, 0, 1) * 400.0f;
    o->AddComponent<Camera>()->orthographicSize = layout::kCameraTollSize;
    return o;
}

}  // namespace

Game::Game(const GameServices& services) : services_(services), world_(services.seed) {
    ResetGameStatics();
    world_.SetService<PreferenceStore>(services_.store);
    world_.SetService<Clock>(services_.clock);
    world_.SetService<Settings>(&services_.settings);
    world_.SetService<AppLifecycle>(&lifecycle_);
    RegisterCarTemplates(world_);

    // Roots are built inactive and woken in this order, so that everything the game manager's
    // start-up reaches has finished its own creation step (it is woken last).
    GameObject* camera = BuildCamera(world_);
    Interface ui = BuildInterface(world_);
    canvas_ = ui.canvas;

    GameObject* maps = world_.CreateObject("Maps");
    maps->SetActive(false);
    std::vector<Scene_Manager*> scenes;
    for (std::size_t i = 0; i < layout::kMaps.size(); ++i)
        scenes.push_back(BuildMap(world_, maps, static_cast<int>(i), layout::kMaps[i], ui.laneLabels));

    GameObject* boosters = world_.CreateObject("BoosterManager");
    boosters->SetActive(false);
    auto* multipliers = boosters->AddComponent<BonusMultipliers>();
    ui.clickerButton->AddListener([multipliers] { multipliers->OnClick(); });

    GameObject* manager = world_.CreateObject("Manager");
    manager->SetActive(false);
    gameManager_ = manager->AddComponent<GameManager>();
    gameManager_->sceneList = scenes;
    gameManager_->currencyManager = manager->AddComponent<CurrencyManager>();
    gameManager_->upgradeShop = manager->AddComponent<UpgradeShop>();
    gameManager_->playerLevelManager = manager->AddComponent<PlayerLevelManager>();
    gameManager_->upgradeUI = ui.upgradeUI;
    gameManager_->playerLevelUI = ui.playerLevelUI;
    gameManager_->currencyUI = ui.currencyUI;
    gameManager_->dudUpgradeButtonManager = ui.dudUpgradeButtonManager;
    gameManager_->dudUpgradeUIManager = ui.dudUpgradeUIManager;
    ui.upgradeUI->upgradeShop = gameManager_->upgradeShop;

    camera->SetActive(true);
    canvas_->SetActive(true);
    maps->SetActive(true);
    boosters->SetActive(true);
    manager->SetActive(true);
}

Game::~Game() = default;

void Game::Step(float unscaledSeconds) { world_.Step(unscaledSeconds); }

GameObject* Game::FindInterfaceObject(std::string_view nameOrPath) const {
    const auto slash = nameOrPath.find('/');
    const std::string_view head = nameOrPath.substr(0, slash);
    GameObject* found = nullptr;
    int matches = 0;
    // Depth-first over the whole interface, hidden objects included.
    std::vector<GameObject*> stack{canvas_};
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
