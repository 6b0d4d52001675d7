#include "economy/UpgradeUI.h"

#include <cstdint>
#include <string>

#include "core/EventManager.h"
#include "core/SceneData.h"
#include "core/Scene_Manager.h"
#include "economy/BonusMultipliers.h"
#include "economy/CurrencyStringConverter.h"
#include "economy/UpgradeShop.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "platform/AdvertisingService.h"

namespace tk {

namespace {

void SetLabel(Text* label, const std::string& value) {
    if (label) label->text = value;
}

void SetUsable(Button* button, bool usable) {
    if (button) button->interactable = usable;
}

void Show(GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

std::string GetFormatted(double amount) {
    return CurrencyStringConverter::ConvertCurrencyToString(amount);
}

std::string LevelText(int32_t level) {
    return "Lvl " + std::to_string(level);
}

// "… 10%" at level 0, "… 20%" at level 1; wide arithmetic, since a damaged save may hold any level.
// Written into the label in place: the panel refreshes every second, and a fresh string this long
// would be a heap allocation each time.
void SetExplanation(Text* label, const char* what, int32_t level) {
    if (!label) return;
    label->text.assign(what);
    label->text += std::to_string(static_cast<int64_t>(level) * 10 + 10);
    label->text += '%';
}

}  // namespace

// Hiding the panel ends its refresh routine; once bound it picks it up again when shown.
void UpgradeUI::OnEnable() {
    if (sceneManager) StartRefresh();
}

void UpgradeUI::Init(Scene_Manager* scene_Manager) {
    sceneManager = scene_Manager;
    // Once for the whole run: one subscription per map switch would let one watched advert run the
    // grant again for every map shown so far, and the extra runs reset the purchase count.
    if (!rewardedWatchCompleteSub_.Connected())
        rewardedWatchCompleteSub_ =
            EventManager::rewardedWatchComplete.Connect<&UpgradeUI::RewardedWatched>(this);
    SetUpgradeTexts();
    SetButtonInteractables();
    SetButtonActions();
    // Likewise one refresh routine, whatever the number of switches.
    if (!world().routines().IsRunning(refreshRoutine_.id)) StartRefresh();
}

void UpgradeUI::StartRefresh() {
    StopCoroutine(refreshRoutine_);
    refreshRoutine_ = StartCoroutine(UpdateButtons());
}

// Real time, so prices and usability keep up while the game's time scale is changed.
Routine UpgradeUI::UpdateButtons() {
    for (;;) {
        if (sceneManager) {
            SetUpgradeTexts();
            SetButtonInteractables();
        }
        co_await WaitForSecondsRealtime{1.0f};
    }
}

void UpgradeUI::RemoveAllListeners() {
    for (Listener& l : listeners_) {
        if (l.button) l.button->RemoveListener(l.id);
        l = {};
    }
}

// Only the handlers this panel added are replaced; anything else on the buttons stays.
void UpgradeUI::SetButtonActions() {
    RemoveAllListeners();
    const std::array<std::pair<Button*, void (UpgradeUI::*)()>, 8> actions{{
        {carUpgradeButton, &UpgradeUI::BuyCarUpgradeAction},
        {gateUpgradeButton, &UpgradeUI::BuyGateUpgradeAction},
        {moneyUpgradeButton, &UpgradeUI::BuyMoneyUpgradeAction},
        {laneUpgradeButton, &UpgradeUI::BuyLaneAction},
        {carSpawnUpgradeButton, &UpgradeUI::BuyCarSpawnUpgradeAction},
        {cityGrowth, &UpgradeUI::BuyCityGrowthUpgradeAction},
        {cityBuildings, &UpgradeUI::BuyCityBuildingsUpgradeAction},
        {ship, &UpgradeUI::ShipUpgradeAction},
    }};
    for (std::size_t i = 0; i < actions.size(); ++i) {
        Button* button = actions[i].first;
        const auto action = actions[i].second;
        if (!button) continue;
        listeners_[i] = {button, button->AddListener([this, action] { (this->*action)(); })};
    }
}

void UpgradeUI::BuyCarUpgradeAction() {
    MainButtonAction(UpgradeType::CarSpeed);
}
void UpgradeUI::BuyGateUpgradeAction() {
    MainButtonAction(UpgradeType::TollSpeed);
}
void UpgradeUI::BuyMoneyUpgradeAction() {
    MainButtonAction(UpgradeType::Money);
}
void UpgradeUI::BuyLaneAction() {
    MainButtonAction(UpgradeType::Lane);
}
void UpgradeUI::BuyCarSpawnUpgradeAction() {
    MainButtonAction(UpgradeType::CarSpawn);
}
void UpgradeUI::BuyCityGrowthUpgradeAction() {
    BuyUpgrade(UpgradeType::Growth, false);
}
void UpgradeUI::BuyCityBuildingsUpgradeAction() {
    BuyUpgrade(UpgradeType::Buildings, false);
}
void UpgradeUI::ShipUpgradeAction() {
    BuyUpgrade(UpgradeType::Ship, false);
}

void UpgradeUI::MainButtonAction(UpgradeType upgradeType) {
    if (RefusedAsTooSoon(upgradeType)) return;
    if (isRewardedUpgradeActive && activeRewardedUpgradeType == upgradeType) {
        // The reward arrives through rewardedWatchComplete, not through a callback.
        EventManager::WatchRewarded(RewardedAdType::UpgradeButton, {});
        return;
    }
    BuyUpgrade(upgradeType, false);
}

void UpgradeUI::BuyUpgrade(UpgradeType upgradeType, bool isFree) {
    if (!Bound()) return;
    SceneData& sceneData = sceneManager->GetSceneData();
    if (isFree) upgradeShop->upgradesBoughtCount = 0;
    switch (upgradeType) {
        case UpgradeType::CarSpeed:
            upgradeShop->BuyCarUpgrade(sceneData, isFree);
            break;
        case UpgradeType::CarSpawn:
            upgradeShop->BuyTrafficUpgrade(sceneData, isFree);
            break;
        case UpgradeType::TollSpeed:
            upgradeShop->BuyGateUpgrade(sceneData, isFree);
            break;
        case UpgradeType::Money:
            upgradeShop->BuyMoneyUpgrade(sceneData, isFree);
            break;
        case UpgradeType::Lane:
            // The map controller opens the next lane controller; there is none past the last.
            if (!AllLanesOpen(sceneData)) upgradeShop->BuyLane(sceneData, isFree);
            break;
        case UpgradeType::Growth:
            upgradeShop->BuyCityGrowth(sceneData);
            break;
        case UpgradeType::Buildings:
            upgradeShop->BuyCityBuildings(sceneData);
            break;
        case UpgradeType::Ship:
            upgradeShop->BuyShip(sceneData);
            break;
        case UpgradeType::empty:
            break;
    }
    SetUpgradeTexts();
    SetButtonInteractables();
}

void UpgradeUI::RewardedWatched(RewardedAdType rewardedAdType) {
    if (rewardedAdType != RewardedAdType::UpgradeButton) return;
    const UpgradeType offered = activeRewardedUpgradeType;
    isRewardedUpgradeActive = false;
    BuyUpgrade(offered, true);
    lastFreeUpgrade_ = {offered, LevelOf(offered)};
    SetAllRewardedInactive();
    activeRewardedUpgradeType = UpgradeType::empty;
    MarkChanged(offered);
}

// The grant raises the level by exactly one (a lane: one more open), so the level an offer is
// about to reach is known before it is granted.
UpgradeUI::FreeUpgrade UpgradeUI::FreeUpgradeOfAdvert() const {
    if (isRewardedUpgradeActive && activeRewardedUpgradeType != UpgradeType::empty)
        return {activeRewardedUpgradeType, LevelOf(activeRewardedUpgradeType) + 1};
    return lastFreeUpgrade_;
}

int64_t UpgradeUI::LevelOf(UpgradeType upgradeType) const {
    if (!Bound()) return 0;
    const SceneData& s = sceneManager->GetSceneData();
    switch (upgradeType) {
        case UpgradeType::CarSpeed:
            return s.carSpeedLevel;
        case UpgradeType::CarSpawn:
            return s.carSpawnRateLevel;
        case UpgradeType::TollSpeed:
            return s.tollSpeedLevel;
        case UpgradeType::Money:
            return s.moneyLevel;
        case UpgradeType::Lane:
            return s.unlockedLaneCount;
        case UpgradeType::Growth:
            return s.cityGrowthLevel;
        case UpgradeType::Buildings:
            return s.cityBuildingsLevel;
        case UpgradeType::Ship:
            return s.shipLevel;
        case UpgradeType::empty:
            break;
    }
    return 0;
}

void UpgradeUI::SetUpgradeTexts() {
    if (!Bound()) return;
    const SceneData& s = sceneManager->GetSceneData();
    const UpgradeShop& shop = *upgradeShop;

    SetLabel(carUpgradePriceTxt, GetFormatted(shop.GetCarUpgradePrice(s)));
    SetLabel(gateUpgradePriceTxt, GetFormatted(shop.GetGateUpgradePrice(s)));
    SetLabel(moneyUpgradePriceTxt, GetFormatted(shop.GetMoneyUpgradePrice(s)));
    SetLabel(carSpawnUpgradePriceTxt, GetFormatted(shop.GetCarSpawnUpgradePrice(s)));
    SetLabel(laneUpgradePriceTxt, AllLanesOpen(s) ? "Max" : GetFormatted(shop.GetLaneBuyPrice(s)));

    SetLabel(carUpgradeLevelTxt, LevelText(s.carSpeedLevel));
    SetLabel(gateUpgradeLevelTxt, LevelText(s.tollSpeedLevel));
    SetLabel(moneyUpgradeLevelTxt, LevelText(s.moneyLevel));
    SetLabel(laneUpgradeLevelTxt, LevelText(s.unlockedLaneCount));
    SetLabel(carSpawnLevelTxt, LevelText(s.carSpawnRateLevel));

    SetLabel(cityGrowthUpgradePriceTxt, s.cityGrowthLevel >= kMaxCityGrowthLevel
                                            ? "Max"
                                            : GetFormatted(shop.GetCityGrowthUpgradePrice(s)));
    SetLabel(cityBuildingsUpgradePriceTxt, s.cityBuildingsLevel >= kMaxCityBuildingsLevel
                                               ? "Max"
                                               : GetFormatted(shop.GetCityBuildingsUpgradePrice(s)));
    SetLabel(shipUpgradePriceTxt,
             s.shipLevel >= kShipPriceMaxLevel ? "Max" : GetFormatted(shop.GetShipUpgradePrice(s)));

    SetLabel(cityGrowthLevelTxt, LevelText(s.cityGrowthLevel));
    SetLabel(cityBuildingsLevelTxt, LevelText(s.cityBuildingsLevel));
    SetLabel(shipUpgradeLevelTxt, LevelText(s.shipLevel));

    SetExplanation(cityBuildingsExplanationText, "Increase Toll Speed ", s.cityBuildingsLevel);
    SetExplanation(cityGrowthExplanationText, "Increase Money Earned ", s.cityGrowthLevel);
    SetExplanation(shipExplanationText, "Increase Offline Gains ", s.shipLevel);
}

void UpgradeUI::SetButtonInteractables() {
    if (!Bound()) return;
    const SceneData& s = sceneManager->GetSceneData();
    const UpgradeShop& shop = *upgradeShop;
    // The offered button keeps the usability the offer gave it.
    const auto setUnlessOffered = [this](UpgradeType type, Button* button, bool usable) {
        if (activeRewardedUpgradeType != type) SetUsable(button, usable);
    };

    setUnlessOffered(UpgradeType::CarSpeed, carUpgradeButton, shop.IsMoneyEnoughForCarUpgrade(s));
    setUnlessOffered(UpgradeType::TollSpeed, gateUpgradeButton, shop.IsMoneyEnoughForGateUpgrade(s));
    setUnlessOffered(UpgradeType::Money, moneyUpgradeButton, shop.IsMoneyEnoughForMoneyUpgrade(s));
    setUnlessOffered(UpgradeType::CarSpawn, carSpawnUpgradeButton, shop.IsMoneyEnoughForTrafficUpgrade(s));
    if (AllLanesOpen(s))
        SetUsable(laneUpgradeButton, false);
    else
        setUnlessOffered(UpgradeType::Lane, laneUpgradeButton, shop.IsMoneyEnoughForLaneBuy(s));

    SetRewardedUpgrade();

    SetUsable(cityGrowth,
              s.cityGrowthLevel < kMaxCityGrowthLevel && shop.IsMoneyEnoughForCityGrowthUpgrade(s));
    SetUsable(cityBuildings,
              s.cityBuildingsLevel < kMaxCityBuildingsLevel && shop.IsMoneyEnoughForCityBuildingsUpgrade(s));
    SetUsable(ship, s.shipLevel < kMaxShipLevel && shop.IsMoneyEnoughForShipUpgrade(s));
}

void UpgradeUI::SetRewardedUpgrade() {
    if (upgradeShop->upgradesBoughtCount <= kPaidPurchasesBeforeOffer) {
        if (!isRewardedUpgradeActive) SetAllRewardedInactive();
        return;
    }
    // A refresh never withdraws or moves an offer on show.
    if (isRewardedUpgradeActive) return;
    // An offer that only an advert can take must not stand where no advert can ever play: the
    // upgrade would be frozen for the whole run. With adverts switched off it is granted at once.
    if (const AdvertisingService* ads = world().GetService<AdvertisingService>();
        ads && !ads->IsInitialized() && !BonusMultipliers::isNoAdsActive)
        return;

    const SceneData& s = sceneManager->GetSceneData();
    const UpgradeShop& shop = *upgradeShop;
    if (shop.IsMoneyEnoughForMoneyUpgrade(s))
        MakeOffer(UpgradeType::Money);
    else if (shop.IsMoneyEnoughForTrafficUpgrade(s))
        MakeOffer(UpgradeType::CarSpawn);
    else if (shop.IsMoneyEnoughForGateUpgrade(s))
        MakeOffer(UpgradeType::TollSpeed);
    else if (!AllLanesOpen(s) && shop.IsMoneyEnoughForLaneBuy(s))
        MakeOffer(UpgradeType::Lane);
    else if (!shop.IsMoneyEnoughForCarUpgrade(s))
        MakeOffer(UpgradeType::CarSpeed);
    // Otherwise car speed is the only affordable one, and it is bought the ordinary way.
}

void UpgradeUI::MakeOffer(UpgradeType upgradeType) {
    activeRewardedUpgradeType = upgradeType;
    SetUsable(ButtonOf(upgradeType), true);
    if (Text* price = PriceLabelOf(upgradeType)) Show(&price->gameObject(), false);
    Show(BadgeOf(upgradeType), true);
    isRewardedUpgradeActive = true;
    MarkChanged(upgradeType);
}

void UpgradeUI::MarkChanged(UpgradeType upgradeType) {
    const auto i = static_cast<std::size_t>(upgradeType);
    if (i < refuseUntil_.size()) refuseUntil_[i] = world().time.unscaledTime + kChangedButtonSeconds;
}

bool UpgradeUI::RefusesTapsNow(UpgradeType upgradeType) const {
    const auto i = static_cast<std::size_t>(upgradeType);
    return i < refuseUntil_.size() && world().time.unscaledTime < refuseUntil_[i];
}

// The finger sees a refusal (the button shakes) rather than nothing, and has to stop tapping for
// a moment before the button does its new thing.
bool UpgradeUI::RefusedAsTooSoon(UpgradeType upgradeType) {
    const auto i = static_cast<std::size_t>(upgradeType);
    if (i >= refuseUntil_.size() || world().time.unscaledTime >= refuseUntil_[i]) return false;
    MarkChanged(upgradeType);
    if (Button* button = ButtonOf(upgradeType)) button->Refuse();
    return true;
}

void UpgradeUI::SetAllRewardedInactive() {
    activeRewardedUpgradeType = UpgradeType::empty;
    for (UpgradeType type : {UpgradeType::Money, UpgradeType::CarSpawn, UpgradeType::TollSpeed,
                             UpgradeType::CarSpeed, UpgradeType::Lane}) {
        if (Text* price = PriceLabelOf(type)) Show(&price->gameObject(), true);
        Show(BadgeOf(type), false);
    }
}

bool UpgradeUI::Bound() const {
    return sceneManager && upgradeShop;
}

bool UpgradeUI::AllLanesOpen(const SceneData& sceneData) const {
    const auto laneCount = static_cast<int64_t>(sceneManager->LaneManagerList().size());
    return sceneData.unlockedLaneCount >= laneCount;
}

bool UpgradeUI::IsAtMax(UpgradeType upgradeType) const {
    if (!Bound()) return false;
    const SceneData& s = sceneManager->GetSceneData();
    switch (upgradeType) {
        case UpgradeType::Lane:
            return AllLanesOpen(s);
        case UpgradeType::Growth:
            return s.cityGrowthLevel >= kMaxCityGrowthLevel;
        case UpgradeType::Buildings:
            return s.cityBuildingsLevel >= kMaxCityBuildingsLevel;
        case UpgradeType::Ship:
            return s.shipLevel >= kMaxShipLevel;
        default:
            return false;
    }
}

Button* UpgradeUI::ButtonOf(UpgradeType upgradeType) const {
    switch (upgradeType) {
        case UpgradeType::CarSpeed:
            return carUpgradeButton;
        case UpgradeType::CarSpawn:
            return carSpawnUpgradeButton;
        case UpgradeType::TollSpeed:
            return gateUpgradeButton;
        case UpgradeType::Money:
            return moneyUpgradeButton;
        case UpgradeType::Lane:
            return laneUpgradeButton;
        case UpgradeType::Growth:
            return cityGrowth;
        case UpgradeType::Buildings:
            return cityBuildings;
        case UpgradeType::Ship:
            return ship;
        case UpgradeType::empty:
            break;
    }
    return nullptr;
}

Text* UpgradeUI::PriceLabelOf(UpgradeType upgradeType) const {
    switch (upgradeType) {
        case UpgradeType::CarSpeed:
            return carUpgradePriceTxt;
        case UpgradeType::CarSpawn:
            return carSpawnUpgradePriceTxt;
        case UpgradeType::TollSpeed:
            return gateUpgradePriceTxt;
        case UpgradeType::Money:
            return moneyUpgradePriceTxt;
        case UpgradeType::Lane:
            return laneUpgradePriceTxt;
        case UpgradeType::Growth:
            return cityGrowthUpgradePriceTxt;
        case UpgradeType::Buildings:
            return cityBuildingsUpgradePriceTxt;
        case UpgradeType::Ship:
            return shipUpgradePriceTxt;
        case UpgradeType::empty:
            break;
    }
    return nullptr;
}

GameObject* UpgradeUI::BadgeOf(UpgradeType upgradeType) const {
    switch (upgradeType) {
        case UpgradeType::CarSpeed:
            return carUpgradeRewardedImg;
        case UpgradeType::CarSpawn:
            return carSpawnUpgradeRewardedImg;
        case UpgradeType::TollSpeed:
            return gateUpgradeRewardedImg;
        case UpgradeType::Money:
            return moneyUpgradeRewardedImg;
        case UpgradeType::Lane:
            return laneUpgradeRewardedImg;
        default:
            return nullptr;
    }
}

}  // namespace tk
