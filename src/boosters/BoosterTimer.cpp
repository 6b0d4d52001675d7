/*
 * Owns the running boosters, saves each under its type's name and announces starts and ends over
 * the bus. Boosters enter by activation or are restored by Init, which also starts a routine that
 * looks at them once a second and ends those whose time is up. Time left is worked out from the
 * saved start and the clock, so time spent away from the game counts too. Listeners are handed
 * references to records owned here, which is why replaced and ended records are kept until their
 * announcement is over.
 */
#include "boosters/BoosterTimer.h"

#include <algorithm>

#include "core/EventManager.h"
#include "core/SaveManager.h"
#include "engine/World.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/RecordJson.h"

namespace tk {

// The names double as keys in the preference store, so changing one would cut off the entries
// already saved under it.
const char* BoosterTimer::TypeName(BoosterType type) {
    switch (type) {
        case BoosterType::Gold2X:
            return "Gold2X";
        case BoosterType::CarBundle:
            return "CarBundle";
        case BoosterType::Speed2X:
            return "Speed2X";
        case BoosterType::Exp2X:
            return "Exp2X";
        case BoosterType::GateSpeed2X:
            return "GateSpeed2X";
    }
    return "Gold2X";
}

void BoosterTimer::OnEnable() {
    activateBoostSub_ = EventManager::activateBoost.Connect<&BoosterTimer::ActivateBoost>(this);
}

void BoosterTimer::OnDisable() {
    activateBoostSub_.Reset();
    // The check routine stops with the object; the next Init-less enable starts it again.
    checking_ = false;
}

PreferenceStore* BoosterTimer::Store() const {
    return world().GetService<PreferenceStore>();
}

LocalDateTime BoosterTimer::Now() const {
    const Clock* clock = world().GetService<Clock>();
    // Without a clock the same default date comes back each time, so a booster started here would
    // never run down.
    return clock ? clock->Now() : LocalDateTime{};
}

void BoosterTimer::Init() {
    LoadAllBoosterData();
    // The flag keeps a repeated call from starting a second check loop beside the first.
    if (!checking_) {
        checking_ = true;
        StartCoroutine(CheckBoosterStatus());
    }
}

void BoosterTimer::ActivateBoost(BoosterType boosterType, int boostTime) {
    StartTimer(boosterType, boostTime);
}

void BoosterTimer::StartTimer(BoosterType boosterType, int boostTime) {
    auto record = std::make_unique<BoosterData>();
    const LocalDateTime now = Now();
    record->startDate = now;
    // The text form is what gets saved; startDate itself is not among the visited fields and is
    // parsed back from this string on loading. The two must therefore change together.
    record->startTimeString = FormatDateTime(now);
    record->durationInSeconds = boostTime;
    record->boosterType = boosterType;
    record->IsActive = true;
    // Shown at once by the countdowns, rather than 0:00 until the next check.
    record->timeLeft = TimeSpan::FromSeconds(boostTime);
    SaveBoosterData(*record);

    // A second booster of a running type replaces the first: its effect lasts to the newer end and
    // ends once. The older record is kept alive until everyone has heard of its successor.
    std::unique_ptr<BoosterData> replaced;
    for (const auto& running : activeBoosters) {
        if (running->boosterType == boosterType) {
            // A 500 s booster activated again after 300 s ends 800 s after the first start, not
            // 1000 s: the 200 s left go with the old record. Stopping at the first match is
            // enough, as this replacement keeps one record per type.
            replaced = TakeOut(*running);
            break;
        }
    }
    activeBoosters.push_back(std::move(record));
    EventManager::BoostStarted(*activeBoosters.back());
}

void BoosterTimer::SaveBoosterData(BoosterData& data) {
    if (PreferenceStore* store = Store()) store->SetString(TypeName(data.boosterType), ToRecordJson(data));
}

void BoosterTimer::LoadAllBoosterData() {
    // Relies on the enum running from 0 to GateSpeed2X without gaps. A type added after it would
    // be saved but not restored until this bound moves.
    for (int type = 0; type <= static_cast<int>(BoosterType::GateSpeed2X); ++type)
        LoadBoosterData(static_cast<BoosterType>(type));
}

void BoosterTimer::SetAside(const std::string& key, const std::string& text, const std::string& why) {
    // Needs a store to be present; LoadBoosterData checks for one before it calls this.
    PreferenceStore* store = Store();
    const std::string backup = SaveManager::UnreadableKey(key);
    // The copy is written before the entry is deleted, so the text is under at least one key at
    // each step.
    store->SetString(backup, text);
    store->DeleteKey(key);
    Log::Write("booster entry \"" + key + "\": " + why + "; no booster restored, its text is kept under \"" +
               backup + "\"");
}

void BoosterTimer::LoadBoosterData(BoosterType type) {
    PreferenceStore* store = Store();
    const std::string key = TypeName(type);
    if (!store) return;
    const SaveManager::StoredRecord stored = SaveManager::ReadStoredRecord(*store, key);
    if (!stored.present) return;
    const std::string& text = stored.text;
    if (!stored.notARecord.empty()) return SetAside(key, text, stored.notARecord + ", not a booster record");

    auto record = std::make_unique<BoosterData>();
    const RecordReadResult read = ReadRecordJson(text, *record);
    // One reported problem is enough to refuse a record that otherwise parsed, and the first
    // becomes the logged reason.
    if (!read.ok || !read.problems.empty()) {
        std::string why = read.problems.empty() ? std::string("unreadable") : read.problems.front();
        return SetAside(key, text, why);
    }
    const std::optional<LocalDateTime> start = ParseDateTime(record->startTimeString);
    if (!start)
        return SetAside(key, text, "its start time \"" + record->startTimeString + "\" cannot be read");
    // A duration of 0 passes, but the entry is then deleted as finished, since an elapsed time of
    // 0 is not below 0.
    if (record->durationInSeconds < 0 || record->durationInSeconds > kLongestStoredSeconds)
        return SetAside(key, text, "a duration of " + std::to_string(record->durationInSeconds) + " s");
    // The entry's key says what it is, whatever its members claim.
    record->boosterType = type;
    record->startDate = *start;
    // Has to come before the activity check: a start ahead of the clock gives a negative elapsed
    // time, and the booster would run longer than its duration.
    CountFromNowIfInFuture(*record);

    if (IsBoosterActive(*record)) {
        activeBoosters.push_back(std::move(record));
        EventManager::BoostStarted(*activeBoosters.back());
    } else {
        DeleteBoosterSave(*record);
    }
}

void BoosterTimer::CountFromNowIfInFuture(BoosterData& data) {
    const LocalDateTime now = Now();
    if (data.startDate <= now) return;
    Log::Write(std::string("booster ") + TypeName(data.boosterType) + ": its start " + data.startTimeString +
               " lies ahead of the clock; counting it from now");
    // The time left is not saved, so nothing tells how much was used up, and the full duration
    // runs again.
    data.startDate = now;
    data.startTimeString = FormatDateTime(now);
    SaveBoosterData(data);
}

void BoosterTimer::KeepTimeLeftIfSetBack(BoosterData& data) {
    const LocalDateTime now = Now();
    if (data.startDate <= now) return;
    // The last check, at most a second ago, knew how long it had left: it starts again with that much.
    const TimeSpan length = TimeSpan::FromSeconds(data.durationInSeconds);
    const TimeSpan left = std::clamp(data.timeLeft, TimeSpan{}, length);
    // With a length of 500 s and 120 s left, the start lands 380 s before now, and IsBoosterActive
    // finds the same 120 s again. The clamp above keeps the start from falling ahead of now.
    data.startDate = now - (length - left);
    data.startTimeString = FormatDateTime(data.startDate);
    Log::Write(std::string("booster ") + TypeName(data.boosterType) +
               ": the clock was set back past its start; it keeps the " + FormatMinutesSeconds(left) +
               " it had left");
    SaveBoosterData(data);
}

bool BoosterTimer::IsBoosterActive(BoosterData& data) {
    const LocalDateTime now = Now();
    const TimeSpan elapsed = now - data.startDate;
    // This goes negative once the booster is over: 510 s into a 500 s booster it is -10 s. The
    // comparison below is strict, so at exactly 500 s the booster has ended.
    data.timeLeft = (data.startDate + TimeSpan::FromSeconds(data.durationInSeconds)) - now;
    data.IsActive = elapsed.TotalSeconds() < static_cast<double>(data.durationInSeconds);
    return data.IsActive;
}

void BoosterTimer::DeleteBoosterSave(const BoosterData& data) {
    if (PreferenceStore* store = Store()) store->DeleteKey(TypeName(data.boosterType));
}

// Hands ownership to the caller, so the record dies with the returned pointer. A record not held
// here gives null.
std::unique_ptr<BoosterData> BoosterTimer::TakeOut(const BoosterData& data) {
    const auto it = std::find_if(activeBoosters.begin(), activeBoosters.end(),
                                 [&](const auto& p) { return p.get() == &data; });
    if (it == activeBoosters.end()) return nullptr;
    std::unique_ptr<BoosterData> out = std::move(*it);
    activeBoosters.erase(it);
    return out;
}

void BoosterTimer::BoostEnd(BoosterData& data) {
    DeleteBoosterSave(data);
    // Alive until the listeners have let go of it.
    const std::unique_ptr<BoosterData> ended = TakeOut(data);
    // The reference still points at the record that the local pointer now owns, so its type can be
    // read here.
    EventManager::BoostEnd(data.boosterType);
}

Routine BoosterTimer::CheckBoosterStatus() {
    for (;;) {
        // A copy, since BoostEnd removes records; kept as a member so that its room is reused.
        checkList_.clear();
        for (const auto& p : activeBoosters) checkList_.push_back(p.get());
        for (BoosterData* record : checkList_) {
            // Must run before IsBoosterActive, which overwrites the timeLeft of the previous pass
            // that this step depends on.
            KeepTimeLeftIfSetBack(*record);
            if (!IsBoosterActive(*record)) BoostEnd(*record);
        }
        co_await WaitForSecondsRealtime{1.0f};
    }
}

// The pointers are borrowed: each is good only until its booster ends or is replaced.
std::vector<BoosterData*> BoosterTimer::ActiveBoosters() const {
    std::vector<BoosterData*> out;
    out.reserve(activeBoosters.size());
    for (const auto& p : activeBoosters) out.push_back(p.get());
    return out;
}

}  // namespace tk
