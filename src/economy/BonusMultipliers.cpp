#include "economy/BonusMultipliers.h"

#include <cmath>

#include <fmt/format.h>

#include "core/EventManager.h"
#include "engine/World.h"
#include "platform/Log.h"
#include "platform/Settings.h"

namespace tk {

namespace {

// A booster factor that is not a finite, non-negative number would freeze or reverse the traffic
// for the rest of the run; such a value is refused and the old factor kept.
bool IsUsableFactor(float f, const char* what) {
    if (std::isfinite(f) && f >= 0.0f) return true;
    Log::Write(fmt::format("BonusMultipliers: ignored {} factor {}", what, f));
    return false;
}

}  // namespace

void BonusMultipliers::Awake() {
    // The build may switch these on; nothing here ever switches them off again.
    if (const Settings* settings = world().GetService<Settings>()) {
        if (settings->isNoAdsActive) isNoAdsActive = true;
        if (settings->isAlwaysX2) isAlwaysX2 = true;
    }
}

void BonusMultipliers::OnDisable() {
    // Hiding the object kills the tap routine before it could restore the pace; without this the
    // pace would stay doubled and no later tap could start the routine again.
    StopCoroutine(clickRoutine_);
    if (clickMultActive) {
        clickMultActive = false;
        clickMultiplier = 1.0f;
        SetFinalMultiplier();
    }
}

void BonusMultipliers::OnClick() {
    clickMultTimer = 1.0f;
    EventManager::ClickClickerButton();
    if (!clickMultActive) clickRoutine_ = StartCoroutine(ClickMultiplierRoutine());
}

Routine BonusMultipliers::ClickMultiplierRoutine() {
    clickMultActive = true;
    clickMultiplier = 2.0f;
    SetFinalMultiplier();
    while (clickMultTimer > 0.0f) {
        clickMultTimer -= world().time.deltaTime;
        co_await NextFrame{};
    }
    clickMultiplier = 1.0f;
    clickMultActive = false;
    SetFinalMultiplier();
}

void BonusMultipliers::SetRewardedSpeed(float f) {
    if (!IsUsableFactor(f, "speed")) return;
    speedAdMultiplier = f;
    SetFinalMultiplier();
}

void BonusMultipliers::SetRewardedExpMultiplir(float f) {
    if (!IsUsableFactor(f, "experience")) return;
    expAdMultiplier = f;
    SetFinalMultiplier();
}

void BonusMultipliers::SetRewardedMoneyActive(bool active) {
    rewardedMoneyMultiplier = active ? 2.0f : 1.0f;
    SetFinalMultiplier();
}

void BonusMultipliers::SetGateSpeedActive(bool isActive) {
    isGateBonusActive = isActive;
}

void BonusMultipliers::SetFinalMultiplier() {
    finalExpMultiplier = expAdMultiplier;
    finalMultiplier = clickMultiplier * speedAdMultiplier;
    finalMoneyMultiplier = rewardedMoneyMultiplier;
}

}  // namespace tk
