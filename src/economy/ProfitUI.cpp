#include "economy/ProfitUI.h"

#include "economy/CurrencyStringConverter.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Animator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace tk {

void ProfitUI::Awake() {
    anim = gameObject().GetComponent<Animator>();
    text = gameObject().GetComponent<Text>();
    offset = {20.0f, 10.0f, 0.0f};
}

void ProfitUI::Init(GameObject* caller, double amount, float animSpeed) {
    // Without a caller or a camera there is no point to place the label at; it keeps its old place.
    if (caller && world().mainCamera) {
        v3 = world().mainCamera->WorldToScreenPoint(caller->transform.position());
        v3 += offset;
        MoveParentTo(v3);
    }
    if (text) {
        // Appended rather than "+" + ...: GCC 12's optimiser warns (-Wrestrict) about the insert.
        text->text.assign(1, '+');
        text->text += CurrencyStringConverter::ConvertCurrencyToString(amount);
    }
    if (anim) {
        anim->speed = animSpeed;
        anim->SetTrigger("Play");
    }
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
