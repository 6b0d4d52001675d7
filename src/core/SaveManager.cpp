#include "core/SaveManager.h"

#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/RecordJson.h"

namespace tk {

namespace {

// Reads the entry under `key` into `record`. When the text is not a usable record, or some member
// of it is not, the record keeps its defaults there, every problem is logged with the key, and
// the text itself is copied to a backup entry before a later save can overwrite it.
//
// `check` may find more problems in what was read (a value out of range), put those fields back to
// their defaults and add a line for each.
template <class R>
void LoadRecord(PreferenceStore& store, const std::string& key, R& record,
                void (*check)(R& record, const R& defaults, RecordReadResult& result) = nullptr) {
    const R defaults = record;
    const SaveManager::StoredRecord stored = SaveManager::ReadStoredRecord(store, key);
    const std::string backup = SaveManager::UnreadableKey(key);
    if (!stored.notARecord.empty()) {
        store.SetString(backup, stored.text);
        Log::Write("save entry \"" + key + "\": " + stored.notARecord +
                   ", not a record; loaded with defaults; its value is kept under \"" + backup + "\"");
        return;
    }
    RecordReadResult result = ReadRecordJson(stored.text, record);
    if (check && result.ok) check(record, defaults, result);
    if (result.ok && result.problems.empty()) return;
    for (const std::string& problem : result.problems) Log::Write("save entry \"" + key + "\": " + problem);
    store.SetString(backup, stored.text);
    Log::Write("save entry \"" + key +
               "\": " + (result.ok ? "the readable members were kept" : "loaded with defaults") +
               "; its text is kept under \"" + backup + "\"");
}

void CheckPlayerSettings(PlayerSettings& settings, const PlayerSettings& defaults, RecordReadResult& result) {
    if (settings.volume < 0 || settings.volume > PlayerSettings::kMaxVolume) {
        result.problems.push_back("\"volume\" is " + std::to_string(settings.volume) + ", not 0 to " +
                                  std::to_string(PlayerSettings::kMaxVolume) + "; using the default");
        settings.volume = defaults.volume;
    }
    const auto notation = static_cast<int32_t>(settings.notation);
    if (notation < 0 || notation >= kMoneyNotationCount) {
        result.problems.push_back("\"notation\" is " + std::to_string(notation) +
                                  ", which is no notation; using the default");
        settings.notation = defaults.notation;
    }
}

}  // namespace

SaveManager::StoredRecord SaveManager::ReadStoredRecord(const PreferenceStore& store,
                                                        const std::string& key) {
    StoredRecord stored;
    stored.text = store.GetString(key);
    stored.present = !stored.text.empty();
    if (stored.present) return stored;
    // An entry of another kind (an integer imported by hand, or a kind this game never writes) holds
    // no record either; it is kept like a bad text rather than dropped without a word.
    const std::optional<PreferenceEntry> entry = store.Find(key);
    if (!entry) return stored;
    stored.present = true;
    if (const auto* number = std::get_if<int64_t>(&entry->value)) {
        stored.text = std::to_string(*number);
        stored.notARecord = "holds an integer";
    } else if (const auto* other = std::get_if<std::string>(&entry->value); other && !other->empty()) {
        stored.text = *other;
        stored.notARecord = "is not stored as a text";
    }
    return stored;
}

void SaveManager::SaveScenes(PreferenceStore& store, SceneData& scene, int sceneIndex) {
    store.SetString(SceneKey(sceneIndex), ToRecordJson(scene));
}

SceneData SaveManager::LoadScene(PreferenceStore& store, int sceneIndex) {
    SceneData scene;
    LoadRecord(store, SceneKey(sceneIndex), scene);
    return scene;
}

void SaveManager::SavePlayerData(PreferenceStore& store, PlayerData& data) {
    store.SetString(kPlayerDataKey, ToRecordJson(data));
}

PlayerData SaveManager::LoadPlayerData(PreferenceStore& store) {
    PlayerData data;
    LoadRecord(store, kPlayerDataKey, data);
    return data;
}

void SaveManager::SavePlayerSettings(PreferenceStore& store, PlayerSettings& settings) {
    store.SetString(kPlayerSettingsKey, ToRecordJson(settings));
}

PlayerSettings SaveManager::LoadPlayerSettings(PreferenceStore& store, const PlayerSettings& defaults) {
    PlayerSettings settings = defaults;
    LoadRecord(store, kPlayerSettingsKey, settings, &CheckPlayerSettings);
    return settings;
}

}  // namespace tk
