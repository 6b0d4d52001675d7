/*
 * Builds the tap button and connects it to the game-wide BonusMultipliers, which receives each
 * click. ClickerPaceView gets the same multipliers together with the button and its badge.
 */
#include "content/ClickerBuilder.h"

#include "content/GameScene.h"
#include "content/Palette.h"
#include "economy/BonusMultipliers.h"
#include "economy/ClickerPaceView.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"

namespace tk {

void BuildClicker(GameScene& scene) {
    UiBuilder& ui = scene.ui;
    Button* clicker = ui.ButtonObject(scene.canvas, "clickerButton", {1, 0}, {-96, 340}, {164, 164},
                                      palette::kButton, ImageShape::Circle);
    ui.Icon(&clicker->gameObject(), "Icon", kCentre, {0, 12}, {84, 84}, "tap", palette::kTextDark);
    ui.Label(&clicker->gameObject(), "Text", kBottom, {0, 28}, {150, 34}, "TAP!", 30, palette::kTextDark,
             TextAlign::Center, true);

    // Sits on the boosters root rather than on the button, so it wakes with that root.
    auto* multipliers = scene.boosters->AddComponent<BonusMultipliers>();
    // Captures the pointer by value; the multipliers must live as long as the button can be
    // clicked.
    clicker->AddListener([multipliers] { multipliers->OnClick(); });

    GameObject* badge = ui.Panel(&clicker->gameObject(), "clickerPaceBadge", {0.5f, 1}, {0, -6}, {64, 40},
                                 palette::kGold, ImageShape::RoundedRect);
    ui.Label(badge, "Text", kCentre, {0, 0}, {60, 36}, "\u00D72", 28, palette::kTextDark, TextAlign::Center,
             true);
    // Hidden at first; the badge is handed to ClickerPaceView below.
    badge->SetActive(false);
    auto* pace = clicker->gameObject().AddComponent<ClickerPaceView>();
    pace->multipliers = multipliers;
    pace->button = clicker;
    pace->badge = badge;
}

}  // namespace tk
