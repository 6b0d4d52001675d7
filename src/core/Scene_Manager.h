#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "core/SceneData.h"
#include "core/Subscription.h"
#include "economy/MoneySource.h"
#include "economy/UpgradeType.h"
#include "engine/Component.h"

namespace tk {

class AdManager;
class Currency;
class CurrencyManager;
class LaneBarrierManager;
class LaneManager;
class PlayerLevelManager;
class UpgradeShop;
class UpgradeUI;

// The controller of one map. Only the shown map's controller is active: it opens its lanes,
// credits every paying car and bonus to its record, saves after each purchase and opens bought lanes.
class Scene_Manager : public Component {
  public:
    // Set by the scene.
    std::vector<LaneManager*> laneManagerList;
    std::vector<glm::vec3> lanePosition;  // lane group anchor for 1, 2, ... open lanes

    Scene_Manager();
    ~Scene_Manager() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void InitScene(CurrencyManager* currencyManager, UpgradeShop* upgradeShop, UpgradeUI* upgradeUI,
                   PlayerLevelManager* playerLevelManager, SceneData& sceneData, int sceneIndex,
                   AdManager* adManager);
    void AddCurrency();
    void UpgradeBoughtCompleted(UpgradeType upgradeType);
    void UnlockLane();
    void AddBonusCurrency(double amount, bool increaseExp, MoneySource source);
    void SaveSceneData();
    // Back from a pause while shown: the paused time is paid at once, as on coming back to a map
    // from another one, and the map counts afresh, so the next pause stamps it anew.
    void PayPausedTime();

    const std::vector<LaneManager*>& LaneManagerList() const { return laneManagerList; }
    SceneData& GetSceneData() const { return *sceneData; }
    const std::vector<glm::vec3>& LanePosition() const { return lanePosition; }
    int SceneIndex() const { return sceneIndex; }
    bool IsFirstInitThisSession() const { return isFirstInitThisSession; }

  private:
    void SettleOfflineGains(bool offerPopUp);
    // Writes `record` as this map's entry, stamped with the time when it holds none.
    void Store(SceneData record);

    SceneData defaultRecord_;
    SceneData* sceneData = &defaultRecord_;
    int sceneIndex = 0;
    std::unique_ptr<Currency> currency;
    CurrencyManager* currencyManager = nullptr;
    UpgradeShop* upgradeShop = nullptr;
    UpgradeUI* upgradeUI = nullptr;
    PlayerLevelManager* playerLevelManager = nullptr;
    LaneBarrierManager* laneBarrierManager = nullptr;
    bool isFirstInitThisSession = true;
    Subscription upgradeBoughtSub_;
    Subscription addBonusMoneySub_;
};

}  // namespace tk
