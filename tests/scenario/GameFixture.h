#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/Game.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "platform/Clock.h"
#include "platform/MemoryPreferenceStore.h"

namespace tk::testing {

// A whole game in memory: a store, a clock that moves with the frames, a seed. Tests step frames
// and press buttons by name, as a player would.
class GameFixture : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    MemoryPreferenceStore store;
    ManualClock clock{MakeLocalDateTime(2026, 5, 1, 12, 0, 0)};
    Settings settings;
    uint64_t seed = 7;
    // The analytics and app-event services a game reports to; none by default.
    AnalyticsService* analytics = nullptr;
    AppEventService* appEvents = nullptr;
    EventLog* eventLog = nullptr;
    HouseAdvertOptions adverts;  // the simulator's default: each advert finishes after its countdown
    AudioService* audio = nullptr;
    Haptics* haptics = nullptr;
    bool prefersReducedMotion = false;
    std::unique_ptr<Game> game;

    Game& Start() {
        game.reset();
        GameServices services;
        services.store = &store;
        services.clock = &clock;
        services.settings = settings;
        services.seed = seed;
        services.analytics = analytics;
        services.appEvents = appEvents;
        services.eventLog = eventLog;
        services.adverts = adverts;
        services.audio = audio;
        services.haptics = haptics;
        services.prefersReducedMotion = prefersReducedMotion;
        game = std::make_unique<Game>(services);
        return *game;
    }

    void Run(double seconds) {
        const long frames = std::lround(seconds * 60.0);
        for (long i = 0; i < frames; ++i) {
            game->Step(kFrame);
            clock.Advance(TimeSpan::FromSeconds(kFrame));
        }
    }

    GameObject& Ui(const std::string& name) {
        GameObject* o = game->FindInterfaceObject(name);
        if (!o) throw std::runtime_error("no interface object " + name);
        return *o;
    }
    std::string TextOf(const std::string& name) { return Ui(name).GetComponent<Text>()->PlainText(); }
    bool Shown(const std::string& name) { return Ui(name).activeInHierarchy(); }
    bool Usable(const std::string& name) { return Ui(name).GetComponent<Button>()->CanPress(); }
    bool Press(const std::string& name) { return Ui(name).GetComponent<Button>()->Press(); }

    SceneData& Map(int i) { return game->gameManager().SceneDatas()[static_cast<std::size_t>(i)]; }
    PlayerData& Player() { return game->gameManager().GetPlayerData(); }
};

}  // namespace tk::testing
