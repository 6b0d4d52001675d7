/*
 * Builds the tap hint as a caption, a faint ring and a hand under one hidden node, and gives that
 * node to a TutorialManager. The dump section reads the manager's state each time it is asked for,
 * not when the hint is built.
 */
#include "content/TutorialBuilder.h"

#include "content/GameScene.h"
#include "content/Palette.h"
#include "engine/GameObject.h"
#include "world/HintHand.h"
#include "world/TutorialManager.h"

namespace tk {

void BuildTutorial(GameScene& scene) {
    UiBuilder& ui = scene.ui;
    // Over the tap button (bottom right), clear of its label.
    GameObject* tutorial = ui.Node(scene.canvas, "Tutorial", {1, 0}, {-96, 340}, {164, 164});
    GameObject* hint = ui.Node(tutorial, "tutorialHint", kCentre, {0, 0}, {164, 164});
    ui.Label(hint, "Caption", kTop, {-44, 50}, {232, 40}, "TAP HERE!", 30, palette::kGold, TextAlign::Center,
             true);
    GameObject* ring = ui.Panel(hint, "Ring", kCentre, {0, 0}, {190, 190}, Color::FromHex(0xFFFFFF, 0.16f),
                                ImageShape::Circle);
    // The ring lies over the tap button, so it must not catch the very taps the hint asks for.
    ring->GetComponent<Image>()->raycastTarget = false;
    Image* hand = ui.Icon(hint, "Hand", kCentre, {44, -40}, {96, 96}, "tap", palette::kText);
    hand->gameObject().AddComponent<HintHand>();
    hint->SetActive(false);

    // The manager sits on the outer node, so hiding the hint does not deactivate the manager's own
    // object.
    auto* manager = tutorial->AddComponent<TutorialManager>();
    manager->_container = hint;
    scene.AddDumpSection("tutorial", [manager] {
        return nlohmann::ordered_json{{"hintShown", manager->IsAnimPlaying()},
                                      {"taps", manager->TotalTaps()},
                                      {"finished", manager->IsFinished()}};
    });
}

}  // namespace tk
