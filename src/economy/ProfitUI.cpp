#include "economy/ProfitUI.h"

#include <cmath>

#include "economy/CurrencyStringConverter.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Animator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RiseClip.h"
#include "engine/ui/Text.h"

namespace tk {

void ProfitUI::Awake() {
    anim = gameObject().GetComponent<Animator>();
    text = gameObject().GetComponent<Text>();
    offset = {20.0f, 10.0f, 0.0f};
}

bool ProfitUI::IsRising() const {
    return gameObject().activeSelf() && ClipRising();
}

bool ProfitUI::ClipRising() const {
    if (!anim) return false;
    const float t = anim->clipTime();
    return t >= 0.0f && t <= RiseClip::kShownSeconds;
}

void ProfitUI::Init(GameObject* caller, double amount, float animSpeed) {
    if (!IsRising()) {
        StartRise(caller, amount, animSpeed);
        return;
    }
    if (anim->clipTime() < kMergeSeconds) {
        ShowAmount(shownAmount_ + amount);
        return;
    }
    waitingAmount_ = waiting_ ? waitingAmount_ + amount : amount;
    waiting_ = true;
    waitingCaller_ = caller;
    waitingSpeed_ = animSpeed;
}

// The animator advances before this (it was added to the object first), so the rise is over in
// the very frame the renderer stops drawing it. Updated only while its object is active, the label
// asks its clip alone: every label of the map does so every frame, and the object lies elsewhere
// in memory.
void ProfitUI::Update() {
    if (ClipRising()) return;
    if (waiting_) {
        waiting_ = false;
        StartRise(waitingCaller_, waitingAmount_, waitingSpeed_);
        return;
    }
    gameObject().SetActive(false);
}

void ProfitUI::Clear() {
    waiting_ = false;
    waitingAmount_ = 0;
    waitingCaller_ = nullptr;
    shownAmount_ = 0;
    gameObject().SetActive(false);
}

void ProfitUI::StartRise(GameObject* caller, double amount, float animSpeed) {
    // Shown first: a label that has never been shown finds its widgets as it wakes.
    gameObject().SetActive(true);
    // Without a caller or a camera there is no point to place the label at; it keeps its old place.
    if (caller && world().mainCamera) {
        const glm::vec3 gate = caller->transform.position();
        v3 = world().mainCamera->WorldToScreenPoint(gate);
        FitToLanes(gate, v3);
        v3 += offset;
        v3.y += static_cast<float>(row) * rowStep;
        MoveParentTo(v3);
    }
    ShowAmount(amount);
    if (anim) {
        anim->speed = animSpeed;
        anim->SetTrigger("Play");
    }
}

void ProfitUI::ShowAmount(double amount) {
    shownAmount_ = amount;
    if (!text) return;
    // Appended rather than "+" + ...: GCC 12's optimiser warns (-Wrestrict) about the insert.
    text->text.assign(1, '+');
    text->text += CurrencyStringConverter::ConvertCurrencyToString(amount);
}

// Two lanes wide on screen, however close the camera stands: the text shrinks to that width (down
// to the smallest size that reads) instead of running over its neighbours' labels.
void ProfitUI::FitToLanes(const glm::vec3& gate, const glm::vec3& gateOnScreen) {
    if (laneWidth <= 0.0f || !text) return;
    if (!textRect_) textRect_ = text->gameObject().GetComponent<RectTransform>();  // objects never lose one
    if (!textRect_) return;
    const float lane = std::abs(world().mainCamera->WorldToScreenPoint(gate + glm::vec3(0, 0, laneWidth)).x -
                                gateOnScreen.x);
    textRect_->size.x = 2.0f * lane;
}

// The label animates inside its parent, so the parent is what is placed on the screen.
void ProfitUI::MoveParentTo(const glm::vec3& screenPoint) {
    GameObject* parent = gameObject().parent();
    if (!parent) return;
    if (parent != rectOf_) {
        rectOf_ = parent;
        parentRect_ = parent->GetComponent<RectTransform>();
    }
    if (parentRect_)
        parentRect_->SetScreenPosition(glm::vec2(screenPoint));
    else
        parent->transform.SetPosition(screenPoint);
}

}  // namespace tk
