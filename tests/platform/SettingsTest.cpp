/*
 * Exercises LoadSettings and DefaultDataDirectory. The settings tests write a settings.json into a
 * scratch folder, load it, and check both the resulting values and the diagnostics gathered in the
 * fixture. A bad member costs only itself, while a file that cannot be parsed costs every value;
 * either way one line is reported, and it must not reveal the secret key. The directory tests
 * change environment variables through a guard that restores them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>

#include "ScratchDirectory.h"
#include "platform/Settings.h"

namespace tk {
namespace {

// The JSON literals below repeat this text by hand, and ExpectSecretNeverShown searches for its
// first six characters, so all of them must change together.
constexpr const char* kSecret = "s3cr3t-KEY-9f8e7d";

class SettingsTest : public ::testing::Test {
  protected:
    testing_support::ScratchDirectory scratch;
    std::vector<std::string> diagnostics;

    // Replaces any earlier settings.json. The temporary stream closes at the end of its statement,
    // so the text is on disk before LoadSettings reads it. Diagnostics are not cleared here; a
    // test that loads repeatedly must do that itself.
    Settings Load(const std::string& json) {
        std::ofstream(scratch.Path() / "settings.json", std::ios::binary) << json;
        return LoadSettings(scratch.Path(), diagnostics);
    }

    void ExpectDefaults(const Settings& s) {
        const Settings defaults;
        EXPECT_EQ(s.advertisingGameId, defaults.advertisingGameId);
        EXPECT_EQ(s.analyticsGameKey, defaults.analyticsGameKey);
        EXPECT_EQ(s.analyticsSecretKey, defaults.analyticsSecretKey);
        EXPECT_EQ(s.appEventsAppId, defaults.appEventsAppId);
        EXPECT_EQ(s.isNoAdsActive, defaults.isNoAdsActive);
        EXPECT_EQ(s.isAlwaysX2, defaults.isAlwaysX2);
        EXPECT_EQ(s.isSoundOn, defaults.isSoundOn);
    }

    // Looks for the start of the secret rather than the whole, so a message quoting a shortened
    // value fails too.
    void ExpectSecretNeverShown() {
        for (const auto& line : diagnostics) EXPECT_EQ(line.find("s3cr3t"), std::string::npos) << line;
    }
};

TEST_F(SettingsTest, NoFileMeansDefaultsWithoutAWord) {
    const Settings s = LoadSettings(scratch.Path() / "not created", diagnostics);
    ExpectDefaults(s);
    // Literal values pin the defaults themselves; ExpectDefaults compares with a
    // default-constructed Settings and would follow any change to them.
    EXPECT_EQ(s.advertisingGameId, "1234567");
    EXPECT_FALSE(s.isNoAdsActive);
    EXPECT_FALSE(s.isAlwaysX2);
    EXPECT_TRUE(s.isSoundOn);
    EXPECT_TRUE(diagnostics.empty());
}

TEST_F(SettingsTest, ReadsEveryMember) {
    const Settings s = Load(R"({"advertisingGameId":"7654321","analyticsGameKey":"game-key",
        "analyticsSecretKey":"s3cr3t-KEY-9f8e7d","appEventsAppId":"app-1","isNoAdsActive":true,"isAlwaysX2":true,
        "isSoundOn":false})");
    // The streamed text is evaluated only on failure, so an empty vector is not indexed.
    EXPECT_TRUE(diagnostics.empty()) << diagnostics[0];
    EXPECT_EQ(s.advertisingGameId, "7654321");
    EXPECT_EQ(s.analyticsGameKey, "game-key");
    EXPECT_EQ(s.analyticsSecretKey, kSecret);
    EXPECT_EQ(s.appEventsAppId, "app-1");
    EXPECT_TRUE(s.isNoAdsActive);
    EXPECT_TRUE(s.isAlwaysX2);
    EXPECT_FALSE(s.isSoundOn);
}

TEST_F(SettingsTest, AMemberItCannotUseFallsBackAloneAndIsReported) {
    const struct {
        std::string member;
        std::string mentioned;
    } cases[] = {
        {R"("advertisingGameId":"123456")", "advertisingGameId"},
        {R"("advertisingGameId":"12345678")", "advertisingGameId"},
        {R"("advertisingGameId":"12a4567")", "advertisingGameId"},
        {R"("advertisingGameId":" 1234567")", "advertisingGameId"},
        {R"("advertisingGameId":7654321)", "advertisingGameId"},
        {R"("analyticsGameKey":5)", "analyticsGameKey"},
        {R"("analyticsSecretKey":["s3cr3t-KEY-9f8e7d"])", "analyticsSecretKey"},
        {R"("appEventsAppId":null)", "appEventsAppId"},
        {R"("isNoAdsActive":"true")", "isNoAdsActive"},
        {R"("isAlwaysX2":1)", "isAlwaysX2"},
        {R"("isSoundOn":"off")", "isSoundOn"},
        {R"("isNoAdActive":true)", "isNoAdActive"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        diagnostics.clear();
        // A good member beside the bad one, to show that only the bad one falls back.
        const bool fillerIsAppId = c.mentioned != "appEventsAppId";
        // The good member must differ from the one under test, or the object would hold the same
        // key twice. For the null case the text is
        // {"appEventsAppId":null,"analyticsGameKey":"kept"}.
        const Settings s =
            Load("{" + c.member +
                 (fillerIsAppId ? R"(,"appEventsAppId":"kept"})" : R"(,"analyticsGameKey":"kept"})"));
        // ASSERT, since the next line indexes the first entry.
        ASSERT_EQ(diagnostics.size(), 1u);
        // The name is sought with its quotes. The misspelt "isNoAdActive" shows that an unknown
        // member is reported as well.
        EXPECT_NE(diagnostics[0].find('"' + c.mentioned + '"'), std::string::npos) << diagnostics[0];
        EXPECT_EQ(fillerIsAppId ? s.appEventsAppId : s.analyticsGameKey, "kept");
        EXPECT_EQ(s.advertisingGameId, "1234567");
        EXPECT_FALSE(s.isNoAdsActive);
        EXPECT_FALSE(s.isAlwaysX2);
        EXPECT_TRUE(s.isSoundOn);
        ExpectSecretNeverShown();
    }
}

TEST_F(SettingsTest, AFileItCannotReadGivesDefaultsAndOneLine) {
    // Several entries hold a usable member, such as "7654321" in the cut-off object, which must be
    // dropped with the rest. The numbers 1e400 and -1e999 exceed a double's range and spoil the
    // whole file, not just their member.
    const std::string unreadable[] = {
        "",
        "[]",
        "\"1234567\"",
        R"({"advertisingGameId":"7654321","analyticsSecretKey":"s3cr3t-KEY-9f8e7d)",
        R"({"analyticsSecretKey":"s3cr3t-KEY-9f8e7d" "isAlwaysX2":true})",
        std::string(5000, '[') + std::string(5000, ']'),
        R"({"x": 1e400})",
        R"({"analyticsSecretKey":"s3cr3t-KEY-9f8e7d","isAlwaysX2":true,"n":-1e999})",
    };
    for (const auto& text : unreadable) {
        // Shortened because one case is 10,000 brackets long.
        SCOPED_TRACE(text.substr(0, 40));
        diagnostics.clear();
        ExpectDefaults(Load(text));
        ASSERT_EQ(diagnostics.size(), 1u);
        EXPECT_NE(diagnostics[0].find("settings.json"), std::string::npos);
        ExpectSecretNeverShown();
    }
}

TEST_F(SettingsTest, AFolderNamedLikeTheFileIsReported) {
    std::filesystem::create_directories(scratch.Path() / "settings.json");
    ExpectDefaults(LoadSettings(scratch.Path(), diagnostics));
    EXPECT_EQ(diagnostics.size(), 1u);
}

// Sets environment variables for one test and puts the old values back afterwards.
class EnvironmentOverride {
  public:
    // A null value unsets the variable.
    void Set(const char* name, const char* value) {
        // Only the first Set of a name records the old value; a later one would otherwise save the
        // test's own value as the original.
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            // Copied into a string, because the pointer from getenv may not survive the setenv
            // below.
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~EnvironmentOverride() {
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }

  private:
    // nullopt means the variable was unset, which differs from being set to an empty string.
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST(DefaultDataDirectory, PrefersAnAbsoluteXdgDataHome) {
    // An unset, empty or relative XDG_DATA_HOME falls back to .local/share under HOME.
    const struct {
        const char* xdg;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/data/xdg", "/home/player", "/data/xdg/tollkeeper"},
        {nullptr, "/home/player", "/home/player/.local/share/tollkeeper"},
        {"", "/home/player", "/home/player/.local/share/tollkeeper"},
        {"relative/xdg", "/home/player", "/home/player/.local/share/tollkeeper"},
    };
    for (const auto& c : cases) {
        // Created anew for each row, so the real environment is back before the next one starts.
        EnvironmentOverride env;
        env.Set("XDG_DATA_HOME", c.xdg);
        env.Set("HOME", c.home);
        EXPECT_EQ(DefaultDataDirectory(), std::filesystem::path(c.expected)) << (c.xdg ? c.xdg : "(unset)");
    }
}

}  // namespace
}  // namespace tk
