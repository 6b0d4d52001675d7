/*
 * Plays the game by itself through presses on named buttons. Each frame adds to a tap allowance,
 * and every fifteenth frame takes one look at the interface, which presses at most one button:
 * adverts and pop-ups come first, then level-ups, the newest map, the ship bonus, advert offers
 * and last a purchase. Purchases are weighed on copies of the shown map's record, so nothing is
 * spent until a button is pressed. Interface objects are searched by name once and remembered, so
 * GameChanged has to be called when another game takes over.
 */
#include "app/Autoplay.h"

#include <array>
#include <cmath>
#include <limits>

#include "app/IncomeRate.h"
#include "app/Script.h"
#include "boosters/BoosterTimer.h"
#include "content/Game.h"
#include "core/GameManager.h"
#include "core/Scene_Manager.h"
#include "economy/UpgradeShop.h"
#include "economy/UpgradeUI.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "platform/HouseAdvertService.h"

namespace tk {

namespace {

// Ties an upgrade to the button that sells it; inCityPanel tells Buy whether the city panel must
// be open or shut before that button is pressed.
struct UpgradeButton {
    UpgradeType type;
    const char* button;
    bool inCityPanel;
};

// The order settles ties in Buy: a later upgrade has to score strictly higher to replace an
// earlier one, so of two at the same price the cheapest policy takes the one listed first.
constexpr std::array<UpgradeButton, 8> kUpgrades = {{
    {UpgradeType::CarSpeed, "carUpgradeButton", false},
    {UpgradeType::TollSpeed, "gateUpgradeButton", false},
    {UpgradeType::Money, "moneyUpgradeButton", false},
    {UpgradeType::CarSpawn, "carSpawnUpgradeButton", false},
    {UpgradeType::Lane, "laneUpgradeButton", false},
    {UpgradeType::Growth, "cityGrowth", true},
    {UpgradeType::Buildings, "cityBuildings", true},
    {UpgradeType::Ship, "ship", true},
}};

// The pop-ups that cover the plaza, each with its plain and its advert button (none: one button).
struct PopUp {
    // Also the sign that the pop-up is up: ClosePopUps and Covered test whether this button is
    // shown.
    const char* plain;
    const char* advert;
};

// When several are up together they are closed in this order, one a look.
constexpr std::array<PopUp, 4> kPopUps = {{
    {"boosterPopUpContinueButton", nullptr},
    {"offlineCollectButton", "offlineRewardedButton"},
    {"levelUpBonusCollectButton", "levelUpBonusRewardedButton"},
    {"shipBonusCollectButton", "shipBonusRewardedButton"},
}};

// Tried from first to last, one a look, and only when adverts are watched.
constexpr std::array<const char*, 4> kOffers = {"speedBoosterOffer", "gateSpeedBoosterOffer",
                                                "expBoosterOffer", "carAdOffer"};

// How many levels of one upgrade are weighed together, and how long the player saves up at most.
constexpr int kLevelsLookedAhead = 3;
// Compared with the missing money divided by the present income: 600 short at 2 a second is
// exactly 300 s, which is still waited for.
constexpr double kPatienceSeconds = 300;

// One button both opens and closes the city panel, so Buy looks at the panel's state before
// pressing it.
constexpr const char* kCityPanelButton = "cityPanelButton";
constexpr const char* kCityPanel = "CityPanel";
constexpr const char* kMapPanel = "mapSelectionPanel";

// A type without a price here costs infinity, which Buy's isfinite test then passes over.
double PriceOf(const UpgradeShop& shop, const SceneData& s, UpgradeType type) {
    switch (type) {
        case UpgradeType::CarSpeed:
            return shop.GetCarUpgradePrice(s);
        case UpgradeType::CarSpawn:
            return shop.GetCarSpawnUpgradePrice(s);
        case UpgradeType::TollSpeed:
            return shop.GetGateUpgradePrice(s);
        case UpgradeType::Money:
            return shop.GetMoneyUpgradePrice(s);
        case UpgradeType::Lane:
            return shop.GetLaneBuyPrice(s);
        case UpgradeType::Growth:
            return shop.GetCityGrowthUpgradePrice(s);
        case UpgradeType::Buildings:
            return shop.GetCityBuildingsUpgradePrice(s);
        case UpgradeType::Ship:
            return shop.GetShipUpgradePrice(s);
        default:
            return std::numeric_limits<double>::infinity();
    }
}

// The record as it will be after the purchase.
SceneData Bought(SceneData s, UpgradeType type) {
    // The record came in by value, so raising a level leaves the caller's record alone and Buy can
    // chain several purchases without touching the game.
    switch (type) {
        case UpgradeType::CarSpeed:
            ++s.carSpeedLevel;
            break;
        case UpgradeType::CarSpawn:
            ++s.carSpawnRateLevel;
            break;
        case UpgradeType::TollSpeed:
            ++s.tollSpeedLevel;
            break;
        case UpgradeType::Money:
            ++s.moneyLevel;
            break;
        case UpgradeType::Lane:
            ++s.unlockedLaneCount;
            break;
        case UpgradeType::Growth:
            ++s.cityGrowthLevel;
            break;
        case UpgradeType::Buildings:
            ++s.cityBuildingsLevel;
            break;
        case UpgradeType::Ship:
            ++s.shipLevel;
            break;
        default:
            break;
    }
    return s;
}

// Whether the panel offers the upgrade at all, whatever the money: the lanes run out, and the city
// upgrades stop at their top levels.
bool OnOffer(const SceneData& s, UpgradeType type, int lanes) {
    // With 12 lanes on the map, a record with 11 open still gets the offer and one with 12 does
    // not. Upgrades that have no top level here fall to the default.
    switch (type) {
        case UpgradeType::Lane:
            return s.unlockedLaneCount < lanes;
        case UpgradeType::Growth:
            return s.cityGrowthLevel < UpgradeUI::kMaxCityGrowthLevel;
        case UpgradeType::Buildings:
            return s.cityBuildingsLevel < UpgradeUI::kMaxCityBuildingsLevel;
        case UpgradeType::Ship:
            return s.shipLevel < UpgradeUI::kMaxShipLevel;
        default:
            return true;
    }
}

}  // namespace

// Accepts exactly the words AutoplayPolicyName gives, so the two must be changed together; any
// other text gives nullopt.
std::optional<AutoplayPolicy> AutoplayPolicyNamed(std::string_view name) {
    if (name == "cheapest") return AutoplayPolicy::Cheapest;
    if (name == "best-return") return AutoplayPolicy::BestReturn;
    if (name == "offline") return AutoplayPolicy::Offline;
    return std::nullopt;
}

std::string_view AutoplayPolicyName(AutoplayPolicy policy) {
    switch (policy) {
        case AutoplayPolicy::Cheapest:
            return "cheapest";
        case AutoplayPolicy::BestReturn:
            return "best-return";
        case AutoplayPolicy::Offline:
            return "offline";
    }
    // Reached only by a value outside the enumeration, for which the switch has no case.
    return "cheapest";
}

// The remembered pointers belong to the game that went away and would dangle. The tap allowance
// and the time of the last look stay, because frames are counted over the whole run.
void Autoplay::GameChanged() {
    objects_.clear();
    advertRefused_ = false;
}

// A name that is not found is remembered as null too, so an object created later under that name
// is seen only after GameChanged.
GameObject* Autoplay::Find(Game& game, std::string_view name) {
    const std::string key(name);
    auto it = objects_.find(key);
    if (it == objects_.end()) it = objects_.emplace(key, game.FindInterfaceObject(name)).first;
    return it->second;
}

bool Autoplay::Shown(Game& game, std::string_view name) {
    const GameObject* o = Find(game, name);
    return o && o->activeInHierarchy();
}

// Stricter than Shown: the object must also carry a Button that accepts a press at this moment.
bool Autoplay::Usable(Game& game, std::string_view name) {
    GameObject* o = Find(game, name);
    if (!o || !o->activeInHierarchy()) return false;
    const Button* button = o->GetComponent<Button>();
    return button && button->CanPress();
}

// The open city panel counts as cover too, so no taps are made while Buy has it open.
bool Autoplay::Covered(Game& game) {
    if (game.adverts().Showing()) return true;
    for (const PopUp& p : kPopUps)
        if (Shown(game, p.plain)) return true;
    return Shown(game, kMapPanel) || Shown(game, kCityPanel);
}

void Autoplay::BeforeFrame(Game& game, int64_t frame, const Press& press) {
    // At 4 taps a second each frame adds 4/60, so a tap falls due about every 15 frames.
    tapCredit_ += options_.tapsPerSecond / 60.0;
    // lastLook_ starts at minus one interval, so frame 0 already gets a look.
    if (frame - lastLook_ >= kFramesPerLook) {
        lastLook_ = frame;
        // A look that finds nothing to do stands for the whole interval up to the next one: 15 /
        // 60 = 0.25 s.
        if (!Look(game, press) && !game.adverts().Showing())
            stats_.idleSeconds += static_cast<double>(kFramesPerLook) / 60.0;
    }
    // At most one tap a frame, so 60 a second is the ceiling whatever rate was asked for.
    if (tapCredit_ >= 1.0) {
        // Spent even when Tap then finds the button covered: at rates up to 60 a second, time
        // under a pop-up is not made up by a burst of taps afterwards.
        tapCredit_ -= 1.0;
        Tap(game, press);
    }
}

void Autoplay::Tap(Game& game, const Press& press) {
    if (Covered(game) || !Usable(game, kTapButtonName)) return;
    press(kTapButtonName);
    ++stats_.taps;
}

// The steps run from what blocks the screen to what can wait, and each returns as soon as it has
// pressed something, so that the next look judges the interface as that press left it.
bool Autoplay::Look(Game& game, const Press& press) {
    HouseAdvertService& adverts = game.adverts();
    if (adverts.Showing()) {
        // As a player does: an interstitial closed as soon as it lets you, a rewarded one once its
        // countdown has run (closing earlier would skip it).
        const bool done = adverts.ShownIsInterstitial() || adverts.CountdownLeft() <= 0;
        if (done && adverts.CanClose() && Usable(game, "advertCloseButton")) press("advertCloseButton");
        // True even when nothing was pressed, so that waiting for an advert is not counted as
        // idle.
        return true;
    }
    if (ClosePopUps(game, press)) return true;
    if (Usable(game, "levelUpButton")) {
        press("levelUpButton");
        return true;
    }
    if (GoToNewestMap(game, press)) return true;
    if (Usable(game, "shipBonusMoneyButton")) {
        press("shipBonusMoneyButton");
        return true;
    }
    if (options_.adverts && TakeAdvertOffers(game, press)) return true;
    return Buy(game, press);
}

bool Autoplay::ClosePopUps(Game& game, const Press& press) {
    for (const PopUp& p : kPopUps) {
        if (!Shown(game, p.plain)) continue;
        // The advert button is left alone after a refusal, otherwise a pop-up whose advert cannot
        // start would be pressed at every look and never close.
        if (options_.adverts && p.advert && !advertRefused_ && Usable(game, p.advert)) {
            press(p.advert);
            // No advert to be had right now: the next look takes the plain amount.
            advertRefused_ = !game.adverts().Showing() && Shown(game, p.plain);
            return true;
        }
        // A refusal holds for one pop-up only: it is cleared as that one is collected, and the
        // next tries its advert again.
        advertRefused_ = false;
        press(p.plain);
        return true;
    }
    advertRefused_ = false;
    return false;
}

bool Autoplay::GoToNewestMap(Game& game, const Press& press) {
    GameManager& manager = game.gameManager();
    // The map buttons open with the levels, whether the panel is up or not.
    int newest = 0;
    // Runs from the last map down to 1 and stops at the first open one; map 0 is the fallback and
    // needs no test. The comparison comes before the decrement, so with 3 maps i takes 2 and then
    // 1, and an empty list gives no round.
    for (std::size_t i = manager.sceneList.size(); i-- > 1;) {
        const GameObject* o = Find(game, "sceneButton" + std::to_string(i));
        const Button* button = o ? o->GetComponent<Button>() : nullptr;
        if (button && button->interactable) {
            newest = static_cast<int>(i);
            break;
        }
    }
    // Moving takes two looks: one opens the panel, the next presses the map's button in it. With
    // the newest map already shown, or its button not usable, the panel is closed instead, as it
    // would go on covering the plaza.
    if (Shown(game, kMapPanel)) {
        const std::string button = "sceneButton" + std::to_string(newest);
        press(manager.ShownScene() != newest && Usable(game, button)
                  ? std::string_view(button)
                  : std::string_view("mapPanelCloseButton"));
        return true;
    }
    if (manager.ShownScene() == newest) return false;
    if (!Usable(game, "mapSelectionButton")) return false;
    press("mapSelectionButton");
    return true;
}

bool Autoplay::TakeAdvertOffers(Game& game, const Press& press) {
    for (const char* offer : kOffers) {
        if (Usable(game, offer)) {
            press(offer);
            return true;
        }
    }
    if (Usable(game, "doubleMoneyButton")) {
        press("doubleMoneyButton");
        return true;
    }
    // The free upgrade an advert pays for.
    const UpgradeUI* panel = game.gameManager().upgradeUI;
    // Only the button of the offered type will do, and Buy leaves that same upgrade out, so the
    // offer is never mistaken for a sale.
    if (panel && panel->IsRewardedUpgradeActive()) {
        for (const UpgradeButton& u : kUpgrades) {
            if (u.type == panel->ActiveRewardedUpgradeType() && Usable(game, u.button)) {
                press(u.button);
                return true;
            }
        }
    }
    return false;
}

bool Autoplay::Buy(Game& game, const Press& press) {
    GameManager& manager = game.gameManager();
    const int shown = manager.ShownScene();
    // Guards the indexing below: a negative or too large map index, or a missing shop, means
    // nothing can be bought.
    if (shown < 0 || !manager.upgradeShop || static_cast<std::size_t>(shown) >= manager.sceneList.size())
        return false;
    const SceneData& s = manager.SceneDatas()[static_cast<std::size_t>(shown)];
    const UpgradeShop& shop = *manager.upgradeShop;
    const UpgradeUI* panel = manager.upgradeUI;
    const int lanes =
        static_cast<int>(manager.sceneList[static_cast<std::size_t>(shown)]->LaneManagerList().size());

    const bool byIncome = options_.policy == AutoplayPolicy::BestReturn;
    // Best return weighs the income at full rate, the offline policy the pay while away. The
    // cheapest policy gets the latter as well, but its scores do not use it.
    const auto rate = [byIncome](const SceneData& d) {
        return byIncome ? FullRateIncomePerSecond(d) : OfflineIncomePerSecond(d);
    };
    const double rateNow = rate(s);
    // The best of all, which it may save up for, and the best it can pay for now.
    struct Pick {
        const UpgradeButton* upgrade = nullptr;
        double score = -std::numeric_limits<double>::infinity();
        double price = 0;
    };
    Pick best, bestAffordable;
    for (const UpgradeButton& u : kUpgrades) {
        if (!OnOffer(s, u.type, lanes)) continue;
        // The button an advert offer stands on plays the advert instead of selling.
        if (panel && panel->IsRewardedUpgradeActive() && panel->ActiveRewardedUpgradeType() == u.type)
            continue;
        const double price = PriceOf(shop, s, u.type);
        if (!std::isfinite(price) || price < 0) continue;
        // For the cheapest policy the higher score is the lower price: -50 beats -80.
        double score = -price;
        if (options_.policy != AutoplayPolicy::Cheapest) {
            // Some first levels change nothing (the gate's and the traffic's): a few levels are
            // weighed together, and the best run of them counts.
            score = 0;
            // Say the rate is 10 now, the next prices are 100, 120 and 150, and the rates after
            // them 10, 13 and 15. One level gains nothing, two give 3 / 220 = 0.01364, three give
            // 5 / 370 = 0.01351, so the score is 0.01364.
            SceneData after = s;
            double cost = 0;
            for (int step = 0; step < kLevelsLookedAhead && OnOffer(after, u.type, lanes); ++step) {
                cost += PriceOf(shop, after, u.type);
                after = Bought(after, u.type);
                const double gain = rate(after) - rateNow;
                if (gain > 0 && cost > 0) score = std::max(score, gain / cost);
            }
            // An upgrade that raises the rate in none of the levels weighed is not bought at all
            // under these policies.
            if (!(score > 0)) continue;
        }
        if (score > best.score) best = {&u, score, price};
        if (s.money >= price && score > bestAffordable.score) bestAffordable = {&u, score, price};
    }
    // Saving up is worth it for a few minutes of income; beyond that the best that can be paid now
    // is taken instead.
    Pick chosen = best;
    if (best.upgrade && s.money < best.price) {
        // Without any income the wait is infinite, so saving up is ruled out and the best
        // affordable upgrade is taken.
        const double wait =
            rateNow > 0 ? (best.price - s.money) / rateNow : std::numeric_limits<double>::infinity();
        // An empty Pick means saving up. Under the cheapest policy both branches come to that:
        // when the lowest price is out of reach, so are the others, and bestAffordable is empty.
        chosen = wait > kPatienceSeconds ? bestAffordable : Pick{};
    }

    const bool cityOpen = Shown(game, kCityPanel);
    if (!chosen.upgrade) {
        // Saving up: the panel is put away.
        if (cityOpen && Usable(game, kCityPanelButton)) {
            press(kCityPanelButton);
            return true;
        }
        return false;
    }
    const UpgradeButton& pick = *chosen.upgrade;
    // The panel is opened for a city upgrade and closed for any other. This press uses up the
    // look, and the next one weighs everything afresh before buying.
    if (pick.inCityPanel != cityOpen) {
        if (!Usable(game, kCityPanelButton)) return false;
        press(kCityPanelButton);
        return true;
    }
    // The panel shows the money it saw at its last refresh: until then the button stays greyed.
    if (!Usable(game, pick.button)) return false;
    press(pick.button);
    return true;
}

}  // namespace tk
