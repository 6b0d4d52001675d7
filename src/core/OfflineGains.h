#pragma once

#include "platform/DateTime.h"

namespace tk {

class SceneData;

// Turns the time a map was away into money: a fifth of what its open lanes would earn with one
// car per lane and spawn interval. Made for one settlement, then dropped.
class OfflineGains {
  public:
    // False when `lastOnline` cannot be read back as a date-time: then nothing is owed. Time before the
    // record's paidUntil was paid already and counts for nothing.
    bool Init(SceneData& sceneData, LocalDateTime now);
    void GiveMoney() const;
    void ShowPopUp() const;

    double AmountEarned() const { return amountEarned; }
    TimeSpan Span() const { return span; }
    // How far the map's time is paid once this is: the record's paidUntil from then on.
    LocalDateTime PaidUntil() const { return paidUntil; }

  private:
    double amountEarned = 0;
    TimeSpan span;
    LocalDateTime paidUntil;
};

}  // namespace tk
