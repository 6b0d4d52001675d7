/*
 * Builds the window that greets a returning player with the amount earned and the time away, and
 * offers two ways to take it. The OfflineGainsPopUp component on the outer layer owns the
 * behaviour: it gets the two texts to fill and the inner layer to show, and both buttons only call
 * into it. The inner layer is switched off at the end, once everything is wired. A dump section
 * reports the amounts while the window is open.
 */
#include "content/OfflinePopUpBuilder.h"

#include <nlohmann/json.hpp>

#include "boosters/RewardedAdButton.h"
#include "content/GameScene.h"
#include "content/Palette.h"
#include "core/OfflineGainsPopUp.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CloseButton.h"
#include "engine/ui/RectTransform.h"

namespace tk {

using nlohmann::ordered_json;

void BuildOfflinePopUp(GameScene& scene) {
    UiBuilder& ui = scene.ui;
    GameObject* holder = ui.Layer(scene.popUps, "OfflineGainsPopUp");
    auto* popUpComponent = holder->AddComponent<OfflineGainsPopUp>();
    // The component sits on the holder and only this child is switched off below, so hiding the
    // window does not deactivate the component's own object.
    GameObject* popUp = ui.Layer(holder, "popUp");
    ui.Dimmer(popUp, palette::kDimmer);
    GameObject* window = ui.Panel(popUp, "Window", kCentre, {0, 40}, {600, 580}, palette::kPanelLight);
    ui.Label(window, "Title", kTop, {0, -56}, {560, 60}, "Welcome Back!", 46, palette::kGold,
             TextAlign::Center, true);
    ui.Label(window, "Message", kTop, {0, -126}, {540, 70},
             "Your toll plaza kept earning while you were away", 26, palette::kText);
    ui.Icon(window, "Coin", kCentre, {-150, 40}, {70, 70}, "coin", palette::kGold);
    popUpComponent->amountText = ui.Label(window, "amountText", kCentre, {30, 40}, {300, 84}, "0", 68,
                                          palette::kText, TextAlign::Center, true);
    ui.Label(window, "AwayCaption", kCentre, {-92, -50}, {200, 40}, "Time away", 26, palette::kText,
             TextAlign::Right);
    popUpComponent->offlineAmountText = ui.Label(window, "offlineAmountText", kCentre, {100, -50}, {160, 40},
                                                 "00:00:00", 30, palette::kText, TextAlign::Left, true);
    Button* collect = ui.ButtonObject(window, "offlineCollectButton", kBottom, {-140, 70}, {250, 96},
                                      palette::kButtonGreen);
    ui.Label(&collect->gameObject(), "Text", kCentre, {0, 0}, {240, 80}, "COLLECT", 34, palette::kText,
             TextAlign::Center, true);
    // Escape therefore presses COLLECT, the plain choice, and not the advert button.
    collect->gameObject().AddComponent<CloseButton>();
    Button* rewarded = ui.ButtonObject(window, "offlineRewardedButton", kBottom, {140, 70}, {250, 96},
                                       palette::kButtonPurple);
    ui.Icon(&rewarded->gameObject(), "Ad", {0, 0.5f}, {48, 0}, {50, 50}, "ad", palette::kText);
    // This caption is fixed text and is not built from OfflineGainsPopUp::kRewardFactor, so a
    // change to the factor does not reach it.
    ui.Label(&rewarded->gameObject(), "Text", kCentre, {28, 0}, {160, 80}, "x5", 40, palette::kText,
             TextAlign::Center, true);
    // This component is given both buttons: the advert one as a whole object, the plain one as its
    // RectTransform.
    auto* advertOnly = popUp->AddComponent<RewardedAdButton>();
    advertOnly->advertButton = &rewarded->gameObject();
    advertOnly->plainButton = collect->gameObject().GetComponent<RectTransform>();
    popUpComponent->popUp = popUp;
    // The two buttons differ only in the call they make: Close for the plain amount, Rewarded for
    // the advert.
    collect->AddListener([popUpComponent] { popUpComponent->Close(); });
    rewarded->AddListener([popUpComponent] { popUpComponent->Rewarded(); });
    popUp->SetActive(false);

    scene.AddDumpSection("offlinePopUp", [popUpComponent] {
        ordered_json out = ordered_json::object();
        out["open"] = popUpComponent->Open();
        // While the window is closed the section holds nothing but open = false, so a reader must
        // not expect the other three keys to be there.
        if (popUpComponent->Open()) {
            out["amount"] = popUpComponent->Amount();
            out["rewardedAmount"] = popUpComponent->Amount() * OfflineGainsPopUp::kRewardFactor;
            out["secondsAway"] = popUpComponent->TimeAway().TotalSeconds();
        }
        return out;
    });
}

}  // namespace tk
