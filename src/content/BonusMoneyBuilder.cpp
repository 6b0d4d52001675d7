/*
 * Builds the ship and level-up bonus pop-ups from one shared recipe and puts the BonusMoneyManager
 * on the boosters object. Each pop-up has a holder that carries the BonusMoneyPopUp component and,
 * under it, the part that is opened and closed. The buttons forward their clicks to that
 * component, and the dump asks it for its state. The boosters object, the game manager and the
 * pop-up layer must exist first.
 */
#include "content/BonusMoneyBuilder.h"

#include <string>

#include "boosters/BonusMoneyManager.h"
#include "boosters/BonusMoneyPopUp.h"
#include "boosters/RewardedAdButton.h"
#include "content/GameScene.h"
#include "content/Palette.h"
#include "core/GameManager.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CloseButton.h"
#include "engine/ui/RectTransform.h"

namespace tk {

namespace {

using nlohmann::ordered_json;

// The prefix keeps the object names of the two pop-ups apart: "ship" gives
// "shipBonusCollectButton", "levelUp" gives "levelUpBonusCollectButton". Names without it, such as
// "Window", occur in both.
BonusMoneyPopUp* BuildPopUp(UiBuilder& ui, GameObject* layer, const std::string& prefix, BonusMoneyType type,
                            const std::string& title, const std::string& message) {
    GameObject* holder = ui.Layer(layer, prefix + "BonusMoneyPopUp");
    auto* popUpComponent = holder->AddComponent<BonusMoneyPopUp>();
    popUpComponent->bonusMoneyType = type;
    GameObject* popUp = ui.Layer(holder, prefix + "BonusPopUp");
    ui.Dimmer(popUp, palette::kDimmer);
    GameObject* window = ui.Panel(popUp, "Window", kCentre, {0, 40}, {600, 540}, palette::kPanelLight);
    popUpComponent->header = ui.Label(window, "header", kTop, {0, -56}, {560, 60}, title, 46, palette::kGold,
                                      TextAlign::Center, true);
    ui.Label(window, "Message", kTop, {0, -122}, {540, 60}, message, 26, palette::kText);
    ui.Icon(window, "Coin", kCentre, {-150, 30}, {70, 70}, "coin", palette::kGold);
    popUpComponent->amountText = ui.Label(window, prefix + "BonusAmountText", kCentre, {30, 30}, {300, 84},
                                          "0", 68, palette::kText, TextAlign::Center, true);
    Button* collect = ui.ButtonObject(window, prefix + "BonusCollectButton", kBottom, {-140, 70}, {250, 96},
                                      palette::kButtonGreen);
    ui.Label(&collect->gameObject(), "Text", kCentre, {0, 0}, {240, 80}, "COLLECT", 34, palette::kText,
             TextAlign::Center, true);
    collect->gameObject().AddComponent<CloseButton>();
    Button* rewarded = ui.ButtonObject(window, prefix + "BonusRewardedButton", kBottom, {140, 70}, {250, 96},
                                       palette::kButtonPurple);
    ui.Icon(&rewarded->gameObject(), "Ad", {0, 0.5f}, {48, 0}, {50, 50}, "ad", palette::kText);
    ui.Label(&rewarded->gameObject(), "Text", kCentre, {28, 0}, {160, 80}, "x10", 40, palette::kText,
             TextAlign::Center, true);
    // It sits on the part that opens, not on the holder, so that its OnEnable settles the buttons
    // each time the pop-up opens. When no advert can play, the collect button moves from x = -140
    // to 0 and keeps y = 70; it goes back when one can.
    auto* advertOnly = popUp->AddComponent<RewardedAdButton>();
    advertOnly->advertButton = &rewarded->gameObject();
    advertOnly->plainButton = collect->gameObject().GetComponent<RectTransform>();
    popUpComponent->popUp = popUp;
    collect->AddListener([popUpComponent] { popUpComponent->ClickNormal(); });
    rewarded->AddListener([popUpComponent] { popUpComponent->ClickRewarded(); });
    popUp->SetActive(false);
    return popUpComponent;
}

// The amount is written only while the pop-up is open, so a reader must not expect it on a closed
// one.
ordered_json PopUpState(const BonusMoneyPopUp* popUp) {
    ordered_json out = ordered_json::object();
    out["open"] = popUp->IsOpen();
    if (popUp->IsOpen()) out["amount"] = popUp->Amount();
    return out;
}

}  // namespace

void BuildBonusMoney(GameScene& scene) {
    auto* manager = scene.boosters->AddComponent<BonusMoneyManager>();
    scene.gameManager->bonusMoneyManager = manager;
    BonusMoneyPopUp* ship = BuildPopUp(scene.ui, scene.popUps, "ship", BonusMoneyType::Ship, "Ship Bonus!",
                                       "The ship brought a share of the plaza's takings");
    BonusMoneyPopUp* levelUp = BuildPopUp(scene.ui, scene.popUps, "levelUp", BonusMoneyType::LevelUp,
                                          "Level Up!", "A bonus for the new level");
    scene.AddDumpSection("boosters", [ship, levelUp] {
        ordered_json out = ordered_json::object();
        // Each inner pair starts with a string, so the JSON library reads the list as an object
        // with the members ship and levelUp, not as an array of arrays.
        out["bonusMoneyPopUps"] = {{"ship", PopUpState(ship)}, {"levelUp", PopUpState(levelUp)}};
        return out;
    });
}

}  // namespace tk
