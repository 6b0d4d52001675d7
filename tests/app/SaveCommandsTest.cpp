/*
 * Checks importing, exporting and resetting a saved game on two levels. The first group calls the
 * functions directly on an in-memory store seeded with two entries, and captures standard output
 * in a string stream. The second runs the program itself on a data folder, each command in a new
 * process, so what one writes the next must read from disk. Together they fix the order import,
 * export, reset, and require that a refused import leaves the store as it was.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ProgramRun.h"
#include "app/SaveCommands.h"
#include "platform/MemoryPreferenceStore.h"

namespace tk {
namespace {

using app_testing::ReadFile;
using app_testing::RunTollkeeper;
using app_testing::TempFolder;
using app_testing::WriteFile;

class SaveCommandsTest : public ::testing::Test {
  protected:
    TempFolder scratch;
    MemoryPreferenceStore store;
    std::ostringstream standardOutput;

    // One text entry and one integer entry, so both kinds are in the store before each test. The
    // missing-file test counts on there being exactly two.
    void SetUp() override {
        store.SetString("playerData", R"({"level":3,"currentXP":12.5,"requiredXP":40})");
        store.SetInt("TutorialFinished", 1);
    }

    // The path is the same on each call, so a second call in one test replaces the first file.
    std::string SaveFile(const std::string& text) {
        const std::string file = scratch / "save.json";
        WriteFile(file, text);
        return file;
    }
};

// Neither seeded entry may survive, so an import replaces and does not merge. The JSON inside
// scene_0 stays text, the number becomes an integer entry, and the entries come back sorted by key
// although the file lists them the other way round.
TEST_F(SaveCommandsTest, ImportReplacesTheWholeStore) {
    std::string error;
    ASSERT_TRUE(ImportSave(store, SaveFile(R"({"scene_0": "{\"money\":5}", "mapSeen1": 1})"), error))
        << error;
    EXPECT_EQ(store.Entries(),
              (std::vector<PreferenceEntry>{{"mapSeen1", int64_t{1}}, {"scene_0", "{\"money\":5}"}}));
}

class SaveImportRefusalTest : public SaveCommandsTest, public ::testing::WithParamInterface<std::string> {};

// Compares a full copy of the entries from before and after, so even a partial import would show.
// The message must name the file and say that nothing changed.
TEST_P(SaveImportRefusalTest, LeavesTheStoreAsItWas) {
    const std::vector<PreferenceEntry> before = store.Entries();
    const std::string file = SaveFile(GetParam());
    std::string error;
    EXPECT_FALSE(ImportSave(store, file, error));
    EXPECT_NE(error.find(file), std::string::npos) << error;
    EXPECT_NE(error.find("not changed"), std::string::npos) << error;
    EXPECT_EQ(store.Entries(), before);
}

// Besides valid JSON that is no object, these include empty text, plain words, and objects whose
// values are neither text nor whole numbers. The last one breaks off after a good entry, which
// must not be kept.
INSTANTIATE_TEST_SUITE_P(NotAnObject, SaveImportRefusalTest,
                         ::testing::Values("[1, 2]", "\"scene_0\"", "42", "null", "", "not json at all",
                                           R"({"scene_0": 1.5})", R"({"scene_0": {"money": 1}})",
                                           R"({"scene_0": "ok",)"));

TEST_F(SaveCommandsTest, ImportOfAMissingFileIsRefused) {
    std::string error;
    EXPECT_FALSE(ImportSave(store, scratch.Path() / "gone.json", error));
    EXPECT_NE(error.find("gone.json"), std::string::npos) << error;
    EXPECT_EQ(store.Entries().size(), 2u);
}

// The output holds the imported entries and not the seeded ones, so the import ran first. Keys
// come out sorted, a before b, with two-space indentation and a final newline.
TEST_F(SaveCommandsTest, ImportComesBeforeExport) {
    ProgramOptions options;
    options.importSaveFile = SaveFile(R"({"b": "text", "a": 7})");
    options.exportSaveTarget = "-";
    const SaveCommandResult result = RunSaveCommands(store, options, standardOutput);
    EXPECT_EQ(result.exitStatus, 0) << result.error;
    EXPECT_EQ(standardOutput.str(), "{\n  \"a\": 7,\n  \"b\": \"text\"\n}\n");
}

// The store ends empty while the backup has both seeded entries, which is possible only if the
// export ran before the reset. With a file as target, nothing goes to standard output.
TEST_F(SaveCommandsTest, ExportComesBeforeResetSoTheWipedGameIsKept) {
    ProgramOptions options;
    options.exportSaveTarget = scratch / "backup.json";
    options.reset = true;
    const SaveCommandResult result = RunSaveCommands(store, options, standardOutput);
    EXPECT_EQ(result.exitStatus, 0) << result.error;
    EXPECT_TRUE(store.Entries().empty());
    const auto backup = nlohmann::json::parse(ReadFile(scratch.Path() / "backup.json"));
    EXPECT_EQ(backup["TutorialFinished"], 1);
    EXPECT_EQ(backup["playerData"], R"({"level":3,"currentXP":12.5,"requiredXP":40})");
    EXPECT_TRUE(standardOutput.str().empty());
}

// Had the export still run, the seeded entries would be in the output.
TEST_F(SaveCommandsTest, ARefusedImportStopsBeforeTheExport) {
    ProgramOptions options;
    options.importSaveFile = SaveFile("[]");
    options.exportSaveTarget = "-";
    const SaveCommandResult result = RunSaveCommands(store, options, standardOutput);
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_TRUE(standardOutput.str().empty());
}

// The folder is not created for the caller. Status 1 marks a failed write, as against 2 for input
// that was refused.
TEST_F(SaveCommandsTest, AnExportThatCannotBeWrittenFailsWithStatusOne) {
    ProgramOptions options;
    options.exportSaveTarget = scratch / "missing-folder/save.json";
    const SaveCommandResult result = RunSaveCommands(store, options, standardOutput);
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_NE(result.error.find("save.json"), std::string::npos) << result.error;
}

// The saved game as the program itself reads and writes it: a SQLite file in the data folder.
using SaveCommandsProgramTest = app_testing::DataDirProgramTest;

// The values sit at awkward edges: quotes within a key, text beyond ASCII, a zero, and the lowest
// 32-bit integer. Numbers such as 0.1 and 1e+21 are inside strings and must come back unaltered.
// The comparison is between parsed objects, so layout and key order do not count.
TEST_F(SaveCommandsProgramTest, ImportThenExportGivesBackTheSameObject) {
    const std::string save = R"({
  "TutorialFinished": 1,
  "mapSeen1": 0,
  "playerData": "{\"level\":16,\"currentXP\":0.1,\"requiredXP\":1234.5}",
  "scene_0": "{\"money\":1e+21,\"isUnlocked\":true,\"lastOnline\":\"05/01/2026 12:00:00\"}",
  "weird \"key\"": "ünïcode ✓",
  "negative": -2147483648
})";
    WriteFile(scratch / "save.json", save);
    const auto imported = Tollkeeper({"--import-save", scratch / "save.json"});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_TRUE(imported.out.empty());

    const auto exported = Tollkeeper({"--export-save", "-"});
    ASSERT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(nlohmann::json::parse(exported.out), nlohmann::json::parse(save));
    EXPECT_TRUE(exported.err.empty()) << exported.err;
}

TEST_F(SaveCommandsProgramTest, ImportOfANonObjectIsRefusedAndTheStoreKept) {
    WriteFile(scratch / "save.json", R"({"playerData": "{\"level\":4}"})");
    ASSERT_EQ(Tollkeeper({"--import-save", scratch / "save.json"}).status, 0);
    // Taken as exported text, so the later comparison also catches a change in format.
    const std::string before = Tollkeeper({"--export-save", "-"}).out;

    WriteFile(scratch / "list.json", R"(["playerData", "{\"level\":99}"])");
    // Both commands go in one run: the empty output below shows that the refusal also stopped the
    // export.
    const auto refused = Tollkeeper({"--import-save", scratch / "list.json", "--export-save", "-"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("not a JSON object"), std::string::npos) << refused.err;
    EXPECT_TRUE(refused.out.empty());

    EXPECT_EQ(Tollkeeper({"--export-save", "-"}).out, before);
}

// An entry is imported first, so the empty object at the end proves a wipe and not a store that
// was empty all along.
TEST_F(SaveCommandsProgramTest, ResetWipesTheStore) {
    WriteFile(scratch / "save.json", R"({"playerData": "{\"level\":4}"})");
    ASSERT_EQ(Tollkeeper({"--import-save", scratch / "save.json"}).status, 0);
    ASSERT_EQ(Tollkeeper({"--reset"}).status, 0);
    EXPECT_EQ(Tollkeeper({"--export-save", "-"}).out, "{}\n");
}

// The number 1e400 is valid JSON syntax but lies beyond the largest double, about 1.8e308.
// Settings and imports treat it differently: bad settings are passed over with a message, a bad
// import is refused.
TEST_F(SaveCommandsProgramTest, ANumberTooLargeForADoubleIsBadInputLikeAnyOther) {
    WriteFile(scratch / "save.json", R"({"playerData": "{\"level\":4}"})");
    ASSERT_EQ(Tollkeeper({"--import-save", scratch / "save.json"}).status, 0);
    const std::string before = Tollkeeper({"--export-save", "-"}).out;

    // In the settings: one line, the default settings, and the command still runs.
    WriteFile(std::filesystem::path(dataDir) / "settings.json", R"({"x": 1e400})");
    const auto exported = Tollkeeper({"--export-save", "-"});
    EXPECT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(exported.out, before);
    EXPECT_NE(exported.err.find("settings.json: holds a number too large to read"), std::string::npos)
        << exported.err;
    // Left in place, this file would put its own message about a number too large to read into the
    // next run's errors, and the check on the import would pass without the import having said
    // anything.
    std::filesystem::remove(std::filesystem::path(dataDir) / "settings.json");

    // In an import: a refusal, and the store as it was.
    WriteFile(scratch / "huge.json", R"({"playerData": "{}", "x": 1e400})");
    const auto refused = Tollkeeper({"--import-save", scratch / "huge.json"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("a number too large to read"), std::string::npos) << refused.err;
    // The reason must be given as ordinary bad input, not as an unexpected error.
    EXPECT_EQ(refused.err.find("unexpected"), std::string::npos) << refused.err;
    EXPECT_EQ(Tollkeeper({"--export-save", "-"}).out, before);
}

}  // namespace
}  // namespace tk
