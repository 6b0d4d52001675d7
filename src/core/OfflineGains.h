#pragma once

#include "platform/DateTime.h"

namespace tk {

class SceneData;

// Turns the time a map was away into money: a fifth of what its open lanes would earn with one
// car per lane and spawn interval. Made for one settlement, then dropped.
class OfflineGains {
  public:
    // False when `lastOnline` cannot be read back as a date-time: then nothing is owed.
    bool Init(SceneData& sceneData, LocalDateTime now);
    void GiveMoney() const;
    void ShowPopUp() const;

    double AmountEarned() const { return amountEarned; }
    TimeSpan Span() const { return span; }

  private:
    double amountEarned = 0;
    TimeSpan span;
};

}  // namespace tk
