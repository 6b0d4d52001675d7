#pragma once

#include <cstdint>

#include "economy/CurrencyStringConverter.h"

namespace tk {

// What the player chose in the settings panel. Kept as one record of its own; an absent record, or
// an absent member, reads as today's game: sound on at full volume, the game's suffixes, all motion,
// no vibration. Where the host reports that the player asked the system for less motion, that is
// the default of `reduceMotion` instead.
struct PlayerSettings {
    static constexpr int32_t kMaxVolume = 100;  // percent

    bool soundOn = true;
    int32_t volume = kMaxVolume;
    MoneyNotation notation = MoneyNotation::Suffixes;
    bool reduceMotion = false;
    bool vibration = false;

    template <class Visitor>
    void VisitFields(Visitor&& v) {
        v("soundOn", soundOn);
        v("volume", volume);
        v("notation", notation);
        v("reduceMotion", reduceMotion);
        v("vibration", vibration);
    }
};

}  // namespace tk
