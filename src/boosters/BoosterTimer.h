#pragma once

#include <memory>
#include <string>
#include <vector>

#include "boosters/BoosterData.h"
#include "core/Subscription.h"
#include "engine/Component.h"

namespace tk {

class PreferenceStore;

// The clock and the memory of every timed booster: starts one on activateBoost, keeps one stored
// entry per running type so that a booster outlives a restart, checks once a real-time second
// which have run out, and tells the rest of the game through boostStarted and boostEnd.
class BoosterTimer : public Component {
  public:
    // The longest booster a stored entry may hold; anything longer is not a booster this game gives.
    static constexpr int32_t kLongestStoredSeconds = 24 * 60 * 60;

    static const char* TypeName(BoosterType type);

    void OnEnable() override;
    void OnDisable() override;

    void Init();
    void ActivateBoost(BoosterType boosterType, int boostTime);
    void StartTimer(BoosterType boosterType, int boostTime);
    void SaveBoosterData(BoosterData& data);
    void LoadAllBoosterData();
    void LoadBoosterData(BoosterType type);
    bool IsBoosterActive(BoosterData& data);
    void DeleteBoosterSave(const BoosterData& data);
    void BoostEnd(BoosterData& data);

    // Running boosters in start order; the objects stay put while they run.
    std::vector<BoosterData*> ActiveBoosters() const;

  private:
    Routine CheckBoosterStatus();
    PreferenceStore* Store() const;
    LocalDateTime Now() const;
    // Found at start-up, a start the clock has not reached yet (it was set back) counts from now on.
    void CountFromNowIfInFuture(BoosterData& data);
    // While it runs, a clock set back past its start leaves it the time it had left.
    void KeepTimeLeftIfSetBack(BoosterData& data);
    void SetAside(const std::string& key, const std::string& text, const std::string& why);
    std::unique_ptr<BoosterData> TakeOut(const BoosterData& data);

    std::vector<std::unique_ptr<BoosterData>> activeBoosters;
    std::vector<BoosterData*> checkList_;
    Subscription activateBoostSub_;
    bool checking_ = false;
};

}  // namespace tk
