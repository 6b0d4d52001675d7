#pragma once

#include "boosters/Booster_Base.h"

namespace tk {

// The offer of the map: Every gate held open for a minute.
class GateSpeedBooster : public Booster_Base {
  public:
    void Init() override { Booster_Base::Init(); }
    void OnClick() override { Booster_Base::OnClick(); }
    void AdFinished() override { Booster_Base::AdFinished(); }
    void GiveBoost() override;
    const char* KindName() const override { return "GateSpeedBooster"; }
};

}  // namespace tk
