#include "economy/CurrencyUI.h"

#include <cstring>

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
        if (text && sceneData) {
            const double money = sceneData->money;
            // Compared as bits: a NaN equals itself here, and -0 is not 0 (their texts may differ).
            const bool same = shown_ && shownRecord_ == sceneData &&
                              shownNotation_ == CurrencyStringConverter::NotationChanges() &&
                              std::memcmp(&money, &shownMoney_, sizeof money) == 0;
            if (!same) {
                text->text = CurrencyStringConverter::ConvertCurrencyToString(money);
                shownMoney_ = money;
                shownRecord_ = sceneData;
                shownNotation_ = CurrencyStringConverter::NotationChanges();
                shown_ = true;
            }
        }
        co_await WaitForSeconds{0.1f};
    }
}

}  // namespace tk
