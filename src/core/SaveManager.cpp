#include "core/SaveManager.h"

#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/RecordJson.h"

namespace tk {

namespace {

// Reads the entry under `key` into `record`. When the text is not a usable record, or some member
// of it is not, the record keeps its defaults there, every problem is logged with the key, and
// the text itself is copied to a backup entry before a later save can overwrite it.
template <class R>
void LoadRecord(PreferenceStore& store, const std::string& key, R& record) {
    const std::string text = store.GetString(key);
    const RecordReadResult result = ReadRecordJson(text, record);
    if (result.ok && result.problems.empty()) return;
    for (const std::string& problem : result.problems) Log::Write("save entry \"" + key + "\": " + problem);
    const std::string backup = SaveManager::UnreadableKey(key);
    store.SetString(backup, text);
    Log::Write("save entry \"" + key + "\": " + (result.ok ? "the readable members were kept" : "loaded with defaults") +
               "; its text is kept under \"" + backup + "\"");
}

}  // namespace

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

}  // namespace tk
