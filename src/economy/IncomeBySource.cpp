/*
 * Sums credited money by map and source and writes it to the event log. A toll is first split into
 * plain, tap and booster shares, which go into the sums and into a pending batch; sources outside
 * those three are logged at once. The batch is written when the interval is up, on pause and on
 * quit, and then cleared, while the sums stay for Total and DumpState.
 */
#include "economy/IncomeBySource.h"

#include <algorithm>
#include <cmath>

#include "economy/BonusMultipliers.h"
#include "engine/World.h"
#include "platform/AppLifecycle.h"
#include "platform/EventLog.h"

namespace tk {

namespace {

// Picks the sources whose credits wait in the batch instead of getting their own log line.
bool IsTollShare(MoneySource source) {
    return source == MoneySource::Tolls || source == MoneySource::Taps || source == MoneySource::Boosters;
}

nlohmann::ordered_json SumsObject(const IncomeBySource::Sums& sums) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (std::size_t i = 0; i < kMoneySourceCount; ++i) out[std::string(kMoneySourceNames[i])] = sums[i];
    return out;
}

}  // namespace

// The lifecycle belongs to the same game as this component and falls silent with it.
void IncomeBySource::Awake() {
    if (AppLifecycle* lifecycle = world().GetService<AppLifecycle>()) {
        lifecycle->OnPause([this](bool paused) {
            if (paused) WritePending();
        });
        lifecycle->OnQuit([this] { WritePending(); });
    }
}

void IncomeBySource::Update() {
    // Unscaled time keeps the interval independent of the game's time scale.
    sinceLine_ += static_cast<double>(world().time.unscaledDeltaTime);
    if (sinceLine_ >= kTollLineSeconds) WritePending();
}

const BonusMultipliers* IncomeBySource::Multipliers() {
    // The flag records the search itself, so one that found nothing is not repeated at the next
    // toll.
    if (!multipliersSought_) {
        multipliersSought_ = true;
        multipliers_ = world().FindObjectOfType<BonusMultipliers>(true);
    }
    return multipliers_;
}

void IncomeBySource::Credit(double amount, MoneySource source, int map) {
    // A negative map would turn into a huge index in the cast, and one NaN would spoil its sum for
    // good.
    if (map < 0 || !std::isfinite(amount)) return;
    if (source != MoneySource::Tolls) {
        Add(amount, source, map);
        return;
    }
    const BonusMultipliers* factors = Multipliers();
    const TollShares shares = splitter_.Split(amount, factors ? factors->ClickMultiplier() : 1.0f,
                                              factors ? factors->SpeedAdMultiplier() : 1.0f,
                                              factors ? factors->RewardedMoneyMultiplier() : 1.0f);
    AddTollShares(shares, map);
}

void IncomeBySource::Grow(std::size_t maps) {
    // Both vectors grow together and never shrink, so an index valid in one is valid in the other.
    if (byMap_.size() >= maps) return;
    byMap_.resize(maps);
    pending_.resize(maps);
}

// Several times a frame on a full map: one look at the map's sums for the three shares, and no
// event line until the minute is up.
void IncomeBySource::AddTollShares(const TollShares& shares, int map) {
    const auto index = static_cast<std::size_t>(map);
    // Must come before the references below are taken, since resizing may move the elements.
    Grow(index + 1);
    Sums& sums = byMap_[index];
    Pending& pending = pending_[index];
    const auto add = [&](double amount, MoneySource source) {
        const auto kind = static_cast<std::size_t>(source);
        sums[kind] += amount;
        pending.amounts[kind] += amount;
        ++pending.credits[kind];
    };
    // Added even when zero, so this count follows the tolls; the other two shares count only when
    // they hold something.
    add(shares.plain, MoneySource::Tolls);
    if (shares.taps != 0.0) add(shares.taps, MoneySource::Taps);
    if (shares.boosters != 0.0) add(shares.boosters, MoneySource::Boosters);
}

void IncomeBySource::Add(double amount, MoneySource source, int map) {
    const auto index = static_cast<std::size_t>(map);
    Grow(index + 1);
    const auto kind = static_cast<std::size_t>(source);
    byMap_[index][kind] += amount;
    if (IsTollShare(source)) {
        pending_[index].amounts[kind] += amount;
        ++pending_[index].credits[kind];
        return;
    }
    if (EventLog* log = world().GetService<EventLog>()) {
        log->Add("money", {{"source", MoneySourceName(source)}, {"map", map}, {"amount", amount}});
    }
}

void IncomeBySource::WritePending() {
    // Reset here rather than in Update, so a write on pause also starts a new interval.
    sinceLine_ = 0;
    EventLog* log = world().GetService<EventLog>();
    for (std::size_t map = 0; map < pending_.size(); ++map) {
        Pending& pending = pending_[map];
        for (std::size_t kind = 0; kind < kMoneySourceCount; ++kind) {
            if (pending.credits[kind] == 0) continue;
            if (log) {
                log->Add("money", {{"source", kMoneySourceNames[kind]},
                                   {"map", static_cast<int>(map)},
                                   {"amount", pending.amounts[kind]},
                                   {"credits", pending.credits[kind]}});
            }
            // Cleared even when there is no log; the amounts remain in byMap_.
            pending.amounts[kind] = 0;
            pending.credits[kind] = 0;
        }
    }
}

IncomeBySource::Sums IncomeBySource::Total() const {
    Sums total{};
    for (const Sums& sums : byMap_)
        for (std::size_t i = 0; i < kMoneySourceCount; ++i) total[i] += sums[i];
    return total;
}

nlohmann::ordered_json IncomeBySource::DumpState() const {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["total"] = SumsObject(Total());
    nlohmann::ordered_json maps = nlohmann::ordered_json::array();
    // With a mapCount of 5 and credits only on map 1, byMap_ has two entries, and maps 2 to 4 are
    // listed with zeros.
    const std::size_t count = std::max(byMap_.size(), static_cast<std::size_t>(std::max(mapCount, 0)));
    for (std::size_t map = 0; map < count; ++map)
        maps.push_back(SumsObject(map < byMap_.size() ? byMap_[map] : Sums{}));
    out["byMap"] = std::move(maps);
    return out;
}

}  // namespace tk
