#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "app/PlayStats.h"

namespace tk {

class Game;
class GameObject;

// What the built-in player buys with its money.
enum class AutoplayPolicy {
    Cheapest,    // the cheapest upgrade it can afford, at once
    BestReturn,  // the most income per second for the price, saving up for it
    Offline,     // only what raises the pay while away, the most of it for the price, saving up
};

std::optional<AutoplayPolicy> AutoplayPolicyNamed(std::string_view name);
std::string_view AutoplayPolicyName(AutoplayPolicy policy);

struct AutoplayOptions {
    AutoplayPolicy policy = AutoplayPolicy::Cheapest;
    bool adverts = false;      // watches adverts: offers, double money, the x5 and x10 bonuses, free upgrades
    double tapsPerSecond = 0;  // taps on the tap button while nothing covers it
};

// A player built in, who plays through the same presses a script makes: it closes what covers the
// screen (collecting each bonus, after an advert when it watches them), levels up, moves to a map
// that has just opened (and back to the newest one after a restart), taps at its rate, takes the
// offers and the free upgrades when it watches adverts, and buys as its policy says. It looks at
// the game a few times a second, as a person would, and does one thing each time; the taps come in
// between at their own rate.
class Autoplay {
  public:
    // A tap on a named button through the runner's press path.
    using Press = std::function<void(std::string_view name)>;

    static constexpr int kFramesPerLook = 15;

    Autoplay(AutoplayOptions options, PlayStats& stats) : options_(options), stats_(stats) {}

    // Before frame `frame` (counted over the whole run) is stepped.
    void BeforeFrame(Game& game, int64_t frame, const Press& press);
    // A new game took the place of the old one (the app was closed and started again).
    void GameChanged();

    const AutoplayOptions& options() const { return options_; }

  private:
    // One look at the game; false when it found nothing to do.
    bool Look(Game& game, const Press& press);
    bool ClosePopUps(Game& game, const Press& press);
    bool GoToNewestMap(Game& game, const Press& press);
    bool TakeAdvertOffers(Game& game, const Press& press);
    bool Buy(Game& game, const Press& press);
    void Tap(Game& game, const Press& press);

    GameObject* Find(Game& game, std::string_view name);
    bool Shown(Game& game, std::string_view name);
    bool Usable(Game& game, std::string_view name);
    // Something over the plaza that takes the taps.
    bool Covered(Game& game);

    AutoplayOptions options_;
    PlayStats& stats_;
    double tapCredit_ = 0;
    int64_t lastLook_ = -kFramesPerLook;
    // Set when a pop-up's advert could not start: it is collected plainly instead.
    bool advertRefused_ = false;
    std::unordered_map<std::string, GameObject*> objects_;
};

}  // namespace tk
