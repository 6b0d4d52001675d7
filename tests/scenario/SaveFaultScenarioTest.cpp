// The whole game saving into the real store while its file system fails one read, write or sync
// after another: the game is told, plays on, and what a restart loads is always a whole save.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "content/Game.h"
#include "core/GameManager.h"
#include "core/SaveManager.h"
#include "platform/Clock.h"
#include "platform/FaultInjectingVfs.h"
#include "platform/Log.h"
#include "platform/ScratchDirectory.h"
#include "platform/SqlitePreferenceStore.h"

namespace tk {
namespace {

using testing_support::FaultInjectingVfs;
using Operation = FaultInjectingVfs::Operation;

struct PlayedRun {
    std::vector<double> moneyAtSaves;  // map 0's money at each save, in order
    std::optional<double> lastLanded;  // the money of the last save the store said had landed
    int failedSaves = 0;
    bool opened = false;
};

// A map already well upgraded, so that money comes in between any two saves.
void SeedABusyMap(const std::filesystem::path& file) {
    SqlitePreferenceStore store(file);
    store.SetString("scene_0",
                    R"({"money":0,"unlockedLaneCount":3,"carSpeedLevel":20,"carSpawnRateLevel":20,)"
                    R"("tollSpeedLevel":20,"moneyLevel":5})");
}

// Plays 40 seconds, pausing (and so saving) four times, then quits (saving once more).
PlayedRun Play(const std::filesystem::path& file) {
    PlayedRun run;
    SqlitePreferenceStore store(file);
    run.opened = store.IsOpen();
    if (!run.opened) return run;
    ManualClock clock{MakeLocalDateTime(2026, 5, 1, 12, 0, 0)};
    GameServices services;
    services.store = &store;
    services.clock = &clock;
    services.seed = 7;
    Game game(services);
    const auto saved = [&] {
        const double money = game.gameManager().SceneDatas()[0].money;
        run.moneyAtSaves.push_back(money);
        if (store.WriteProblem().empty()) {
            run.lastLanded = money;
        } else {
            ++run.failedSaves;
        }
    };
    const auto play = [&] {
        for (int frame = 0; frame < 480; ++frame) {
            game.Step(1.0f / 60.0f);
            clock.Advance(TimeSpan::FromSeconds(1.0 / 60.0));
        }
    };
    for (int i = 0; i < 4; ++i) {
        play();
        game.Pause(true);
        saved();
        game.Pause(false);
    }
    play();
    game.Quit();
    saved();
    return run;
}

TEST(SaveFaultScenario, EveryFailingOperationOfAPlayedSessionIsToldAndNeverCostsAWholeSave) {
    FaultInjectingVfs vfs;
    for (const Operation operation : {Operation::Write, Operation::Sync, Operation::Read}) {
        int64_t total = 0;
        {
            testing_support::ScratchDirectory dry;
            SeedABusyMap(dry.Path() / "tollkeeper.db");
            const int64_t before = vfs.Count(operation);
            const PlayedRun clean = Play(dry.Path() / "tollkeeper.db");
            total = vfs.Count(operation) - before;
            // Money grows from save to save, so a restart's money tells which save it loaded.
            ASSERT_EQ(clean.failedSaves, 0);
            for (std::size_t i = 1; i < clean.moneyAtSaves.size(); ++i)
                ASSERT_GT(clean.moneyAtSaves[i], clean.moneyAtSaves[i - 1]) << i;
        }
        for (int64_t nth = 1; nth <= total; ++nth) {
            SCOPED_TRACE(::testing::Message() << "operation " << static_cast<int>(operation) << ", fault at "
                                              << nth << " of " << total);
            testing_support::ScratchDirectory dir;
            const auto file = dir.Path() / "tollkeeper.db";
            SeedABusyMap(file);
            LogCapture log;
            const int64_t injectedBefore = vfs.FailuresInjected();
            vfs.FailNth(operation, nth);
            const PlayedRun run = Play(file);
            vfs.Heal();
            if (vfs.FailuresInjected() > injectedBefore) {
                EXPECT_FALSE(log.Lines().empty()) << "a fault went unreported";
            }
            EXPECT_LE(run.failedSaves, 1) << "the game did not recover from one fault";
            if (!run.opened) {
                // Told at once, and nothing played over the save: the next start finds it as it was.
                EXPECT_FALSE(log.Lines().empty());
                SqlitePreferenceStore after(file);
                EXPECT_EQ(SaveManager::LoadScene(after, 0).carSpeedLevel, 20);
                continue;
            }

            // What the next start would load: whole records, from a save at least as late as the last
            // one the store said had landed.
            LogCapture reload;
            SqlitePreferenceStore after(file);
            ASSERT_TRUE(after.IsOpen());
            const SceneData scene = SaveManager::LoadScene(after, 0);
            SaveManager::LoadPlayerData(after);
            EXPECT_TRUE(reload.Lines().empty()) << reload.Lines().front();
            EXPECT_TRUE(after.HasKey("playerData"));
            if (run.lastLanded) {
                EXPECT_GE(scene.money, *run.lastLanded);
            }
            bool isASave = false;
            for (double money : run.moneyAtSaves) isASave = isASave || money == scene.money;
            EXPECT_TRUE(isASave) << scene.money;
        }
    }
}

}  // namespace
}  // namespace tk
