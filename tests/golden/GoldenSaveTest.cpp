// Golden saves: whole games run through the built program, from a save and a script, whose final
// state and save must match the expected files byte for byte. scripts/golden.sh writes those
// files again after an intended change of behaviour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/ProgramRun.h"

namespace tk::app_testing {
namespace {

// Each folder under this one is a case, holding save.json, args, script and the two expected
// files. The path comes from the build as a macro.
const std::filesystem::path kGolden = TK_GOLDEN_DIR;

// Sorted because directory_iterator gives no fixed order, so the cases run and are listed alike on
// every machine. Plain files beside the case folders are skipped.
std::vector<std::string> Cases() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(kGolden))
        if (entry.is_directory()) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The first line that differs, to show where a run left the expected path.
std::string FirstDifference(const std::string& expected, const std::string& actual) {
    // getline drops the line break, so texts that differ just in a final newline end at "no line
    // differs" although the byte comparison failed.
    std::istringstream e(expected), a(actual);
    std::string le, la;
    for (int line = 1;; ++line) {
        const bool moreE = static_cast<bool>(std::getline(e, le));
        const bool moreA = static_cast<bool>(std::getline(a, la));
        if (!moreE && !moreA) return "no line differs";
        if (!moreE || !moreA || le != la)
            return "line " + std::to_string(line) + ": expected \"" + (moreE ? le : "<end>") + "\", got \"" +
                   (moreA ? la : "<end>") + "\"";
    }
}

class GoldenSave : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenSave, EndsInTheExpectedStateAndSave) {
    const std::filesystem::path dir = kGolden / GetParam();
    TempFolder scratch;
    const std::string data = scratch / "data";
    // The import is a run of its own; what it stores reaches the game through the shared data
    // folder. ASSERT stops here on failure, as the later runs need that data.
    ASSERT_EQ(
        RunTollkeeper(scratch, {"--data-dir", data, "--import-save", (dir / "save.json").string()}).status,
        0);

    std::vector<std::string> args = {"--headless", "--data-dir", data};
    std::istringstream extra(ReadFile(dir / "args"));
    // Split at white space with no quoting, so a single argument cannot contain a space.
    for (std::string word; extra >> word;) args.push_back(word);
    const std::string dump = scratch / "dump.json";
    args.insert(args.end(), {"--script", (dir / "script").string(), "--dump-state", dump});
    const ProgramRun run = RunTollkeeper(scratch, args);
    ASSERT_EQ(run.status, 0) << run.err;

    const std::string exported = scratch / "export.json";
    ASSERT_EQ(RunTollkeeper(scratch, {"--data-dir", data, "--export-save", exported}).status, 0);

    const std::string hint =
        " (after an intended change: scripts/golden.sh, then review git diff tests/golden)";
    const std::string expectedDump = ReadFile(dir / "expected-dump.json");
    const std::string actualDump = ReadFile(dump);
    // Compared inside EXPECT_TRUE so that a failure prints one differing line instead of two whole
    // files.
    EXPECT_TRUE(expectedDump == actualDump) << "dump, " << FirstDifference(expectedDump, actualDump) << hint;
    const std::string expectedExport = ReadFile(dir / "expected-export.json");
    const std::string actualExport = ReadFile(exported);
    EXPECT_TRUE(expectedExport == actualExport)
        << "export, " << FirstDifference(expectedExport, actualExport) << hint;
}

INSTANTIATE_TEST_SUITE_P(Cases, GoldenSave, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             // gtest takes only letters, digits and underscores here, so "day-2"
                             // becomes "day_2". Two folders must not end up with the same name.
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

}  // namespace
}  // namespace tk::app_testing
