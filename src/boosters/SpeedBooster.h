#pragma once

#include "boosters/Booster_Base.h"

namespace tk {

// The offer of the map: Double speed for a minute.
class SpeedBooster : public Booster_Base {
  public:
    void Init() override { Booster_Base::Init(); }
    void OnClick() override { Booster_Base::OnClick(); }
    void AdFinished() override { Booster_Base::AdFinished(); }
    void GiveBoost() override;
    const char* KindName() const override { return "SpeedBooster"; }
};

}  // namespace tk
