/*
 * Drives the debug panel by changing the live game records in place and then letting the game's
 * own paths react. Awake takes the player record from the bus, finds the game manager and builds
 * the option table, whose callbacks lead back into the methods here. The map record arrives later,
 * with a scene change, so the map options share one null check that logs and stops them. Records
 * are changed before an event is raised or the scene is switched, so that what follows sees the
 * new values.
 */
#include "debug/DebugOptions.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "economy/BonusMultipliers.h"
#include "economy/CurrencyManager.h"
#include "economy/PlayerLevelRules.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "platform/Log.h"

namespace tk {

namespace {

constexpr double kFullMoney = 1e21;
constexpr int32_t kMaximizedLevel = 80;

// Lanes opened by MaximizeMapUpgrades on maps 0, 1 and 2; other maps keep theirs.
int32_t MaximizedLaneCount(int32_t sceneNumber, int32_t current) {
    switch (sceneNumber) {
        case 0:
            return 6;
        case 1:
            return 8;
        case 2:
            return 12;
        default:
            return current;
    }
}

}  // namespace

DebugOptions::~DebugOptions() {
    // An older panel destroyed after a newer one has awoken must not clear the newer one's
    // pointer.
    if (Current == this) Current = nullptr;
}

void DebugOptions::Awake() {
    // Listening has to start before the request on the next line, or the answer would find no
    // listener here.
    providePlayerDataSub_ = EventManager::providePlayerData.Connect<&DebugOptions::GetPlayerData>(this);
    EventManager::RequestPlayerData();
    sceneChangedSub_ = EventManager::sceneChanged.Connect<&DebugOptions::OnSceneChange>(this);
    if (GameObject* object = world().Find("Manager")) manager = object->GetComponent<GameManager>();
    // The switch shows what is in force, also when the build's own setting switched adverts off.
    noAds = BonusMultipliers::isNoAdsActive;
    Current = this;

    using Kind = DebugOption::Kind;
    options_.clear();
    // The five trailing slots are read int, write int, read bool, write bool and run; an entry
    // fills those of its kind and leaves the others empty. The callbacks capture this, so the
    // table must not be used after the component is gone.
    options_.push_back({"Level",
                        "Level",
                        Kind::Integer,
                        [this] { return GetLevel(); },
                        [this](int v) { SetLevel(v); },
                        {},
                        {},
                        {}});
    options_.push_back({"Money", "AddMoney", Kind::Operation, {}, {}, {}, {}, [this] { AddMoney(); }});
    options_.push_back(
        {"Scene", "MaximizeMapUpgrades", Kind::Operation, {}, {}, {}, {}, [this] { MaximizeMapUpgrades(); }});
    options_.push_back({"Game", "ResetGameData_REQUIRES_RESTART", Kind::Operation, {}, {}, {}, {}, [this] {
                            ResetGameData_REQUIRES_RESTART();
                        }});
    options_.push_back({"Ads",
                        "NoAds",
                        Kind::Switch,
                        {},
                        {},
                        [this] { return GetNoAds(); },
                        [this](bool v) { SetNoAds(v); },
                        {}});
}

void DebugOptions::GetPlayerData(PlayerData& data) {
    playerData = &data;
}

void DebugOptions::OnSceneChange(SceneData& data) {
    sceneData = &data;
}

int32_t DebugOptions::MaxLevel() {
    // Worked out once, on the first call. If level 241 has a finite requirement and 242 has not,
    // the result is 241. The bound of max - 1 keeps level + 1 from overflowing.
    static const int32_t max = [] {
        int32_t level = 1;
        // The requirement grows by 1.4 a level and leaves single precision a little past level 240.
        while (level < std::numeric_limits<int32_t>::max() - 1 &&
               std::isfinite(PlayerLevelRules::CalculateRequiredXp(level + 1)))
            ++level;
        return level;
    }();
    return max;
}

void DebugOptions::SetLevel(int32_t value) {
    if (value < 1 || value > MaxLevel()) {
        Log::Write(fmt::format("DebugOptions: Level {} refused: levels run from 1 to {}", value, MaxLevel()));
        return;
    }
    if (!playerData) {
        Log::Write("DebugOptions: Level: no player record yet");
        return;
    }
    // Set only after both checks, so a refused entry leaves the panel showing the last accepted
    // level.
    level = value;
    // The level logic raises it back by one, exactly as the level-up button does.
    playerData->level = value - 1;
    EventManager::LevelUpButtonClicked();
}

SceneData* DebugOptions::ShownSceneData(const char* option) const {
    if (!sceneData) Log::Write(fmt::format("DebugOptions: {}: no map shown yet; nothing done", option));
    return sceneData;
}

void DebugOptions::AddMoney() {
    SceneData* data = ShownSceneData("AddMoney");
    if (!data) return;
    // Read before the overwrite, because the credit is the difference: a balance of 4e20 is
    // recorded as a credit of 6e20, not 1e21.
    const double before = data->money;
    data->money = kFullMoney;
    if (manager && manager->currencyManager)
        manager->currencyManager->RecordCredit(kFullMoney - before, MoneySource::Debug);
}

void DebugOptions::MaximizeMapUpgrades() {
    SceneData* data = ShownSceneData("MaximizeMapUpgrades");
    if (!data) return;
    data->carSpawnRateLevel = kMaximizedLevel;
    data->carSpeedLevel = kMaximizedLevel;
    data->tollSpeedLevel = kMaximizedLevel;
    data->moneyLevel = kMaximizedLevel;
    data->shipLevel = 3;
    data->cityBuildingsLevel = 2;
    data->cityGrowthLevel = 3;
    // Only the stored count changes here; the lanes themselves open when the map is initialised
    // again, which also limits the count to the lanes it has.
    data->unlockedLaneCount = MaximizedLaneCount(data->sceneNumber, data->unlockedLaneCount);
    if (manager) {
        manager->SwitchScene(data->sceneNumber);
    } else {
        Log::Write("DebugOptions: MaximizeMapUpgrades: no game manager to show the map again");
    }
}

void DebugOptions::ResetGameData_REQUIRES_RESTART() {
    if (!manager) {
        Log::Write("DebugOptions: ResetGameData_REQUIRES_RESTART: no game manager; nothing wiped");
        return;
    }
    manager->ResetGame();
}

void DebugOptions::SetNoAds(bool value) {
    noAds = value;
    BonusMultipliers::isNoAdsActive = value;
    if (manager) manager->DebugAds(value);
}

}  // namespace tk
