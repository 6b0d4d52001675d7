#pragma once

#include <cstdint>

#include "core/SceneData.h"
#include "engine/Component.h"

namespace tk {

class Text;

// The balance label of the shown map, refreshed ten times a second of game time.
class CurrencyUI : public Component {
  public:
    void Awake() override;
    void OnEnable() override;

    // Follows this map's balance from now on; called at every map switch.
    void Init(SceneData& sceneData);

    Text* GetText() const { return text; }

  private:
    void StartRefresh();
    Routine UpdateCurrencyText();

    SceneData* sceneData = nullptr;  // not owned
    Text* text = nullptr;            // on this object
    // The amount the label shows, so that an unchanged amount is not formatted again.
    double shownMoney_ = 0.0;
    const SceneData* shownRecord_ = nullptr;
    uint32_t shownNotation_ = 0;  // the converter's count of notation changes when it was written
    bool shown_ = false;
    RoutineHandle refreshRoutine_;
};

}  // namespace tk
