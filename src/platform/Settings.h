#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tk {

// The settings of a build: service set-up values and the switches. analyticsSecretKey is a
// secret: nothing may log it or print it.
struct Settings {
    std::string advertisingGameId = "1234567";  // always 7 digits
    std::string analyticsGameKey;
    std::string analyticsSecretKey;
    std::string appEventsAppId;
    bool isNoAdsActive = false;
    bool isAlwaysX2 = false;
    // false: the machine silences the game, whatever the player's switch in the settings panel says.
    bool isSoundOn = true;
};

// Reads settings.json from the data directory: a JSON object with any of the members above.
// No file: the defaults, silently. A file that cannot be read, or a member of the wrong kind
// (or an advertising id that is not 7 digits), adds a line to `diagnostics` and keeps the default
// of what it could not use. Diagnostics never quote the secret key.
Settings LoadSettings(const std::filesystem::path& dataDir, std::vector<std::string>& diagnostics);

// $XDG_DATA_HOME/tollkeeper when XDG_DATA_HOME is an absolute path, else $HOME/.local/share/tollkeeper.
std::filesystem::path DefaultDataDirectory();

}  // namespace tk
