#include "core/GameManager.h"

#include "analytics/AnalyticsManager.h"
#include "analytics/AppEventsManager.h"
#include "boosters/AdManager.h"
#include "boosters/BonusMoneyManager.h"
#include "boosters/BoosterAdsManager.h"
#include "boosters/BoosterManager.h"
#include "boosters/BoosterTimer.h"
#include "core/EventManager.h"
#include "core/SaveManager.h"
#include "core/Scene_Manager.h"
#include "economy/CurrencyManager.h"
#include "economy/CurrencyUI.h"
#include "economy/DudUpgradeButtonManager.h"
#include "economy/DudUpgradeUIManager.h"
#include "economy/PlayerLevelManager.h"
#include "economy/PlayerLevelUI.h"
#include "economy/UpgradeShop.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "platform/AppLifecycle.h"
#include "platform/Clock.h"
#include "platform/DateTime.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "world/CameraController.h"
#include "world/SceneButtonsManager.h"
#include "world/ShipManager.h"

namespace tk {

// Start-up: each step relies on the ones before it.
void GameManager::Awake() {
    requestPlayerDataSub_ = EventManager::requestPlayerData.Connect<&GameManager::RequestPlayerData>(this);
    if (appEventsManager) appEventsManager->Init();

    PreferenceStore& store = *world().GetService<PreferenceStore>();
    // The records are handed out by reference from here on, so the list never grows again.
    sceneDatas.reserve(sceneList.size());
    for (std::size_t i = 0; i < sceneList.size(); ++i) {
        sceneDatas.push_back(SaveManager::LoadScene(store, static_cast<int>(i)));
        sceneDatas.back().sceneNumber = static_cast<int32_t>(i);
    }
    playerData = SaveManager::LoadPlayerData(store);
    GameManager::PlayerData = &playerData;

    if (playerLevelManager) playerLevelManager->Init(playerData);
    if (playerLevelUI) playerLevelUI->Init(playerData);
    if (upgradeShop) upgradeShop->Init(currencyManager);

    if (!sceneList.empty()) SwitchScene(0);
    if (sceneButtonsManager) sceneButtonsManager->Init(playerData, this);
    if (shipManager) shipManager->Init();
    if (boosterManager) boosterManager->Init();
    if (boosterAdsManager) boosterAdsManager->Init();
    if (adManager) adManager->Init();
    if (cameraController && !sceneDatas.empty()) cameraController->Init(sceneDatas[0]);
    // After the booster manager, so that restored boosters take effect at once.
    if (boosterTimer) boosterTimer->Init();
    if (analyticsManager) analyticsManager->Init();

    if (!sceneList.empty()) {
        SceneData& first = sceneList[0]->GetSceneData();
        if (dudUpgradeButtonManager) dudUpgradeButtonManager->Init(upgradeShop, first);
        if (dudUpgradeUIManager) dudUpgradeUIManager->Init(upgradeShop, first);
    }

    if (AppLifecycle* lifecycle = world().GetService<AppLifecycle>()) {
        lifecycle->OnPause([this](bool paused) { OnApplicationPause(paused); });
        lifecycle->OnQuit([this] { OnApplicationQuit(); });
    }
}

// The count is checked before this frame's time is added: the save made after 30 s of play holds
// the state at 30 s, and a run that ends right at 30 s has not saved yet.
void GameManager::Update() {
    if (paused_ || isReset) return;
    if (playedSinceSave_ >= kAutoSaveSeconds) AutoSave();
    playedSinceSave_ += static_cast<double>(world().time.unscaledDeltaTime);
}

void GameManager::SwitchScene(int number) {
    if (number < 0 || number >= static_cast<int>(sceneList.size())) {
        Log::Write("SwitchScene: there is no map " + std::to_string(number));
        return;
    }
    for (std::size_t i = 0; i < sceneList.size(); ++i)
        if (static_cast<int>(i) != number) sceneList[i]->gameObject().SetActive(false);

    SceneData& record = sceneDatas[static_cast<std::size_t>(number)];
    sceneList[static_cast<std::size_t>(number)]->InitScene(currencyManager, upgradeShop, upgradeUI,
                                                           playerLevelManager, record, number, adManager);
    if (currencyUI) currencyUI->Init(record);
    if (cameraController) {
        cameraController->SetCameraState(record.unlockedLaneCount);
        cameraController->SceneChange(number);
    }
    if (bonusMoneyManager) bonusMoneyManager->Init(record);
    if (shipManager) shipManager->OnSceneChanged(record, number);
    shownScene_ = number;
    StartCoroutine(RaiseSceneChangedLater(number));
}

// Listeners of the switch learn of it a little later, once the new map has settled.
Routine GameManager::RaiseSceneChangedLater(int number) {
    co_await WaitForSeconds{0.2f};
    EventManager::SceneChanged(sceneDatas[static_cast<std::size_t>(number)]);
}

void GameManager::RequestPlayerData() {
    EventManager::ProvidePlayerData(playerData);
}

void GameManager::SaveSceneDatas() {
    PreferenceStore& store = *world().GetService<PreferenceStore>();
    for (std::size_t i = 0; i < sceneDatas.size(); ++i)
        SaveManager::SaveScenes(store, sceneDatas[i], static_cast<int>(i));
}

void GameManager::SavePlayerData() {
    SaveManager::SavePlayerData(*world().GetService<PreferenceStore>(), playerData);
}

void GameManager::SetLastOnline() {
    const std::string now = FormatDateTime(world().GetService<Clock>()->Now());
    for (SceneData& record : sceneDatas)
        if (record.isUnlocked && (record.lastOnline == "0" || record.lastOnline.empty()))
            record.lastOnline = now;
}

void GameManager::Save() {
    if (isReset) return;
    // One transaction: a kill in the middle never leaves old and new records mixed.
    StoreTransaction transaction(*world().GetService<PreferenceStore>());
    SetLastOnline();
    SaveSceneDatas();
    SavePlayerData();
}

void GameManager::AutoSave() {
    playedSinceSave_ = 0;
    if (isReset) return;
    // The same stamps a pause would give, taken back in memory once they are stored: a stamp left
    // on a map still being played would pay its play time again as offline gains.
    std::vector<std::size_t> stampedNow;
    for (std::size_t i = 0; i < sceneDatas.size(); ++i)
        if (sceneDatas[i].isUnlocked && (sceneDatas[i].lastOnline == "0" || sceneDatas[i].lastOnline.empty()))
            stampedNow.push_back(i);
    {
        StoreTransaction transaction(*world().GetService<PreferenceStore>());
        SetLastOnline();
        SaveSceneDatas();
        SavePlayerData();
    }
    // "0": no time recorded. Assigned as one character: GCC 12's optimiser warns (-Wrestrict) about
    // assigning the literal.
    for (std::size_t i : stampedNow) sceneDatas[i].lastOnline.assign(1, '0');
}

void GameManager::OnApplicationPause(bool paused) {
    const bool wasPaused = paused_;
    paused_ = paused;
    if (paused) {
        Save();
        playedSinceSave_ = 0;
        return;
    }
    // The shown map was stamped by the pause; its paused time is owed now, and only that time.
    if (wasPaused && shownScene_ >= 0 && shownScene_ < static_cast<int>(sceneList.size()))
        sceneList[static_cast<std::size_t>(shownScene_)]->PayPausedTime();
}

void GameManager::OnApplicationQuit() {
    Save();
}

void GameManager::ResetGame() {
    isReset = true;
    world().GetService<PreferenceStore>()->DeleteAll();
    if (AppLifecycle* lifecycle = world().GetService<AppLifecycle>()) lifecycle->RequestQuit();
}

void GameManager::DebugAds(bool) {}

void GameManager::SwitchCam() {
    if (cameraController) cameraController->SwitchCamera();
}

}  // namespace tk
