#include "core/Scene_Manager.h"

#include <limits>

#include <algorithm>

#include "core/EventManager.h"
#include "core/OfflineGains.h"
#include "core/SaveManager.h"
#include "economy/Currency.h"
#include "economy/CurrencyManager.h"
#include "economy/PlayerLevelManager.h"
#include "economy/UpgradeManager.h"
#include "economy/UpgradeUI.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "platform/Clock.h"
#include "platform/DateTime.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "traffic/LaneBarrierManager.h"
#include "traffic/LaneManager.h"
#include "world/SceneBridgeAndEnvironmentManager.h"

namespace tk {

Scene_Manager::Scene_Manager() = default;
Scene_Manager::~Scene_Manager() = default;

void Scene_Manager::Awake() {
    laneBarrierManager = gameObject().GetComponent<LaneBarrierManager>();
}

void Scene_Manager::OnEnable() {
    upgradeBoughtSub_ = EventManager::upgradeBought.Connect<&Scene_Manager::UpgradeBoughtCompleted>(this);
    addBonusMoneySub_ = EventManager::addBonusMoney.Connect<&Scene_Manager::AddBonusCurrency>(this);
}

void Scene_Manager::OnDisable() {
    upgradeBoughtSub_.Reset();
    addBonusMoneySub_.Reset();
    if (const Clock* clock = world().GetService<Clock>())
        sceneData->lastOnline = FormatDateTime(clock->Now());
}

void Scene_Manager::InitScene(CurrencyManager* currencyManagerIn, UpgradeShop* upgradeShopIn,
                              UpgradeUI* upgradeUIIn, PlayerLevelManager* playerLevelManagerIn,
                              SceneData& sceneDataIn, int sceneIndexIn, AdManager*) {
    sceneIndex = sceneIndexIn;
    gameObject().SetActive(true);
    currencyManager = currencyManagerIn;
    upgradeShop = upgradeShopIn;
    upgradeUI = upgradeUIIn;
    playerLevelManager = playerLevelManagerIn;
    sceneData = &sceneDataIn;
    sceneData->isUnlocked = true;

    // The ledger points at the previous accessor until it is handed the new one below.
    std::unique_ptr<Currency> previous = std::move(currency);
    currency = std::make_unique<Currency>();
    currency->Init(*sceneData);

    // A stored lane count beyond the lanes this map has (a damaged save) opens the lanes it has.
    const int lanes = static_cast<int>(laneManagerList.size());
    if (sceneData->unlockedLaneCount > lanes)
        Log::Write("map " + std::to_string(sceneIndex) + ": " + std::to_string(sceneData->unlockedLaneCount) +
                   " open lanes stored, the map has " + std::to_string(lanes));
    const int open = std::clamp(sceneData->unlockedLaneCount, 0, lanes);
    for (int i = 0; i < open; ++i)
        laneManagerList[static_cast<std::size_t>(i)]->Init(currencyManager, *sceneData, this);

    if (currencyManager) currencyManager->Init(upgradeShop, currency.get());
    if (upgradeUI) upgradeUI->Init(this);
    if (laneBarrierManager) laneBarrierManager->Init(*sceneData);
    SettleOfflineGains(isFirstInitThisSession);
    isFirstInitThisSession = false;
    if (auto* bridges = gameObject().GetComponent<SceneBridgeAndEnvironmentManager>())
        bridges->Init(*sceneData);
}

// The time the map was away is offered in the pop-up on its first showing in a run, and paid
// silently when the player comes back to it later in the same run.
void Scene_Manager::SettleOfflineGains(bool offerPopUp) {
    Log::Write("LO:" + sceneData->lastOnline);
    if (sceneData->lastOnline == "0" || sceneData->lastOnline.empty()) return;
    if (sceneData->lastOnline == FormatDateTime(LocalDateTime{})) return;
    // An unreadable time owes nothing (Init says why in the log); the map starts counting afresh.
    OfflineGains gains;
    if (gains.Init(*sceneData, world().GetService<Clock>()->Now())) {
        if (offerPopUp)
            gains.ShowPopUp();
        else
            gains.GiveMoney();
        sceneData->paidUntil = FormatDateTime(gains.PaidUntil());
    }
    // "0": nothing pending. One character rather than the literal, which makes GCC 12's optimiser
    // warn (-Wrestrict).
    sceneData->lastOnline.assign(1, '0');
}

void Scene_Manager::PayPausedTime() {
    if (!isActiveAndEnabled()) return;
    SettleOfflineGains(false);
}

void Scene_Manager::AddCurrency() {
    const double money = UpgradeManager::GetMoneyValue(*sceneData);
    currencyManager->IncreaseCurrency(money, MoneySource::Tolls);
    const double experience = sceneIndex == 0 ? money : money * static_cast<double>(sceneIndex * 100 + 100);
    playerLevelManager->AddXP(experience);
}

void Scene_Manager::AddBonusCurrency(double amount, bool increaseExp, MoneySource source) {
    currencyManager->IncreaseCurrency(amount, source);
    if (increaseExp) playerLevelManager->AddXP(amount);
}

void Scene_Manager::UpgradeBoughtCompleted(UpgradeType upgradeType) {
    if (upgradeType == UpgradeType::Lane) {
        UnlockLane();
        SaveSceneData();
        return;
    }
    // The shop raises the level only once every listener has heard of the purchase, and the money is
    // already charged: the save holds the level as it is about to be, so that a crash before the
    // next save cannot keep the charge without what it bought.
    SceneData bought = *sceneData;
    int32_t* level = nullptr;
    switch (upgradeType) {
        case UpgradeType::CarSpeed:
            level = &bought.carSpeedLevel;
            break;
        case UpgradeType::CarSpawn:
            level = &bought.carSpawnRateLevel;
            break;
        case UpgradeType::TollSpeed:
            level = &bought.tollSpeedLevel;
            break;
        case UpgradeType::Money:
            level = &bought.moneyLevel;
            break;
        case UpgradeType::Growth:
            level = &bought.cityGrowthLevel;
            break;
        case UpgradeType::Buildings:
            level = &bought.cityBuildingsLevel;
            break;
        case UpgradeType::Ship:
            level = &bought.shipLevel;
            break;
        default:
            break;
    }
    // As the shop raises it: a level at the top of the range stays there.
    if (level && *level < std::numeric_limits<int32_t>::max()) ++*level;
    Store(std::move(bought));
}

void Scene_Manager::UnlockLane() {
    const int next = sceneData->unlockedLaneCount;
    if (next < 0 || next >= static_cast<int>(laneManagerList.size())) {
        Log::Write("map " + std::to_string(sceneIndex) + ": every lane is open already");
        return;
    }
    laneManagerList[static_cast<std::size_t>(next)]->Init(currencyManager, *sceneData, this);
    ++sceneData->unlockedLaneCount;
    EventManager::LaneBought();
}

void Scene_Manager::SaveSceneData() {
    Store(*sceneData);
}

void Scene_Manager::Store(SceneData record) {
    PreferenceStore* store = world().GetService<PreferenceStore>();
    if (!store) return;
    // On screen the map counts on without a time of its own, but what is stored carries this moment,
    // as an autosave's does: a process killed before the next save is still paid from here.
    const Clock* clock = world().GetService<Clock>();
    if (clock && (record.lastOnline == "0" || record.lastOnline.empty()))
        record.lastOnline = FormatDateTime(clock->Now());
    SaveManager::SaveScenes(*store, record, sceneIndex);
}

}  // namespace tk
