// The whole game saving into the browser's store: one write of the item per save, a purchase kept
// across a reload of the page, and a full storage that costs no whole save.
#include <gtest/gtest.h>

#include <memory>

#include "content/Game.h"
#include "core/GameManager.h"
#include "core/SaveManager.h"
#include "engine/ui/Button.h"
#include "platform/Clock.h"
#include "platform/JsonBlobPreferenceStore.h"
#include "platform/Log.h"
#include "platform/MemoryBlobStorage.h"

namespace tk {
namespace {

// The order of the members matters at teardown: they are destroyed in reverse, so the game goes
// first, then the store it points to, and last the two blobs and the clock that both rely on.
class JsonBlobStoreScenario : public ::testing::Test {
  protected:
    MemoryBlobStorage item{"tollkeeper"};
    MemoryBlobStorage aside{"tollkeeper.unreadable"};
    ManualClock clock{MakeLocalDateTime(2026, 5, 1, 12, 0, 0)};
    LogCapture log;
    std::unique_ptr<JsonBlobPreferenceStore> store;
    std::unique_ptr<Game> game;

    // A page load: the store read from the item, the game started on it.
    void Load() {
        // The old game holds a raw pointer to the old store, so it must go first. Both blobs and
        // the clock outlive the reload, as a browser's storage outlives the page.
        game.reset();
        store.reset();
        store = std::make_unique<JsonBlobPreferenceStore>(item, aside);
        GameServices services;
        services.store = store.get();
        services.clock = &clock;
        services.seed = 7;
        game = std::make_unique<Game>(services);
    }
    void Play(double seconds) {
        for (long frame = 0; frame < std::lround(seconds * 60); ++frame) {
            game->Step(1.0f / 60.0f);
            clock.Advance(TimeSpan::FromSeconds(1.0 / 60.0));
        }
    }
    SceneData& Map0() { return game->gameManager().SceneDatas()[0]; }
    // A second store is read from the same blobs, so this sees only what has landed in the item
    // and not what the running store merely holds in memory.
    double StoredMoney() {
        JsonBlobPreferenceStore reloaded(item, aside);
        return SaveManager::LoadScene(reloaded, 0).money;
    }
};

TEST_F(JsonBlobStoreScenario, APurchaseSurvivesAReloadAndEverySaveIsOneWrite) {
    // The value of scene_0 is itself a JSON text inside the item's JSON, hence the escaped quotes.
    // It leaves out carSpeedLevel, so that level starts at 0.
    item.SetText(R"({"scene_0":"{\"money\":0,\"unlockedLaneCount\":3,\"carSpawnRateLevel\":20,)"
                 R"(\"tollSpeedLevel\":20,\"moneyLevel\":5}"})");
    Load();
    Play(5);
    Map0().money = 1e6;
    Play(1.05);  // the panel shows the new balance
    // Counted after the refresh and right before the press, so the difference of one belongs to
    // the purchase alone.
    const int before = item.WritesLanded();
    ASSERT_TRUE(game->FindInterfaceObject("carUpgradeButton")->GetComponent<Button>()->Press());
    EXPECT_EQ(item.WritesLanded(), before + 1) << "a purchase saves its map at once, in one write";

    for (int pause = 0; pause < 3; ++pause) {
        Play(4);
        const int landed = item.WritesLanded();
        game->Pause(true);
        EXPECT_EQ(item.WritesLanded(), landed + 1) << "a save is one write of the whole store";
        EXPECT_EQ(StoredMoney(), Map0().money);
        game->Pause(false);
    }
    Load();
    // Level 1 can only come from the purchase, since the seeded record had none.
    EXPECT_EQ(Map0().carSpeedLevel, 1);
    EXPECT_EQ(store->ReadProblem(), "");
}

TEST_F(JsonBlobStoreScenario, AFullStorageKeepsTheLastWholeSaveAndTheNextOneCatchesUp) {
    Load();
    Play(20);
    game->Pause(true);
    const double saved = StoredMoney();
    game->Pause(false);
    Play(20);

    // Writes fail with this text until it is set back to an empty one, so the pause below tries to
    // save and the item keeps the first pause's record.
    item.FailWritesWith("the browser's storage for this page is full (QuotaExceededError)");
    game->Pause(true);
    EXPECT_NE(store->WriteProblem().find("QuotaExceededError"), std::string::npos);
    EXPECT_EQ(StoredMoney(), saved);
    game->Pause(false);
    // Twenty seconds stay below the 30 s autosave, so the next save is the one at the quit.
    Play(20);

    item.FailWritesWith("");
    game->Quit();
    EXPECT_EQ(store->WriteProblem(), "");
    const double atQuit = Map0().money;
    // Money must have grown since the first save; otherwise the comparison after the reload could
    // not tell the new save from the old one.
    EXPECT_GT(atQuit, saved);
    Load();
    // The clock stands still between quit and reload, so no time away is owed and the balances
    // must match exactly.
    EXPECT_EQ(Map0().money, atQuit);
}

}  // namespace
}  // namespace tk
