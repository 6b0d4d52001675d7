#pragma once

#include <vector>

#include "core/PlayerData.h"
#include "core/SceneData.h"
#include "core/Subscription.h"
#include "engine/Component.h"

namespace tk {

class AdManager;
class AnalyticsManager;
class AppEventsManager;
class BonusMoneyManager;
class CameraController;
class BoosterAdsManager;
class BoosterManager;
class BoosterTimer;
class ShipManager;
class CurrencyManager;
class CurrencyUI;
class DudUpgradeButtonManager;
class DudUpgradeUIManager;
class PlayerLevelManager;
class PlayerLevelUI;
class SceneButtonsManager;
class Scene_Manager;
class UpgradeShop;
class UpgradeUI;

// The single entry point and owner of the saved state: loads every record at start-up, shows
// map 0, initialises the managers that serve all maps, switches maps and saves on pause and quit.
class GameManager : public Component {
  public:
    // Set by the scene.
    std::vector<Scene_Manager*> sceneList;
    CurrencyManager* currencyManager = nullptr;
    UpgradeShop* upgradeShop = nullptr;
    UpgradeUI* upgradeUI = nullptr;
    PlayerLevelManager* playerLevelManager = nullptr;
    PlayerLevelUI* playerLevelUI = nullptr;
    CurrencyUI* currencyUI = nullptr;
    DudUpgradeButtonManager* dudUpgradeButtonManager = nullptr;
    DudUpgradeUIManager* dudUpgradeUIManager = nullptr;
    AnalyticsManager* analyticsManager = nullptr;
    AppEventsManager* appEventsManager = nullptr;
    SceneButtonsManager* sceneButtonsManager = nullptr;
    CameraController* cameraController = nullptr;
    BoosterTimer* boosterTimer = nullptr;
    ShipManager* shipManager = nullptr;
    BoosterManager* boosterManager = nullptr;
    BoosterAdsManager* boosterAdsManager = nullptr;
    AdManager* adManager = nullptr;
    BonusMoneyManager* bonusMoneyManager = nullptr;

    // The loaded player record, for components that hold no reference to the game manager.
    static inline tk::PlayerData* PlayerData = nullptr;
    static void ResetStatics() { PlayerData = nullptr; }

    void Awake() override;
    void Update() override;

    void SwitchScene(int number);
    void RequestPlayerData();
    void SaveSceneDatas();
    void SavePlayerData();
    void SetLastOnline();
    void ResetGame();
    void DebugAds(bool showAds);
    void SwitchCam();

    void OnApplicationPause(bool paused);
    void OnApplicationQuit();

    // Every kAutoSaveSeconds of play (paused time does not count) the records are saved as at a
    // pause, so that a crash or a killed process loses little; the shown map goes to the store
    // with the current time, so the next start pays the time since, but stays unstamped here,
    // since it is still earning on screen. Also usable on its own (the window saves when it
    // loses focus); it restarts the count.
    static constexpr double kAutoSaveSeconds = 30.0;
    void AutoSave();
    double PlayedSinceSave() const { return playedSinceSave_; }

    // The records are owned here; everyone else holds references to these very objects.
    std::vector<SceneData>& SceneDatas() { return sceneDatas; }
    tk::PlayerData& GetPlayerData() { return playerData; }
    int ShownScene() const { return shownScene_; }
    bool IsReset() const { return isReset; }

  private:
    Routine RaiseSceneChangedLater(int number);
    void Save();

    std::vector<SceneData> sceneDatas;
    tk::PlayerData playerData;
    bool isReset = false;
    int shownScene_ = -1;
    bool paused_ = false;
    double playedSinceSave_ = 0;
    Subscription requestPlayerDataSub_;  // for the whole run, from the first start-up step
};

}  // namespace tk
