/*
 * Builds the on-screen side of the boosters, which is the countdown panels, the map offers, the
 * double-money button and the reward pop-up, and adds the timer and the managers they work with.
 * The helpers make widgets and store pointers to them in components, which do the work from then
 * on. BuildBoosters expects BonusMultipliers on the boosters object and upgradeUI set on the game
 * manager, because it copies both pointers while building. The dump section reads the live
 * components each time it runs.
 */
#include "content/BoosterBuilder.h"

#include <string>

#include "boosters/Booster.h"
#include "boosters/BoosterAdsManager.h"
#include "boosters/BoosterManager.h"
#include "boosters/BoosterPopUpManager.h"
#include "boosters/BoosterTimer.h"
#include "boosters/CarAd.h"
#include "boosters/ExpBooster.h"
#include "boosters/GateSpeedBooster.h"
#include "boosters/SpeedBooster.h"
#include "content/GameScene.h"
#include "content/Palette.h"
#include "core/GameManager.h"
#include "economy/BonusMultipliers.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CloseButton.h"
#include "engine/ui/RectTransform.h"

namespace tk {

namespace {

using nlohmann::ordered_json;

// One countdown panel under the money label: an icon and an "m:ss" text.
Text* Countdown(UiBuilder& ui, GameObject* parent, const std::string& panelName, const std::string& labelName,
                float y, const char* icon, Color color, GameObject*& panel) {
    // The panel goes back through the reference parameter and the label through the return value,
    // so one call fills both fields of the manager. The panel starts hidden, and "0:00" is a
    // placeholder.
    panel = ui.Panel(parent, panelName, {1, 1}, {-92, y}, {160, 52}, palette::kPanelLight);
    ui.Icon(panel, "Icon", {0, 0.5f}, {28, 0}, {38, 38}, icon, color);
    Text* label = ui.Label(panel, labelName, kCentre, {20, 0}, {110, 46}, "0:00", 32, palette::kText,
                           TextAlign::Center, true);
    panel->SetActive(false);
    return label;
}

// The offers stand in the left column, above the double-money button and below the gates.
constexpr float kOfferX = 86.0f;
// All four offers are built on this one spot, so two shown together would lie on top of each
// other.
constexpr float kOfferY = 622.0f;

// Puts the offer component on the button's own object, because Booster_Base::Init looks for the
// Button there. No click listener is added here: Init clears the button's listeners and adds its
// own. Init also hides the offer and its glow, so nothing is switched off here.
template <class Kind>
Kind* Offer(UiBuilder& ui, GameObject* parent, const std::string& name, RewardedAdType purpose,
            const char* icon, const char* caption, Color color) {
    // The glow is a sibling of the button, not a child: the pop animation scales only the button's
    // object, and the glow is switched separately through particle.
    GameObject* glow = ui.Panel(parent, name + "Glow", {0, 0}, {kOfferX, kOfferY}, {170, 170},
                                color.WithAlpha(0.35f), ImageShape::Circle);
    Button* button =
        ui.ButtonObject(parent, name, {0, 0}, {kOfferX, kOfferY}, {130, 130}, color, ImageShape::Circle);
    ui.Icon(&button->gameObject(), "Icon", kCentre, {0, 12}, {64, 64}, icon, palette::kText);
    ui.Label(&button->gameObject(), "Text", kBottom, {0, 22}, {124, 34}, caption, 26, palette::kText,
             TextAlign::Center, true);
    auto* offer = button->gameObject().AddComponent<Kind>();
    offer->rewardedAdType = purpose;
    offer->particle = glow;
    return offer;
}

// Borrowed pointers to one reward's widgets. RewardGroup fills them by position, so the field
// order must match its return statement.
struct RewardWidgets {
    GameObject* group;
    Image* icon;
    Text* text;
};

// Every group takes the same place in the window and starts hidden, so no more than one should be
// active at a time.
RewardWidgets RewardGroup(UiBuilder& ui, GameObject* window, const std::string& name, const char* icon,
                          Color color, const std::string& text) {
    GameObject* group = ui.Node(window, name, kCentre, {0, 30}, {560, 300});
    Image* image = ui.Icon(group, "Icon", kCentre, {0, 60}, {140, 140}, icon, color);
    Text* label = ui.Label(group, "Text", kCentre, {0, -70}, {540, 60}, text, 36, palette::kText,
                           TextAlign::Center, true);
    group->SetActive(false);
    return {group, image, label};
}

// The manager sits on the holder and opens and closes the child, so switching popUp off leaves the
// manager's own object active.
BoosterPopUpManager* BuildRewardPopUp(UiBuilder& ui, GameObject* layer, UpgradeUI* upgrades) {
    GameObject* holder = ui.Layer(layer, "BoosterPopUp");
    auto* manager = holder->AddComponent<BoosterPopUpManager>();
    manager->upgradeUI = upgrades;
    GameObject* popUp = ui.Layer(holder, "boosterPopUp");
    ui.Dimmer(popUp, palette::kDimmer);
    GameObject* window = ui.Panel(popUp, "Window", kCentre, {0, 40}, {600, 560}, palette::kPanelLight);
    ui.Label(window, "Title", kTop, {0, -56}, {560, 60}, "You got", 46, palette::kGold, TextAlign::Center,
             true);
    // The times in these captions are plain text, not taken from the boosters' durations, so a
    // changed duration needs a changed caption. The 8:20 of the money booster is 500 s.
    manager->SpeedX2 =
        RewardGroup(ui, window, "SpeedX2", "car", palette::kButtonBlue, "Speed x2 for 1:00").group;
    manager->GoldX2 = RewardGroup(ui, window, "GoldX2", "money", palette::kGold, "Money x2 for 8:20").group;
    manager->Car = RewardGroup(ui, window, "Car", "traffic", palette::kButtonGreen, "50 quick cars").group;
    const RewardWidgets bonus =
        RewardGroup(ui, window, "MoneyBonusX3", "coin", palette::kGold, "Bonus money");
    manager->MoneyBonusX3 = bonus.group;
    manager->moneyBonusText = bonus.text;
    manager->Toll = RewardGroup(ui, window, "Toll", "gate", palette::kButton, "Open gates for 1:00").group;
    // The icon and the text follow the upgrade given; the names and icons are the upgrade panel's.
    const RewardWidgets free =
        RewardGroup(ui, window, "FreeUpgrade", "lane", palette::kButtonPurple, "A free upgrade");
    manager->FreeUpgrade = free.group;
    manager->freeUpgradeText = free.text;
    manager->freeUpgradeIcon = free.icon;
    // Names and icons are matched by position: index 3 is "Money per car" with "money", index 4 is
    // "Lane" with "lane". A new upgrade needs an entry at the same index in both lists.
    manager->upgradeNames = {"Car speed", "Traffic", "Toll speed", "Money per car", "Lane"};
    manager->upgradeIcons = {"car", "traffic", "gate", "money", "lane"};
    manager->ExpX2 =
        RewardGroup(ui, window, "ExpX2", "tap", palette::kXpFill, "Experience x2 for 5:00").group;
    Button* next = ui.ButtonObject(window, "boosterPopUpContinueButton", kBottom, {0, 70}, {300, 96},
                                   palette::kButtonGreen);
    ui.Label(&next->gameObject(), "Text", kCentre, {0, 0}, {290, 80}, "CONTINUE", 34, palette::kText,
             TextAlign::Center, true);
    next->gameObject().AddComponent<CloseButton>();
    next->AddListener([manager] { manager->OnContinue(); });
    manager->popUp = popUp;
    popUp->SetActive(false);
    return manager;
}

// Unlike Offer, this wires the click itself and hides only the glow; the button's object is left
// active with its Booster component on it.
Booster* BuildDoubleMoneyButton(UiBuilder& ui, GameObject* canvas, BonusMultipliers* multipliers) {
    GameObject* glow = ui.Panel(canvas, "doubleMoneyParticle", {0, 0}, {76, 470}, {150, 150},
                                palette::kGold.WithAlpha(0.35f), ImageShape::Circle);
    Button* button = ui.ButtonObject(canvas, "doubleMoneyButton", {0, 0}, {76, 470}, {120, 120},
                                     palette::kGold, ImageShape::Circle);
    // The shadow carries the face, so that the whole look comes and goes with it.
    GameObject* shadow = ui.Panel(&button->gameObject(), "Shadow", kCentre, {0, 0}, {104, 104},
                                  palette::kTextDark.WithAlpha(0.18f), ImageShape::Circle);
    ui.Icon(shadow, "Icon", kCentre, {0, 14}, {56, 56}, "money", palette::kTextDark);
    ui.Label(shadow, "Text", kBottom, {0, 14}, {100, 34}, "x2", 30, palette::kTextDark, TextAlign::Center,
             true);
    auto* booster = button->gameObject().AddComponent<Booster>();
    booster->particle = glow;
    booster->bonusMultiplier = multipliers;
    button->AddListener([booster] { booster->OnClick2X(); });
    glow->SetActive(false);
    return booster;
}

// Starts from an explicit array, so that with no booster running the result is [] and not null.
// Entries come in start order, and timeLeft is the value stored on the booster, not worked out
// afresh here.
ordered_json RunningBoosters(const BoosterTimer* timer) {
    ordered_json out = ordered_json::array();
    for (const BoosterData* b : timer->ActiveBoosters()) {
        ordered_json entry = ordered_json::object();
        entry["type"] = BoosterTimer::TypeName(b->boosterType);
        entry["timeLeft"] = b->timeLeft.TotalSeconds();
        entry["durationInSeconds"] = b->durationInSeconds;
        entry["startTimeString"] = b->startTimeString;
        out.push_back(std::move(entry));
    }
    return out;
}

}  // namespace

void BuildBoosters(GameScene& scene) {
    UiBuilder& ui = scene.ui;
    GameObject* canvas = scene.canvas;
    GameManager* manager = scene.gameManager;
    auto* multipliers = scene.boosters->GetComponent<BonusMultipliers>();

    auto* timer = scene.boosters->AddComponent<BoosterTimer>();
    auto* boosterManager = scene.boosters->AddComponent<BoosterManager>();
    GameObject* panels = ui.Layer(canvas, "BoosterTimers");
    // The panels are 52 high and stand 58 apart, from -140 down to -314, which leaves a gap of 6
    // between neighbours.
    boosterManager->timer1 = Countdown(ui, panels, "moneyBoosterTimer", "timer1", -140, "money",
                                       palette::kGold, boosterManager->moneyBoosterTimer);
    boosterManager->timer2 = Countdown(ui, panels, "speedBoosterTimer", "timer2", -198, "car",
                                       palette::kButtonBlue, boosterManager->speedBoosterTimer);
    boosterManager->timer3 = Countdown(ui, panels, "gateSpeedBoosterTimer", "timer3", -256, "gate",
                                       palette::kButton, boosterManager->gateSpeedBoosterTimer);
    boosterManager->timer4 = Countdown(ui, panels, "expBoosterTimer", "timer4", -314, "tap", palette::kXpFill,
                                       boosterManager->expBoosterTimer);

    GameObject* offers = ui.Layer(canvas, "BoosterOffers");
    auto* adsManager = scene.boosters->AddComponent<BoosterAdsManager>();
    // XOR with a fixed number gives the offers a seed that differs from the scene's own yet stays
    // the same for the same scene seed.
    adsManager->SeedOffers(scene.seed ^ 0x0FFE125EEDull);
    // The class and the type passed to Offer must agree: in Booster_Base a tap asks for the advert
    // by rewardedAdType, but the reward comes from the class's own GiveBoost.
    adsManager->boosters = {
        Offer<SpeedBooster>(ui, offers, "speedBoosterOffer", RewardedAdType::SpeedX2, "car", "x2",
                            palette::kButtonBlue),
        Offer<GateSpeedBooster>(ui, offers, "gateSpeedBoosterOffer", RewardedAdType::GateSpeed, "gate",
                                "OPEN", palette::kButton),
        Offer<ExpBooster>(ui, offers, "expBoosterOffer", RewardedAdType::ExpX2, "tap", "XP x2",
                          palette::kXpFill),
        Offer<CarAd>(ui, offers, "carAdOffer", RewardedAdType::Cars, "traffic", "+50", palette::kButtonGreen),
    };

    Booster* doubleMoney = BuildDoubleMoneyButton(ui, canvas, multipliers);
    BoosterPopUpManager* popUp = BuildRewardPopUp(ui, scene.popUps, manager->upgradeUI);

    manager->boosterTimer = timer;
    manager->boosterManager = boosterManager;
    manager->boosterAdsManager = adsManager;

    // Everything about boosters, offers and adverts sits under one member of the dump.
    scene.AddDumpSection("boosters", [timer, adsManager, doubleMoney, popUp] {
        ordered_json out = ordered_json::object();
        out["running"] = RunningBoosters(timer);
        ordered_json offers = ordered_json::array();
        for (const Booster_Base* offer : adsManager->boosters) {
            // An offer on its way out is still listed: HideBooster only starts the shrink, and the
            // object goes inactive when the tween ends. A listed offer may therefore take no tap.
            if (!offer->gameObject().activeInHierarchy()) continue;
            const glm::vec4 r = offer->gameObject().GetComponent<RectTransform>()->ScreenRect();
            ordered_json entry = ordered_json::object();
            entry["kind"] = offer->KindName();
            entry["name"] = offer->gameObject().name;
            entry["rewardedAdType"] = static_cast<int32_t>(offer->GetRewardedAdType());
            // The centre of the rectangle, whose z and w are its width and height: x = 20 with
            // width 130 gives 85.
            entry["screen"] = {r.x + r.z * 0.5f, r.y + r.w * 0.5f};
            offers.push_back(std::move(entry));
        }
        out["offers"] = std::move(offers);
        out["nextOfferIn"] = static_cast<double>(adsManager->SecondsToNextOffer());
        out["offersReady"] = adsManager->IsRewardedLoaded();
        ordered_json button = ordered_json::object();
        button["isRewardedLoaded"] = doubleMoney->IsRewardedLoaded();
        button["isBoostActive"] = doubleMoney->IsBoostActive();
        out["doubleMoneyButton"] = std::move(button);
        ordered_json reward = ordered_json::object();
        reward["open"] = popUp->IsOpen();
        if (popUp->IsOpen()) reward["rewardedType"] = static_cast<int32_t>(popUp->RewardedType());
        out["rewardPopUp"] = std::move(reward);
        return out;
    });
}

}  // namespace tk
