#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "app/Autoplay.h"
#include "app/Sessions.h"

namespace tk {

// A kind of player, for --profile: how it plays, when and how it leaves. The balance report runs
// these; every part of one can be changed by its own flag.
struct PlayProfile {
    std::string_view name;
    AutoplayPolicy policy;
    bool adverts;
    double tapsPerSecond;
    std::string_view sessions;
    Absence absence;
};

std::span<const PlayProfile> PlayProfiles();
const PlayProfile* PlayProfileNamed(std::string_view name);

}  // namespace tk
