// The busy frame (map 2, 12 full lanes, pace 4, a booster counting down, a tap every 18 frames:
// the frame of BM_GameFrame_Map2_12LanesFull) timed by a plain loop, so that the same source runs
// natively and as WebAssembly under node, where Google Benchmark is not to be had. bench/web-vs-native.sh
// runs both and compares them. It prints one JSON line: the time per frame, the cars on the map and the money
// after the run, which must agree between the builds.
#include <chrono>
#include <cstdio>
#include <memory>

#include "content/Game.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/SceneData.h"
#include "core/Scene_Manager.h"
#include "economy/BonusMultipliers.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "platform/Clock.h"
#include "platform/MemoryPreferenceStore.h"
#include "traffic/LaneCarManager.h"
#include "traffic/LaneManager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kLanes = 12;
constexpr int kFullLane = 26;  // the most cars a lane holds
// Frames stepped once the lanes are full, before the measured ones, as the frame benchmark does:
// the pools of cars, sparks, tweens and routine frames reach their steady size in them.
constexpr int kSettleFrames = 1200;
// Rounds of frames; the fastest round stands for the build, as the others only add the machine's noise.
// Under node the first few rounds run code V8 has not optimised yet (it tiers up the hot functions
// after a few hundred milliseconds), so there are enough rounds after those for the best to be steady.
constexpr int kRounds = 24;
constexpr int kRoundFrames = 2000;

std::size_t Cars(tk::Scene_Manager& map) {
    std::size_t n = 0;
    for (tk::LaneManager* lane : map.laneManagerList) n += lane->GetLaneCarManager()->ActiveCars().size();
    return n;
}

bool Full(tk::Scene_Manager& map) {
    for (int i = 0; i < kLanes; ++i)
        if (map.laneManagerList[static_cast<std::size_t>(i)]->GetLaneCarManager()->ActiveCars().size() <
            kFullLane)
            return false;
    return true;
}

}  // namespace

int main() {
    tk::MemoryPreferenceStore store;
    tk::ManualClock clock(tk::MakeLocalDateTime(2026, 5, 1, 12, 0, 0));
    tk::GameServices services;
    services.store = &store;
    services.clock = &clock;
    services.seed = 7;
    auto game = std::make_unique<tk::Game>(services);
    tk::SceneData& record = game->gameManager().SceneDatas()[2];
    record.unlockedLaneCount = kLanes;
    record.carSpawnRateLevel = 80;
    record.cityGrowthLevel = 3;
    record.cityBuildingsLevel = 2;
    game->gameManager().SwitchScene(2);
    tk::Scene_Manager& map = *game->gameManager().sceneList[2];
    game->world().FindObjectOfType<tk::BonusMultipliers>()->SetRewardedSpeed(4.0f);
    for (int frame = 0; frame < 60 * 60 && !Full(map); ++frame) game->Step(kFrame);
    tk::EventManager::ActivateBoost(tk::BoosterType::Gold2X, 3600);
    // Looked up once: finding a button by its name is the script's work, not the frame's.
    tk::Button* clicker = game->FindInterfaceObject("clickerButton")->GetComponent<tk::Button>();
    const auto frameWithTap = [&](long frame) {
        if (frame % 18 == 0) clicker->Press();
        game->Step(kFrame);
    };
    for (int frame = 0; frame < kSettleFrames; ++frame) frameWithTap(frame);

    double ns = 0;
    long frame = 0;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kRoundFrames; ++i, ++frame) frameWithTap(frame);
        const auto end = std::chrono::steady_clock::now();
        const double roundNs = std::chrono::duration<double, std::nano>(end - start).count() / kRoundFrames;
        if (round == 0 || roundNs < ns) ns = roundNs;
    }
    std::printf("{\"ns_per_frame\": %.0f, \"cars\": %zu, \"money\": %.17g}\n", ns, Cars(map), record.Money());
    return 0;
}
