#include "economy/PlayerLevelUI.h"

#include <cmath>
#include <string>

#include "core/EventManager.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "platform/Log.h"

namespace tk {

namespace {

// How full the bar is. A record read from a damaged save may hold a zero requirement or a NaN;
// the bar then shows empty or full rather than garbage.
float BarValue(const PlayerData& p) {
    if (!(p.currentXP > 0.0)) return 0.0f;
    if (!(p.requiredXP > 0.0)) return 1.0f;
    return static_cast<float>(p.currentXP / p.requiredXP);
}

}  // namespace

void PlayerLevelUI::OnEnable() {
    levelUpSub_ = EventManager::levelUp.Connect<&PlayerLevelUI::LevelUpAction>(this);
    // Hiding the bar ends its routine; once initialised it picks it up again when shown.
    if (initialised_) StartBar();
}

void PlayerLevelUI::OnDisable() {
    levelUpSub_.Reset();
}

void PlayerLevelUI::Init(PlayerData& record) {
    playerData = &record;
    initialised_ = true;
    StartBar();
    SetLevel();
}

void PlayerLevelUI::StartBar() {
    StopCoroutine(barRoutine_);
    barRoutine_ = StartCoroutine(UpdateLevelBar());
}

// Real time, so the bar keeps moving whatever the game's time scale.
Routine PlayerLevelUI::UpdateLevelBar() {
    for (;;) {
        co_await WaitForSecondsRealtime{0.1f};
        if (isXpMaxed) continue;
        if (levelSlider) levelSlider->SetValue(BarValue(*playerData));
        if (playerData->currentXP >= playerData->requiredXP) {
            isXpMaxed = true;
            if (levelUpButton) levelUpButton->SetActive(true);
            LevelButtonSlide(true);
        }
    }
}

void PlayerLevelUI::SetLevel() {
    if (levelTxt) levelTxt->text = std::to_string(playerData->level);
}

void PlayerLevelUI::LevelButtonSlide(bool down) {
    if (!levelSlider) return;
    GameObject* holder = levelSlider->gameObject().parent();
    auto* rect = holder ? holder->GetComponent<RectTransform>() : nullptr;
    if (!rect) return;
    // A press during the slide down turns it around instead of letting two slides fight.
    slideTween_.Kill();
    slideTween_ = world().tweens().AnchorPosY(*rect, down ? -100.0f : 10.0f, 1.0f);
}

void PlayerLevelUI::OnClickLevelUp() {
    Log::Write("OnClickLevelUp");
    isXpMaxed = false;
    EventManager::LevelUpButtonClicked();
    EventManager::ClickBonusMoney(BonusMoneyType::LevelUp);
    if (levelUpButton) levelUpButton->SetActive(false);
    LevelButtonSlide(false);
}

void PlayerLevelUI::LevelUpAction() {
    SetLevel();
}

}  // namespace tk
