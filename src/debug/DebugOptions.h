#pragma once

#include <cstdint>
#include <vector>

#include "core/PlayerData.h"
#include "core/SceneData.h"
#include "core/Subscription.h"
#include "engine/Component.h"
#include "platform/DebugOptionSet.h"

namespace tk {

class GameManager;

// The options of the in-game debug panel: set the player level, fill the shown map with money,
// raise every upgrade of the shown map, wipe the saved game, switch adverts off. It reaches the game
// only through the bus and the game manager. Created once, right after the game manager's start-up
// (it asks the manager for the player record), so it hears the first map switch.
class DebugOptions : public Component, public DebugOptionSet {
  public:
    static inline DebugOptions* Current = nullptr;
    static void ResetStatics() { Current = nullptr; }

    ~DebugOptions() override;

    void Awake() override;
    std::vector<DebugOption>& Options() override { return options_; }

    // Reading gives the value last entered (0 at first). Writing v raises the player to level v as
    // a level-up does; a level the formulas cannot use is refused.
    int32_t GetLevel() const { return level; }
    void SetLevel(int32_t value);
    void AddMoney();
    void MaximizeMapUpgrades();
    void ResetGameData_REQUIRES_RESTART();
    bool GetNoAds() const { return noAds; }
    // For the rest of this run only: rewards are granted at once and no interstitial is shown.
    void SetNoAds(bool value);

    // The highest level whose experience requirement is still a finite number.
    static int32_t MaxLevel();

  private:
    void GetPlayerData(PlayerData& data);
    void OnSceneChange(SceneData& data);
    // The shown map's record, or null with a log line when no map switch has been heard yet.
    SceneData* ShownSceneData(const char* option) const;

    PlayerData* playerData = nullptr;
    SceneData* sceneData = nullptr;
    GameManager* manager = nullptr;
    int32_t level = 0;
    bool noAds = false;
    Subscription providePlayerDataSub_;  // for the whole run
    Subscription sceneChangedSub_;       // for the whole run
    std::vector<DebugOption> options_;
};

}  // namespace tk
