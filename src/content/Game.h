#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "content/GameScene.h"

#include "engine/ScreenShape.h"
#include "engine/World.h"
#include "platform/AppLifecycle.h"
#include "platform/HouseAdvertService.h"
#include "platform/Settings.h"

namespace tk {

class AnalyticsService;
class AppEventService;
class AudioService;
class Clock;
class EventLog;
class GameManager;
class GameObject;
class Haptics;
class PreferenceStore;

// What a game needs from its host. The host owns these and keeps them alive longer than the game.
struct GameServices {
    PreferenceStore* store = nullptr;
    Clock* clock = nullptr;
    Settings settings{};
    uint64_t seed = 0;
    // The outside services of analytics and app events; none: nothing is reported. `eventLog` is set
    // when they write into a local log, which the game then flushes at pause, quit and every few seconds.
    AnalyticsService* analytics = nullptr;
    AppEventService* appEvents = nullptr;
    EventLog* eventLog = nullptr;
    HouseAdvertOptions adverts{};   // how the house adverts end when nobody closes them
    AudioService* audio = nullptr;  // where the sounds go; none: the game is silent
    Haptics* haptics = nullptr;     // the device's buzz; none: no vibration, and no switch for it
    // The player told the system they want less motion (a browser's prefers-reduced-motion): the
    // default of the game's own switch until the player sets it.
    bool prefersReducedMotion = false;
};

// One running game: builds the main scene, resets every game-wide static first (as a fresh start
// of the app would), and runs the start-up of the game manager before the constructor returns.
class Game {
  public:
    explicit Game(const GameServices& services);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // One frame of `unscaledSeconds`; nothing while paused.
    void Step(float unscaledSeconds);

    // App lifecycle notifications into the game. A paused game steps no frames, whoever hosts it:
    // a minimised app runs nothing, and the resume pays its time away once. Only changes pass on,
    // so a host that reports the same state twice saves once.
    void Pause(bool paused);
    bool Paused() const { return paused_; }
    void Quit() { lifecycle_.RaiseQuit(); }
    bool QuitRequested() const { return lifecycle_.QuitRequested(); }

    World& world() { return world_; }
    // The adverts this game plays; the window draws their card, scripts end them.
    HouseAdvertService& adverts() { return *adverts_; }
    AppLifecycle& lifecycle() { return lifecycle_; }
    GameManager& gameManager() { return *gameManager_; }
    // The root of the interface: every widget lives under it.
    GameObject& canvas() { return *canvas_; }

    // The screen the game is shown on. The interface stands in its safe area, anchored to its
    // edges, and the camera frames the plaza for its shape. The host tells the game whenever the
    // screen changes (a window resized, a phone turned); until then it is 720 × 1280.
    void SetScreen(const ScreenShape& shape);
    const ScreenShape& screen() const { return screen_; }

    // The interface object with this name, or the `Parent/child` path where a name stands twice;
    // nullptr when there is none or the name is ambiguous.
    GameObject* FindInterfaceObject(std::string_view nameOrPath) const;

    // The parts of the state dump that features add, in the order they were built.
    const std::vector<DumpSection>& dumpSections() const { return dumpSections_; }

  private:
    GameServices services_;
    std::unique_ptr<HouseAdvertService> adverts_;  // outlives the world, whose advert wrapper listens to it
    World world_;
    AppLifecycle lifecycle_;
    GameObject* canvas_ = nullptr;
    GameObject* camera_ = nullptr;
    ScreenShape screen_{};
    GameManager* gameManager_ = nullptr;
    std::vector<DumpSection> dumpSections_;
    bool paused_ = false;
};

}  // namespace tk
