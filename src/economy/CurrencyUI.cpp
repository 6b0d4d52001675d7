#include "economy/CurrencyUI.h"

#include "economy/CurrencyStringConverter.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Text.h"

namespace tk {

void CurrencyUI::Awake() {
    text = gameObject().GetComponent<Text>();
}

// Hiding the label ends its routine; once it has a map it picks the refresh up again when shown.
void CurrencyUI::OnEnable() {
    if (sceneData) StartRefresh();
}

void CurrencyUI::Init(SceneData& record) {
    sceneData = &record;
    StartRefresh();
}

void CurrencyUI::StartRefresh() {
    StopCoroutine(refreshRoutine_);
    refreshRoutine_ = StartCoroutine(UpdateCurrencyText());
}

Routine CurrencyUI::UpdateCurrencyText() {
    for (;;) {
        if (text && sceneData)
            text->text = CurrencyStringConverter::ConvertCurrencyToString(sceneData->money);
        co_await WaitForSeconds{0.1f};
    }
}

}  // namespace tk
