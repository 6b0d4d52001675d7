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

// Null widgets are skipped here and in the two helpers below, so a panel without one of them still
// updates the rest.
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

// Prints the stored level as it is: a record holding -3 shows "Lvl -3", although it prices like
// level 0.
std::string LevelText(int32_t level) {
    return "Lvl " + std::to_string(level);
}

// "… 10%" at level 0, "… 20%" at level 1; wide arithmetic, since a damaged save may hold any level.
// Written into the label in place: the panel refreshes every second, and a fresh string this long
// would be a heap allocation each time.
void SetExplanation(Text* label, const char* what, int32_t level) {
    if (!label) return;
    label->text.assign(what);
    // Widened before the multiplication: level 2'000'000'000 gives 20'000'000'010, which does not
    // fit in 32 bits.
    label->text += std::to_string(static_cast<int64_t>(level) * 10 + 10);
    label->text += '%';
}

// What a city upgrade does, before its percentage; null for the main upgrades.
const char* ExplanationOf(UpgradeType upgradeType) {
    switch (upgradeType) {
        case UpgradeType::Growth:
            return "Increase Money Earned ";
        case UpgradeType::Buildings:
            return "Increase Toll Speed ";
        case UpgradeType::Ship:
            return "Increase Offline Gains ";
        default:
            return nullptr;
    }
}

bool IsMainUpgrade(UpgradeType upgradeType) {
    return upgradeType < UpgradeType::Growth;
}

// The five main upgrades in the order their offers are withdrawn.
constexpr UpgradeType kMainUpgrades[] = {UpgradeType::Money, UpgradeType::CarSpawn, UpgradeType::TollSpeed,
                                         UpgradeType::CarSpeed, UpgradeType::Lane};

}  // namespace

// Hiding the panel ends its refresh routine; once bound it picks it up again when shown.
void UpgradeUI::OnEnable() {
    // Before Init there is no map to show, so an early enable starts nothing and Init starts the
    // routine itself.
    if (sceneManager) StartRefresh();
}

void UpgradeUI::Init(Scene_Manager* scene_Manager) {
    // May be called again for another map. A routine already running reads this pointer on each
    // pass, so it follows the new map without a restart.
    sceneManager = scene_Manager;
    // Once for the whole run: one subscription per map switch would let one watched advert run the
    // grant again for every map shown so far, and the extra runs reset the purchase count.
    if (!rewardedWatchCompleteSub_.Connected())
        rewardedWatchCompleteSub_ =
            EventManager::rewardedWatchComplete.Connect<&UpgradeUI::RewardedWatched>(this);
    // Drawn at once, so the new map's prices do not wait for the next tick.
    SetUpgradeTexts();
    SetButtonInteractables();
    SetButtonActions();
    // Likewise one refresh routine, whatever the number of switches.
    if (!world().routines().IsRunning(refreshRoutine_.id)) StartRefresh();
}

// Stops the old routine first so that two loops never refresh side by side. The stored handle is
// also what Init checks before starting another.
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
        // Emptying the slot keeps a later call from removing the same id a second time.
        l = {};
    }
}

// Only the handlers this panel added are replaced; anything else on the buttons stays.
void UpgradeUI::SetButtonActions() {
    RemoveAllListeners();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Button* button = rows[i].button;
        if (!button) continue;
        const auto type = static_cast<UpgradeType>(i);
        listeners_[i] = {button, button->AddListener([this, type] { ButtonAction(type); })};
    }
}

void UpgradeUI::ButtonAction(UpgradeType upgradeType) {
    if (IsMainUpgrade(upgradeType))
        MainButtonAction(upgradeType);
    else
        BuyUpgrade(upgradeType, false);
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

// Only the lane limit is tested here; the maximum levels of city and ship are kept by
// SetButtonInteractables, which disables their buttons.
void UpgradeUI::BuyUpgrade(UpgradeType upgradeType, bool isFree) {
    if (!Bound()) return;
    SceneData& sceneData = sceneManager->GetSceneData();
    // Reset before the purchase because the shop counts the free one too: 0 here, then 1 after
    // Buy. With the old count still standing, the refresh below could make the next offer straight
    // away.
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
        // `isFree` has no effect on this case or the next two: these upgrades are always charged.
        case UpgradeType::Growth:
            upgradeShop->BuyCityGrowth(sceneData);
            break;
        case UpgradeType::Buildings:
            upgradeShop->BuyCityBuildings(sceneData);
            break;
        case UpgradeType::Ship:
            upgradeShop->BuyShip(sceneData);
            break;
        // Reached when a reward arrives while nothing is on offer: nothing is bought.
        case UpgradeType::empty:
            break;
    }
    // The purchase may have changed the balance and the next price, so both are redrawn now
    // instead of up to a second later.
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
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto type = static_cast<UpgradeType>(i);
        const Row& row = rows[i];
        const auto level = static_cast<int32_t>(LevelOf(type));
        SetLabel(row.price, PriceReadsMax(type, s) ? "Max" : GetFormatted(upgradeShop->GetPrice(s, type)));
        SetLabel(row.level, LevelText(level));
        if (const char* what = ExplanationOf(type)) SetExplanation(row.explanation, what, level);
    }
}

void UpgradeUI::SetButtonInteractables() {
    if (!Bound()) return;
    const SceneData& s = sceneManager->GetSceneData();
    const UpgradeShop& shop = *upgradeShop;
    for (UpgradeType type : kMainUpgrades) {
        Button* button = RowOf(type).button;
        if (type == UpgradeType::Lane && AllLanesOpen(s))
            SetUsable(button, false);
        else if (activeRewardedUpgradeType !=
                 type)  // the offered button keeps the usability the offer gave it
            SetUsable(button, shop.IsMoneyEnoughFor(s, type));
    }

    SetRewardedUpgrade();

    for (UpgradeType type : {UpgradeType::Growth, UpgradeType::Buildings, UpgradeType::Ship})
        SetUsable(RowOf(type).button, !IsAtMax(type) && shop.IsMoneyEnoughFor(s, type));
}

// Expects a bound panel: it uses both pointers unchecked, and SetButtonInteractables, its caller,
// has tested them.
void UpgradeUI::SetRewardedUpgrade() {
    // A count equal to the constant is not enough; the offer needs one purchase more. Below that,
    // each refresh puts the price labels back and hides the badges.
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
    // The first affordable upgrade in this order wins. With a balance of 20, money at level 3
    // (about 49) is out of reach and traffic at level 1 (about 17) is not, so traffic is offered.
    // With a balance of 5 nothing is affordable and the chain ends at car speed.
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
    Row& row = RowOf(upgradeType);
    SetUsable(row.button, true);
    if (row.price) Show(&row.price->gameObject(), false);
    Show(row.badge, true);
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
    for (UpgradeType type : kMainUpgrades) {
        const Row& row = RowOf(type);
        if (row.price) Show(&row.price->gameObject(), true);
        Show(row.badge, false);
    }
}

// Init supplies only the scene manager; the shop is set separately, so both are tested.
bool UpgradeUI::Bound() const {
    return sceneManager && upgradeShop;
}

bool UpgradeUI::AllLanesOpen(const SceneData& sceneData) const {
    // Signed on purpose: compared with an unsigned size, a corrupt count of -1 would become huge
    // and pass for all lanes open. With three lanes, 2 gives false and 3 gives true; an empty list
    // counts as full from 0 on. Callers check Bound first.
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

// The price reads "Max" where no purchase is left; the ship's does a level before its button stops.
bool UpgradeUI::PriceReadsMax(UpgradeType upgradeType, const SceneData& sceneData) const {
    if (upgradeType == UpgradeType::Ship) return sceneData.shipLevel >= kShipPriceMaxLevel;
    return IsAtMax(upgradeType);
}

const UpgradeUI::Row* UpgradeUI::FindRow(UpgradeType upgradeType) const {
    const auto i = static_cast<std::size_t>(upgradeType);
    return i < rows.size() ? &rows[i] : nullptr;
}

Button* UpgradeUI::ButtonOf(UpgradeType upgradeType) const {
    const Row* row = FindRow(upgradeType);
    return row ? row->button : nullptr;
}

}  // namespace tk
