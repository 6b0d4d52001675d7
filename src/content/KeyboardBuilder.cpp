#include "content/KeyboardBuilder.h"

#include <nlohmann/json.hpp>

#include "content/GameScene.h"
#include "content/Palette.h"
#include "core/GameManager.h"
#include "economy/UpgradeUI.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusRing.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "world/KeyboardPlay.h"

namespace tk {

namespace {

void FrameImage(GameObject& o, Color color, float lineWidth, float cornerRadius) {
    auto* image = o.AddComponent<Image>();
    image->shape = ImageShape::Frame;
    image->color = color;
    image->lineWidth = lineWidth;
    image->cornerRadius = cornerRadius;
}

}  // namespace

void BuildKeyboard(GameScene& scene) {
    UiBuilder& ui = scene.ui;
    // Last in the pop-up layer: the ring shows on the advert card's close button too.
    GameObject* holder = ui.Layer(scene.popUps, "Keyboard");
    // Light within dark, so that it stands out on the sand, the road and the buttons alike.
    GameObject* frame = ui.Node(holder, "focusRing", {0, 0}, {0, 0}, {100, 100}, {0, 0});
    FrameImage(*frame, palette::kTextDark, 12.0f, 26.0f);
    GameObject* light = ui.Node(frame, "focusRingLight", kCentre, {0, 0}, {94, 94});
    light->GetComponent<RectTransform>()->stretch = {true, true};
    FrameImage(*light, palette::kText, 6.0f, 23.0f);
    frame->SetActive(false);

    auto* ring = holder->AddComponent<FocusRing>();
    ring->canvas = scene.canvas;
    ring->frame = frame;
    auto* play = holder->AddComponent<KeyboardPlay>();
    play->canvas = scene.canvas;
    play->ring = ring;
    play->tapButton = scene.canvas->FindDescendant("clickerButton");
    // The bottom panel's order on screen, left to right.
    constexpr std::array<UpgradeType, KeyboardPlay::kUpgradeKeys> kRow{
        UpgradeType::CarSpeed, UpgradeType::TollSpeed, UpgradeType::Money, UpgradeType::CarSpawn,
        UpgradeType::Lane};
    for (std::size_t i = 0; i < kRow.size(); ++i)
        if (Button* button = scene.gameManager->upgradeUI->ButtonOf(kRow[i]))
            play->upgradeButtons[i] = &button->gameObject();
    scene.world.SetService<FocusRing>(ring);
    scene.world.SetService<KeyHandler>(play);

    scene.AddDumpSection("focus", [ring]() -> nlohmann::ordered_json {
        if (const Button* focused = ring->focused()) return focused->gameObject().name;
        return nullptr;
    });
}

}  // namespace tk
