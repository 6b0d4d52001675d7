/*
 * Finds the data directory and reads the settings file in it. Loading starts from a full set of
 * defaults and overwrites a member only when the file holds a usable value, so a partial file
 * still gives a complete Settings. Problems with the file as a whole end the load early with the
 * defaults; problems with one member add a diagnostic and the rest is still read. A last pass over
 * the parsed object reports names that no read asked for.
 */
#include "platform/Settings.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/BoundedInput.h"
#include "platform/JsonNesting.h"

namespace tk {

namespace {

constexpr const char* kFileName = "settings.json";

bool IsSevenDigits(const std::string& text) {
    return text.size() == 7 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Copies members of one parsed object into fields. It keeps references to the object and the
// diagnostics list, so both must outlive it.
class SettingsReader {
  public:
    SettingsReader(const nlohmann::json& object, std::string fileName, std::vector<std::string>& diagnostics)
        : object_(object), fileName_(std::move(fileName)), diagnostics_(diagnostics) {}

    // A missing name leaves `field` alone without a word; a wrong kind leaves it alone and adds a
    // diagnostic. The caller must therefore fill in the default first.
    void Text(const char* name, std::string& field) {
        const auto it = object_.find(name);
        if (it == object_.end()) return;
        if (!it->is_string()) return Complain(name, "a text");
        field = it->get<std::string>();
    }

    // Takes JSON booleans only: 1 or "true" draws a complaint.
    void Switch(const char* name, bool& field) {
        const auto it = object_.find(name);
        if (it == object_.end()) return;
        if (!it->is_boolean()) return Complain(name, "true or false");
        field = it->get<bool>();
    }

    void Complain(const char* name, const char* expected) {
        // The value itself is not quoted: it might be the secret key.
        diagnostics_.push_back(
            fmt::format("{}: \"{}\" should be {}; using the default", fileName_, name, expected));
    }

  private:
    const nlohmann::json& object_;
    std::string fileName_;
    std::vector<std::string>& diagnostics_;
};

}  // namespace

Settings LoadSettings(const std::filesystem::path& dataDir, std::vector<std::string>& diagnostics) {
    Settings settings;
    const std::filesystem::path file = dataDir / kFileName;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return settings;

    const std::string shown = QuotablePath(file.string());
    // Each use comes before the first field is filled, so the copy returned still holds nothing
    // but defaults.
    const auto giveUp = [&](std::string_view why) {
        diagnostics.push_back(fmt::format("{}: {}; using the default settings", shown, why));
        return settings;
    };
    BoundedRead read = ReadFileAtMost(file, kMaxSettingsBytes);
    if (!read.text) return giveUp(read.problem);
    const std::string text = std::move(*read.text);

    if (JsonNestingDepth(text) > kMaxJsonNesting) return giveUp("is nested too deeply");
    nlohmann::json parsed;
    try {
        parsed = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // Only the position: the reader's own message quotes the text it choked on, secret key included.
        return giveUp(fmt::format("is not valid JSON (at byte {})", e.byte));
    } catch (const nlohmann::json::out_of_range&) {
        return giveUp("holds a number too large to read");
    } catch (const nlohmann::json::exception&) {
        return giveUp("is not valid JSON");
    }
    if (!parsed.is_object()) return giveUp("is not a JSON object");

    SettingsReader reader(parsed, shown, diagnostics);
    // Starts as the default so that a missing or non-text member passes the check below and draws
    // no second complaint. A text such as "12345" replaces it, fails the check and is reported,
    // while `settings` keeps its default.
    std::string gameId = settings.advertisingGameId;
    reader.Text("advertisingGameId", gameId);
    if (IsSevenDigits(gameId)) {
        settings.advertisingGameId = gameId;
    } else {
        diagnostics.push_back(
            fmt::format("{}: \"advertisingGameId\" should be 7 digits, not \"{}\"; using the default", shown,
                        Quotable(gameId)));
    }
    reader.Text("analyticsGameKey", settings.analyticsGameKey);
    reader.Text("analyticsSecretKey", settings.analyticsSecretKey);
    reader.Text("appEventsAppId", settings.appEventsAppId);
    reader.Switch("isNoAdsActive", settings.isNoAdsActive);
    reader.Switch("isAlwaysX2", settings.isAlwaysX2);
    reader.Switch("isSoundOn", settings.isSoundOn);

    // Must list the names read above: one left out would take effect and still be reported as
    // unknown.
    constexpr const char* kKnown[] = {"advertisingGameId", "analyticsGameKey", "analyticsSecretKey",
                                      "appEventsAppId",    "isNoAdsActive",    "isAlwaysX2",
                                      "isSoundOn"};
    for (const auto& [key, value] : parsed.items()) {
        if (std::find(std::begin(kKnown), std::end(kKnown), key) == std::end(kKnown)) {
            // Most likely a misspelt name, which would otherwise be silently without effect.
            diagnostics.push_back(fmt::format("{}: unknown setting \"{}\" ignored", shown, Quotable(key)));
        }
    }
    return settings;
}

std::filesystem::path DefaultDataDirectory() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "tollkeeper";
    std::filesystem::path home;
    // An empty HOME counts as unset, and the user database is asked instead.
    if (const char* env = std::getenv("HOME"); env && *env) {
        home = env;
    } else if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) {
        // The entry lives in storage that a later `getpwuid` may overwrite; the assignment copies
        // the path out.
        home = entry->pw_dir;
    } else {
        // Nowhere better to go: the saves stay beside wherever the game was started.
        home = ".";
    }
    return home / ".local" / "share" / "tollkeeper";
}

}  // namespace tk
