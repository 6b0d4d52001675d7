/*
 * Works out what a map earned while it was away and hands the result to the event channel. Init
 * must succeed first, since GiveMoney and ShowPopUp only pass on the amount and span it stored.
 */
#include "core/OfflineGains.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/EventManager.h"
#include "core/SceneData.h"
#include "economy/UpgradeManager.h"
#include "platform/BoundedInput.h"
#include "platform/Log.h"

namespace tk {

bool OfflineGains::Init(SceneData& sceneData, LocalDateTime now) {
    const std::optional<LocalDateTime> then = ParseDateTime(sceneData.lastOnline);
    if (!then) {
        Log::Write("offline gains: the stored time \"" + sceneData.lastOnline + "\" of map " +
                   std::to_string(sceneData.sceneNumber) + " cannot be read; nothing is paid");
        // Clears any earlier result, so amount and span read as nothing owed.
        amountEarned = 0;
        span = {};
        return false;
    }
    LocalDateTime from = *then;
    if (!sceneData.paidUntil.empty()) {
        if (const std::optional<LocalDateTime> paid = ParseDateTime(sceneData.paidUntil)) {
            // Stored time 10:00, paid until 12:00 and now 13:00 leave one hour to pay.
            from = std::max(from, *paid);
        } else {
            Log::Write("offline gains: the paid-until time \"" + Quotable(sceneData.paidUntil) +
                       "\" of map " + std::to_string(sceneData.sceneNumber) +
                       " cannot be read; paying from the stored time");
        }
    }
    span = now - from;
    // A clock set back makes the time away negative; it counts as no time rather than a debt.
    if (span.micros < 0) span = {};
    // Never moves back: with the clock at 09:00 and time paid until 12:00, it stays 12:00.
    paidUntil = std::max(from, now);
    const double total = std::trunc(span.TotalSeconds());
    // Capped first, because converting a double too large for int32_t is undefined.
    const int32_t seconds =
        static_cast<int32_t>(std::min(total, static_cast<double>(std::numeric_limits<int32_t>::max())));
    const double money = UpgradeManager::GetMoneyValue(sceneData);
    const double interval = static_cast<double>(UpgradeManager::GetCarSpawnValue(sceneData));
    // Money value 10, 3 lanes, 600 seconds and interval 2 give 10 * 3 * 600 / 2 / 5 = 1800.
    amountEarned = money * sceneData.unlockedLaneCount * seconds / interval / 5;
    return true;
}

// Pays at once, whereas ShowPopUp leaves paying to the pop-up; using both for one settlement could
// pay it twice.
void OfflineGains::GiveMoney() const {
    EventManager::AddBonusMoney(amountEarned, true, MoneySource::Offline);
}

void OfflineGains::ShowPopUp() const {
    EventManager::ShowOfflineGainPopUp(amountEarned, span);
}

}  // namespace tk
