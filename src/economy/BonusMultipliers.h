#pragma once

#include <cstdint>

#include "engine/Component.h"

namespace tk {

// The game-wide factors and switches, read directly by traffic, formulas and the level logic.
// The finals are static by design (one set per game); ResetStatics() restores the start values
// whenever a game is created, as a fresh start of the app would.
//
// The one component of this class holds the sources of those factors (the tap button and the
// timed boosters) and folds them into the finals whenever one of them changes.
class BonusMultipliers : public Component {
  public:
    static inline float finalMultiplier = 1.0f;
    static inline float finalMoneyMultiplier = 1.0f;
    static inline float finalExpMultiplier = 1.0f;
    static inline int32_t bonusCarAmount = 0;
    static inline bool isGateBonusActive = false;
    static inline bool isNoAdsActive = false;
    static inline bool isAlwaysX2 = false;

    static void ResetStatics() {
        finalMultiplier = 1.0f;
        finalMoneyMultiplier = 1.0f;
        finalExpMultiplier = 1.0f;
        bonusCarAmount = 0;
        isGateBonusActive = false;
        isNoAdsActive = false;
        isAlwaysX2 = false;
    }

    void Awake() override;
    void OnDisable() override;

    // The tap button: doubles the pace for about one second of game time; a tap renews the second.
    void OnClick();

    void SetRewardedSpeed(float f);
    void SetRewardedExpMultiplir(float f);
    void SetRewardedMoneyActive(bool active);
    void SetGateSpeedActive(bool isActive);

    float SpeedAdMultiplier() const { return speedAdMultiplier; }
    float ExpAdMultiplier() const { return expAdMultiplier; }
    float ClickMultiplier() const { return clickMultiplier; }
    bool ClickMultActive() const { return clickMultActive; }
    float ClickMultTimer() const { return clickMultTimer; }
    float RewardedMoneyMultiplier() const { return rewardedMoneyMultiplier; }

  private:
    void SetFinalMultiplier();
    Routine ClickMultiplierRoutine();

    float speedAdMultiplier = 1.0f;
    float expAdMultiplier = 1.0f;
    float clickMultiplier = 1.0f;
    bool clickMultActive = false;
    float clickMultTimer = 1.0f;
    float rewardedMoneyMultiplier = 1.0f;
    RoutineHandle clickRoutine_;
};

}  // namespace tk
