#pragma once

#include <string>
#include <vector>

#include "boosters/BoosterTimer.h"
#include "boosters/Booster_Base.h"
#include "core/EventManager.h"
#include "engine/World.h"
#include "platform/HouseAdvertService.h"
#include "scenario/GameFixture.h"

namespace tk::testing {

// Hears the booster events of one game, in order.
struct BoostLog {
    std::vector<BoosterType> started;
    std::vector<BoosterType> ended;
    std::vector<RewardedAdType> watched;
    Subscription startedSub, endedSub, watchedSub;

    void Started(BoosterData& data) { started.push_back(data.boosterType); }
    void Ended(BoosterType type) { ended.push_back(type); }
    void Watched(RewardedAdType type) { watched.push_back(type); }
    // After the game is built: building a game empties the bus.
    void Listen() {
        started.clear();
        ended.clear();
        watched.clear();
        startedSub = EventManager::boostStarted.Connect<&BoostLog::Started>(this);
        endedSub = EventManager::boostEnd.Connect<&BoostLog::Ended>(this);
        watchedSub = EventManager::rewardedWatchComplete.Connect<&BoostLog::Watched>(this);
    }
};

// The whole game, with a few handles on its adverts and boosters.
class BoosterFixture : public GameFixture {
  protected:
    BoostLog events;

    Game& StartListening() {
        Start();
        events.Listen();
        return *game;
    }
    HouseAdvertService& Adverts() { return game->adverts(); }
    BoosterTimer& Timer() { return *game->world().FindObjectOfType<BoosterTimer>(true); }
    std::vector<BoosterData*> Running() { return Timer().ActiveBoosters(); }
    Booster_Base& Offer(const std::string& name) { return *Ui(name).GetComponent<Booster_Base>(); }
    // The offers on screen, by name.
    std::vector<std::string> OffersShown() {
        std::vector<std::string> out;
        for (const char* name :
             {"speedBoosterOffer", "gateSpeedBoosterOffer", "expBoosterOffer", "carAdOffer"})
            if (Shown(name)) out.push_back(name);
        return out;
    }
};

}  // namespace tk::testing
