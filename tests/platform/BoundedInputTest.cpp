#include <gtest/gtest.h>

#include <fstream>

#include "ScratchDirectory.h"
#include "platform/BoundedInput.h"
#include "platform/Log.h"
#include "platform/PreferenceStoreFailureLog.h"

namespace tk {
namespace {

TEST(BoundedInput, AFileIsTakenUpToItsLimitAndRefusedPastIt) {
    testing_support::ScratchDirectory scratch;
    const auto file = scratch.Path() / "f";
    std::ofstream(file, std::ios::binary) << std::string(1000, 'a');
    // The limit is inclusive: 1000 bytes pass at 1000, while at 999 no text comes back at all, not
    // even a part.
    EXPECT_EQ(ReadFileAtMost(file, 1000).text, std::string(1000, 'a'));
    const BoundedRead tooBig = ReadFileAtMost(file, 999);
    EXPECT_FALSE(tooBig.text);
    EXPECT_NE(tooBig.problem.find("larger than 999 bytes"), std::string::npos) << tooBig.problem;
    EXPECT_FALSE(ReadFileAtMost(scratch.Path() / "missing", 10).text);
    // This device has no end and reports no useful size, so the reader has to stop by the bytes it
    // has read.
    EXPECT_FALSE(ReadFileAtMost("/dev/zero", 1 << 20).text);
}

TEST(BoundedInput, LongTextsAreQuotedByTheirStartNeverMidCharacter) {
    EXPECT_EQ(ShortQuote("short"), "short");
    EXPECT_EQ(ShortQuote(std::string(40, 'a')), std::string(40, 'a'));
    EXPECT_EQ(ShortQuote(std::string(41, 'a')), std::string(40, 'a') + "... (41 bytes)");
    // 39 ASCII bytes, then a two-byte character across the cut: it goes whole or not at all.
    const std::string text = std::string(39, 'a') + "\xc3\xa9" + std::string(10, 'b');
    // A cut at 40 bytes would split the two-byte character, so it falls back to 39. The length
    // shown is that of the whole text: 39 + 2 + 10 = 51.
    EXPECT_EQ(ShortQuote(text), std::string(39, 'a') + "... (51 bytes)");
}

TEST(BoundedInput, APathIsQuotedByItsEndFromAFoldersName) {
    EXPECT_EQ(QuotablePath("/tmp/save.json"), "/tmp/save.json");
    EXPECT_EQ(QuotablePath("/home/someone/.local/share/tollkeeper/tollkeeper.log"),
              "....local/share/tollkeeper/tollkeeper.log (52 bytes)");
    // No folder's name starts in the last 40 bytes: those bytes, from a character's start.
    EXPECT_EQ(QuotablePath("/" + std::string(50, 'p')), "..." + std::string(40, 'p') + " (51 bytes)");
    EXPECT_EQ(QuotablePath("/" + std::string(50, 'p') + "\xc3\xa9" + std::string(39, 'q')),
              "..." + std::string(39, 'q') + " (92 bytes)");
    EXPECT_EQ(QuotablePath("/data/\x1b[2J/" + std::string(30, 'x') + "\n"),
              "...\\x1b[2J/" + std::string(30, 'x') + "\\n (42 bytes)");
}

TEST(BoundedInput, ControlCharactersAreWrittenOutForAOneLineMessage) {
    EXPECT_EQ(OneLine("entry_1000"), "entry_1000");
    EXPECT_EQ(OneLine("caf\xc3\xa9 \\ done"), "caf\xc3\xa9 \\ done") << "other characters stay as they are";
    EXPECT_EQ(OneLine("a\nb\r\tc"), "a\\nb\\r\\tc");
    // The length is passed because the text contains a NUL, where a plain C string would end.
    EXPECT_EQ(OneLine(std::string("\x1b[2J\x7f\0", 6)), "\\x1b[2J\\x7f\\x00");
}

TEST(PreferenceStoreFailureLog, ARepeatedFailureIsWrittenOnceThenCounted) {
    LogCapture log;
    {
        PreferenceStoreFailureLog failures;
        for (int i = 0; i < 2400; ++i)
            failures.Failed("store: cannot commit a save", "the disk is full (0 KB free)");
        EXPECT_EQ(log.Lines().size(), 1u);
        failures.Failed("store: cannot read", "disk I/O error");  // a different failure closes the count
        // The first failure, the count of the 2,399 that followed it, and the new failure.
        ASSERT_EQ(log.Lines().size(), 3u);
        EXPECT_EQ(log.Lines()[1], "store: cannot commit a save: failed 2,399 more times");
        failures.Failed("store: cannot read", "disk I/O error");
        failures.Succeeded();
        EXPECT_EQ(log.Lines()[3], "store: cannot read: failed 1 more time");
        EXPECT_EQ(log.Lines()[4], "store: cannot read: works again");
        // Success ended the earlier streak, so this failure is written again and the next one is
        // counted. The closing brace destroys the failure log, which writes that count; the
        // capture is declared outside to still receive it.
        failures.Failed("store: cannot read", "disk I/O error");
        failures.Failed("store: cannot read", "disk I/O error");
    }
    // Counted up to the end of the run, and said then.
    EXPECT_EQ(log.Lines().back(), "store: cannot read: failed 1 more time");
    EXPECT_EQ(GroupedCount(1234567), "1,234,567");
    EXPECT_EQ(GroupedCount(999), "999");
}

// Other programs write and delete while the disk is full: the figure of what is left drifts, and the
// failure stays one failure. A different cause in parentheses is still a different failure.
TEST(PreferenceStoreFailureLog, AFullDiskIsOneFailureWhateverIsLeftFree) {
    LogCapture log;
    PreferenceStoreFailureLog failures;
    failures.Failed("store: cannot commit a save", "the disk is full (12 KB free)");
    failures.Failed("store: cannot commit a save", "the disk is full (8 KB free)");
    failures.Failed("store: cannot commit a save", "the disk is full (0 bytes free)");
    EXPECT_EQ(failures.LinesWritten(), 1);
    failures.Failed("store: cannot commit a save", "disk I/O error (code 10)");
    failures.Failed("store: cannot commit a save", "disk I/O error (code 11)");
    EXPECT_EQ(failures.LinesWritten(), 4) << ::testing::PrintToString(log.Lines());
}

}  // namespace
}  // namespace tk
