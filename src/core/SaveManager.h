#pragma once

#include <string>

#include "core/PlayerData.h"
#include "core/PlayerSettings.h"
#include "core/SceneData.h"

namespace tk {

class PreferenceStore;

// Keeps the two kinds of record as JSON entries of the preference store.
class SaveManager {
  public:
    static std::string SceneKey(int sceneIndex) { return "scene_" + std::to_string(sceneIndex); }
    static constexpr const char* kPlayerDataKey = "playerData";
    static constexpr const char* kPlayerSettingsKey = "playerSettings";
    // Where an entry that could not be read in full is kept, so that saving over it loses nothing.
    static std::string UnreadableKey(const std::string& key) { return key + ".unreadable"; }

    // The entry under `key` as the text of a record, as it was stored. An entry that holds no record
    // text (an integer, a row of a kind the game never writes) comes with why in `notARecord` and its
    // value written out as text, so that it can be kept aside whole.
    struct StoredRecord {
        bool present = false;
        std::string text;
        std::string notARecord;
    };
    static StoredRecord ReadStoredRecord(const PreferenceStore& store, const std::string& key);

    static void SaveScenes(PreferenceStore& store, SceneData& scene, int sceneIndex);
    static SceneData LoadScene(PreferenceStore& store, int sceneIndex);
    static void SavePlayerData(PreferenceStore& store, PlayerData& data);
    static PlayerData LoadPlayerData(PreferenceStore& store);
    static void SavePlayerSettings(PreferenceStore& store, PlayerSettings& settings);
    // The stored settings over `defaults`; a member out of range keeps its default, like a member of
    // the wrong kind, and the text is kept aside.
    static PlayerSettings LoadPlayerSettings(PreferenceStore& store, const PlayerSettings& defaults);
};

}  // namespace tk
