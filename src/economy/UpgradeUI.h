#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "boosters/RewardedAdType.h"
#include "core/Subscription.h"
#include "economy/UpgradeType.h"
#include "engine/Component.h"

namespace tk {

class Button;
class GameObject;
class Scene_Manager;
class SceneData;
class Text;
class UpgradeShop;

// The panel through which the shown map's upgrades are bought. It owns the maximum levels (the shop
// has none) and, after more than ten paid purchases, turns one main button into a free offer that
// is taken by watching a rewarded advert.
class UpgradeUI : public Component {
  public:
    // The widgets of one upgrade's button. The five main upgrades have a badge for the free offer,
    // the three city upgrades a line saying what they do.
    struct Row {
        Button* button = nullptr;
        Text* price = nullptr;
        Text* level = nullptr;
        GameObject* badge = nullptr;
        Text* explanation = nullptr;
    };
    static constexpr std::size_t kRowCount = static_cast<std::size_t>(UpgradeType::empty);

    // Set by the scene, indexed by UpgradeType.
    std::array<Row, kRowCount> rows{};
    UpgradeShop* upgradeShop = nullptr;

    static constexpr int kMaxCityGrowthLevel = 3;
    static constexpr int kMaxCityBuildingsLevel = 2;
    static constexpr int kMaxShipLevel = 3;       // the button stays usable below this
    static constexpr int kShipPriceMaxLevel = 2;  // the price reads "Max" from here on
    static constexpr int kPaidPurchasesBeforeOffer = 10;
    // A main button that has just changed what it does (a purchase turned into its free offer, or
    // back) refuses presses for this long, and for this long again after each refused press: the
    // taps of a burst were aimed at what the button did before.
    static constexpr double kChangedButtonSeconds = 0.5;
    void OnEnable() override;

    // Runs at every map switch: binds the panel to that map and refreshes it at once.
    void Init(Scene_Manager* scene_Manager);
    void RewardedWatched(RewardedAdType rewardedAdType);

    // What a tap on the upgrade's button does.
    void ButtonAction(UpgradeType upgradeType);

    // What a watched advert for the free offer gives: the upgrade on offer and the level it is
    // about to reach, until it is granted; from then on the upgrade granted last and the level it
    // reached. empty before any offer. Whoever hears of the advert first asks the same.
    struct FreeUpgrade {
        UpgradeType type = UpgradeType::empty;
        int64_t level = 0;
    };
    FreeUpgrade FreeUpgradeOfAdvert() const;

    // Whether the panel offers no more of `type` on the bound map: every lane open, a city upgrade at
    // its top level. The five main upgrades have no top.
    bool IsAtMax(UpgradeType upgradeType) const;
    // A tap on its button now would be refused as coming too soon after the button changed.
    bool RefusesTapsNow(UpgradeType upgradeType) const;
    Button* ButtonOf(UpgradeType upgradeType) const;
    Row& RowOf(UpgradeType upgradeType) { return rows.at(static_cast<std::size_t>(upgradeType)); }

    bool IsRewardedUpgradeActive() const { return isRewardedUpgradeActive; }
    UpgradeType ActiveRewardedUpgradeType() const { return activeRewardedUpgradeType; }
    Scene_Manager* SceneManager() const { return sceneManager; }

  private:
    struct Listener {
        Button* button = nullptr;
        int id = 0;
    };

    void SetButtonActions();
    void RemoveAllListeners();
    void StartRefresh();
    Routine UpdateButtons();

    // A tap on one of the five main buttons: the advert when the offer is on it, else a paid purchase.
    void MainButtonAction(UpgradeType upgradeType);
    void BuyUpgrade(UpgradeType upgradeType, bool isFree);
    void SetUpgradeTexts();
    void SetButtonInteractables();
    void SetRewardedUpgrade();
    void SetAllRewardedInactive();
    void MakeOffer(UpgradeType upgradeType);
    void MarkChanged(UpgradeType upgradeType);
    // True when the press was refused as coming too soon after the button changed.
    bool RefusedAsTooSoon(UpgradeType upgradeType);

    int64_t LevelOf(UpgradeType upgradeType) const;
    bool Bound() const;
    bool AllLanesOpen(const SceneData& sceneData) const;
    bool PriceReadsMax(UpgradeType upgradeType, const SceneData& sceneData) const;
    const Row* FindRow(UpgradeType upgradeType) const;

    Scene_Manager* sceneManager = nullptr;
    bool isRewardedUpgradeActive = false;
    UpgradeType activeRewardedUpgradeType = UpgradeType::empty;
    FreeUpgrade lastFreeUpgrade_;

    Subscription rewardedWatchCompleteSub_;  // for the whole run, from the first Init
    RoutineHandle refreshRoutine_;
    std::array<Listener, kRowCount> listeners_{};
    // Per main upgrade (by UpgradeType, CarSpeed to Lane): unscaled time until which its button
    // takes no press.
    std::array<double, 5> refuseUntil_{};
};

}  // namespace tk
