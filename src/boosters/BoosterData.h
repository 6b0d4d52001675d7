#pragma once

#include <cstdint>
#include <string>

#include "platform/DateTime.h"

namespace tk {

enum class BoosterType : int32_t { Gold2X = 0, CarBundle = 1, Speed2X = 2, Exp2X = 3, GateSpeed2X = 4 };

// One running booster; shared by reference with everyone who hears that it started.
struct BoosterData {
    LocalDateTime startDate;
    TimeSpan timeLeft;
    std::string startTimeString;
    int32_t durationInSeconds = 0;
    BoosterType boosterType = BoosterType::Gold2X;
    bool IsActive = false;

    template <class Visitor>
    void VisitFields(Visitor&& v) {
        v("startTimeString", startTimeString);
        v("durationInSeconds", durationInSeconds);
        v("boosterType", boosterType);
        v("IsActive", IsActive);
    }
};

}  // namespace tk
