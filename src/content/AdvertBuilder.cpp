/*
 * Builds the full-screen advert card and keeps it in step with HouseAdvertService. The state
 * belongs to the service: HouseAdvertCard::Sync reads it every frame and copies it onto the
 * widgets, while the close button merely passes the request on. BuildAdverts also puts the
 * AdManager on the boosters object, hands it to the game manager and reports both advert sides in
 * the dump. The boosters object, the game manager and the pop-up layer must exist before it runs.
 */
#include "content/AdvertBuilder.h"

#include <string>

#include "boosters/AdManager.h"
#include "content/GameScene.h"
#include "content/Palette.h"
#include "core/GameManager.h"
#include "economy/BonusMultipliers.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CloseButton.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/HouseAdvertService.h"

namespace tk {

namespace {

using nlohmann::ordered_json;

// Mirrors the advert the house service is playing: the card covers the screen and takes every
// touch while it plays; its close button is usable when the service would accept a close.
class HouseAdvertCard : public Component {
  public:
    GameObject* card = nullptr;
    Text* countdown = nullptr;
    Text* kind = nullptr;
    Button* close = nullptr;

    // The services are the game's from its first frame to its last: looked up once.
    void Awake() override { service_ = world().GetService<HouseAdvertService>(); }
    void Update() override { Sync(); }

    // With no service the card counts as not showing and is hidden; the texts and the close button
    // are touched only while an advert shows. A rewarded advert with 3 left reads "Reward in 3 s",
    // and at 0 it reads "Reward earned!".
    void Sync() {
        const HouseAdvertService* service = service_;
        const bool showing = service && service->Showing();
        if (card && card->activeSelf() != showing) card->SetActive(showing);
        if (!showing) return;
        const bool interstitial = service->ShownIsInterstitial();
        const int left = service->CountdownLeft();
        if (kind) kind->text = interstitial ? "ADVERT" : "REWARDED ADVERT";
        if (countdown) {
            if (left > 0)
                countdown->text = (interstitial ? "Ends in " : "Reward in ") + std::to_string(left) + " s";
            else
                countdown->text = interstitial ? "Thanks for watching!" : "Reward earned!";
        }
        // The service alone decides when a close is allowed; the countdown plays no part in it
        // here.
        if (close) close->interactable = service->CanClose();
    }

  private:
    const HouseAdvertService* service_ = nullptr;
};

// A little picture of the game: a road with its gate, cars queueing and a coin above.
void Picture(UiBuilder& ui, GameObject* parent) {
    GameObject* frame = ui.Panel(parent, "Picture", kCentre, {0, 60}, {460, 420}, palette::kGrass);
    ui.Panel(frame, "Sand", {0, 0.5f}, {50, 0}, {100, 420}, palette::kSand, ImageShape::Rect);
    ui.Panel(frame, "Road", kCentre, {40, 0}, {220, 420}, palette::kAsphalt, ImageShape::Rect);
    // Lane centres are 73 apart around x = 40, at -33, 40 and 113. Half a step to the right puts
    // the lines at 3.5 and 76.5, between the lanes, and at 149.5, by the road's right edge at 150
    // (40 + 220 / 2).
    for (int i = 0; i < 3; ++i)
        ui.Panel(frame, "Marking", kCentre, {40 + 73.0f * static_cast<float>(i - 1) + 36.5f, 0}, {4, 420},
                 palette::kMarking, ImageShape::Rect);
    ui.Panel(frame, "Canopy", kCentre, {40, 60}, {250, 26}, palette::kArmWhite, ImageShape::Rect);
    // The middle lane queues three cars and the outer ones two, since lane % 2 is 1 only for lane
    // 1. Cars go down from the gate at y = -50, -112 and -174; a fourth at -236 would fall outside
    // the frame, which ends at -210.
    for (int lane = 0; lane < 3; ++lane) {
        const float x = 40 + 73.0f * static_cast<float>(lane - 1);
        ui.Icon(frame, "Gate", kCentre, {x, 20}, {56, 56}, "gate", palette::kArmRed);
        for (int car = 0; car < 2 + lane % 2; ++car)
            ui.Icon(frame, "Car", kCentre, {x, -50 - 62.0f * static_cast<float>(car)}, {60, 60}, "car",
                    car % 2 == 0 ? palette::kButtonBlue : palette::kStopRed);
    }
    ui.Icon(frame, "Coin", kCentre, {150, 150}, {80, 80}, "coin", palette::kGold);
}

}  // namespace

void BuildAdverts(GameScene& scene) {
    UiBuilder& ui = scene.ui;
    auto* adManager = scene.boosters->AddComponent<AdManager>();
    scene.gameManager->adManager = adManager;

    // The mirror sits on this holder, not on the card it switches: on the card it would go
    // inactive together with it and could not bring it back.
    GameObject* holder = ui.Layer(scene.popUps, "HouseAdvert");
    auto* mirror = holder->AddComponent<HouseAdvertCard>();
    // Every touch stops at the card while it plays; its colour reaches the glass past any notch,
    // and what it says stays in the safe area.
    constexpr Color kCardColor = Color::FromHex(0x101522);
    GameObject* card = ui.Layer(holder, "advertCard");
    auto* cardImage = card->AddComponent<Image>();
    cardImage->color = kCardColor;
    cardImage->shape = ImageShape::Rect;
    cardImage->raycastTarget = true;
    ui.Dimmer(card, kCardColor);
    mirror->kind = ui.Label(card, "advertKind", kTop, {0, -150}, {600, 40}, "ADVERT", 24,
                            palette::kText.WithAlpha(0.7f), TextAlign::Center, true);
    ui.Label(card, "advertTitle", kTop, {0, -220}, {640, 90}, "TOLLKEEPER", 76, palette::kGold,
             TextAlign::Center, true);
    ui.Label(card, "advertTagline", kTop, {0, -290}, {640, 50}, "Run the toll plazas of the highway!", 30,
             palette::kText);
    Picture(ui, card);
    // Placeholder text: Sync writes the real line in the same call that shows the card.
    mirror->countdown = ui.Label(card, "advertCountdown", kBottom, {0, 300}, {600, 60}, "Reward in 5 s", 40,
                                 palette::kText, TextAlign::Center, true);
    ui.Label(card, "advertPlay", kBottom, {0, 200}, {600, 50},
             "Open lanes, grow the city, keep the cars paying", 26, palette::kText.WithAlpha(0.7f));
    Button* close = ui.ButtonObject(card, "advertCloseButton", {1, 1}, {-70, -70}, {88, 88},
                                    palette::kPanelLight, ImageShape::Circle);
    ui.Label(&close->gameObject(), "Text", kCentre, {0, 0}, {80, 80}, "X", 44, palette::kText,
             TextAlign::Center, true);
    close->gameObject().AddComponent<CloseButton>();
    mirror->card = card;
    mirror->close = close;
    World* world = &scene.world;
    // Sync follows at once, so that a card whose service has stopped showing goes without waiting
    // for the next Update. If the service is still showing, the card stays.
    close->AddListener([world, mirror] {
        if (HouseAdvertService* service = world->GetService<HouseAdvertService>()) service->Close();
        mirror->Sync();
    });
    card->SetActive(false);

    scene.AddDumpSection("boosters", [world, adManager] {
        ordered_json advert = ordered_json::object();
        // A reference into advert, so no second member may be added to advert while it is in use:
        // ordered_json keeps its members in a vector, and growing it could move this one away.
        ordered_json& out = advert["advert"];
        out = ordered_json::object();
        const HouseAdvertService* service = world->GetService<HouseAdvertService>();
        out["available"] = adManager->CanServeRewarded();
        // Asked for now, a rewarded advert would play at once (or, with adverts off, pay at once).
        out["rewardedReady"] = BonusMultipliers::isNoAdsActive ||
                               (adManager->CanServeRewarded() && service && !service->Showing() &&
                                service->IsReady(AdManager::kRewardedPlacement));
        out["showing"] = service && service->Showing();
        if (service && service->Showing()) {
            out["placement"] = service->ShownPlacement();
            out["secondsShown"] = service->SecondsShown();
        }
        // Present only while a rewarded request is pending, so a reader must take a missing member
        // as none.
        if (auto pending = adManager->PendingRewarded())
            out["pendingRewarded"] = static_cast<int32_t>(*pending);
        return advert;
    });
}

}  // namespace tk
