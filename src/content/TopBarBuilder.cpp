/*
 * Lays out the top bar on the canvas and connects it to the game manager. CurrencyUI sits on the
 * money label's own object, while PlayerLevelUI sits on the bar's sliding parent and is handed the
 * level text, the slider and the level-up button. A click on that button goes straight to
 * PlayerLevelUI. The game manager must exist first, because both components are stored in it.
 */
#include "content/TopBarBuilder.h"

#include "content/GameScene.h"
#include "content/Palette.h"
#include "core/GameManager.h"
#include "economy/CurrencyUI.h"
#include "economy/PlayerLevelUI.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace tk {

void BuildTopBar(GameScene& scene) {
    UiBuilder& ui = scene.ui;
    GameObject* canvas = scene.canvas;
    // Opaque: the lanes and cars must not show through the experience bar.
    // Across the whole top edge, however wide the screen.
    ui.Panel(canvas, "TopBar", kTop, {0, -50}, {720, 100}, palette::kPanel.WithAlpha(1.0f), ImageShape::Rect)
        ->GetComponent<RectTransform>()
        ->stretch.x = true;

    GameObject* badge =
        ui.Panel(canvas, "LevelBadge", {0, 1}, {60, -50}, {84, 84}, palette::kGold, ImageShape::Circle);
    Text* levelTxt = ui.Label(badge, "levelTxt", kCentre, {0, 0}, {84, 84}, "1", 40, palette::kTextDark,
                              TextAlign::Center, true);

    // The bar's parent is the rectangle that slides down out of the way when the bar is full.
    GameObject* bar = ui.Node(canvas, "LevelBar", kTop, {-40, 10}, {300, 100}, {0.5f, 1.0f});
    // The parent's top is at 10 and it is 100 high, so its bottom is at -90 and the slider's
    // centre at -50. That is the centre of the level-up button too, which therefore takes the
    // bar's place.
    Slider* levelSlider = ui.Bar(bar, "levelSlider", kBottom, {0, 40}, {290, 34}, palette::kXpFill);
    ui.Label(&levelSlider->gameObject(), "Caption", kCentre, {0, 0}, {280, 32}, "XP", 24, palette::kText,
             TextAlign::Center, true);

    Button* levelUp =
        ui.ButtonObject(canvas, "levelUpButton", kTop, {-40, -50}, {300, 76}, palette::kButtonGreen);
    ui.Label(&levelUp->gameObject(), "Text", kCentre, {0, 0}, {290, 70}, "LEVEL UP!", 34, palette::kText,
             TextAlign::Center, true);
    // Hidden at first, so that the button does not cover the experience bar.
    levelUp->gameObject().SetActive(false);

    GameObject* money = ui.Panel(canvas, "MoneyPanel", {1, 1}, {-118, -50}, {212, 72}, palette::kPanelLight);
    ui.Icon(money, "Coin", {0, 0.5f}, {34, 0}, {46, 46}, "coin", palette::kGold);
    Text* moneyText = ui.Label(money, "moneyLabel", kCentre, {30, 0}, {140, 64}, "0", 40, palette::kText,
                               TextAlign::Center, true);
    scene.gameManager->currencyUI = moneyText->gameObject().AddComponent<CurrencyUI>();

    auto* level = bar->AddComponent<PlayerLevelUI>();
    level->levelTxt = levelTxt;
    level->levelSlider = levelSlider;
    level->levelUpButton = &levelUp->gameObject();
    levelUp->AddListener([level] { level->OnClickLevelUp(); });
    scene.gameManager->playerLevelUI = level;
}

}  // namespace tk
