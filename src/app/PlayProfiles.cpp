#include "app/PlayProfiles.h"

#include <array>

namespace tk {

namespace {

// Someone who plays often and keeps the app in the background: 80 minutes a day in four sittings,
// tapping hard, watching every advert, buying what pays back soonest. Someone casual: three short
// looks a day, closing the app each time, buying whatever is cheapest, never watching an advert.
// Someone idle: two glances a day, no adverts, buying only what the time away pays for.
constexpr std::array<PlayProfile, 3> kProfiles = {{
    {"active", AutoplayPolicy::BestReturn, true, 4.0, "07:30+900,12:15+900,17:45+1200,21:00+1800",
     Absence::Background},
    {"casual", AutoplayPolicy::Cheapest, false, 2.0, "08:00+300,13:00+300,20:30+600", Absence::Closed},
    {"idle", AutoplayPolicy::Offline, false, 0.5, "09:00+120,21:00+180", Absence::Closed},
}};

}  // namespace

std::span<const PlayProfile> PlayProfiles() {
    return kProfiles;
}

const PlayProfile* PlayProfileNamed(std::string_view name) {
    for (const PlayProfile& profile : kProfiles)
        if (profile.name == name) return &profile;
    return nullptr;
}

}  // namespace tk
