/*
 * Follows an event from the local services to its destination. A service adds a named record to
 * EventLog, which stamps it with the clock's time, buffers it as a JSON line and passes batches to
 * a sink. The buffer empties on Flush, after enough game time given to Advance, or when it grows
 * too large. One fixture uses a memory sink to look at batches and failures; the other writes real
 * files to check appending, rotation and errors.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Clock.h"
#include "platform/EventLog.h"
#include "platform/LocalEventServices.h"
#include "platform/Log.h"
#include "platform/ScratchDirectory.h"

namespace tk {
namespace {

using nlohmann::json;

// Binary mode keeps line breaks as stored. A file that cannot be opened reads as empty text.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        EXPECT_NE(end, std::string::npos) << "the text ends in the middle of a line: " << text;
        // EXPECT does not stop the function, and npos + 1 wraps to 0, which would start the search
        // over without end.
        if (end == std::string::npos) break;
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

class EventLogTest : public ::testing::Test {
  protected:
    // The log reads this clock at each Add, so it is declared first and destroyed after the log.
    ManualClock clock{MakeLocalDateTime(2026, 5, 1, 12, 0, 0)};
    // A borrowed view: the log owns the sink, so this is valid just as long as log is.
    MemoryEventSink* sink = nullptr;
    std::unique_ptr<EventLog> log;

    void SetUp() override {
        auto owned = std::make_unique<MemoryEventSink>();
        // Taken before the move, which leaves owned empty.
        sink = owned.get();
        log = std::make_unique<EventLog>(clock, std::move(owned));
    }
};

TEST_F(EventLogTest, LinesCarryServiceAndLocalTimeFirstAndKeepTheirOrder) {
    log->Add("design", {{"id", "Player:Level:2"}});
    // Moved between the two adds and before the flush, so differing times show that a line is
    // stamped when it is added.
    clock.Advance(TimeSpan::FromSeconds(61));
    log->Add("app", {{"name", "fb_mobile_level_achieved"}, {"parameters", {{"fb_level", 2}}}});
    log->Flush();
    EXPECT_EQ(sink->text,
              "{\"service\":\"design\",\"time\":\"05/01/2026 12:00:00\",\"id\":\"Player:Level:2\"}\n"
              "{\"service\":\"app\",\"time\":\"05/01/2026 12:01:01\",\"name\":\"fb_mobile_level_achieved\","
              "\"parameters\":{\"fb_level\":2}}\n");
}

TEST_F(EventLogTest, LinesWaitForFiveSecondsOfGameTimeThenGoOutInOneBatch) {
    log->Add("design", {{"id", "a"}});
    // 299 frames make 4.983 seconds. The next frame reaches five, with 1e-9 added to cover
    // rounding in the sum. The late line "b" does not restart the wait and leaves with "a".
    for (int frame = 0; frame < 299; ++frame) log->Advance(1.0 / 60.0);
    log->Add("design", {{"id", "b"}});
    EXPECT_TRUE(sink->text.empty()) << "nothing before five seconds";
    log->Advance(1.0 / 60.0 + 1e-9);
    EXPECT_EQ(SplitLines(sink->text).size(), 2u);
    EXPECT_EQ(sink->batches, 1);
    // A quiet stretch hands on nothing: no empty writes.
    log->Advance(60);
    EXPECT_EQ(sink->batches, 1);
}

TEST_F(EventLogTest, ABurstIsHandedOnBeforeItGrowsWithoutBound) {
    const std::string id(1000, 'x');
    // Over 400,000 bytes with no Advance or Flush, so Add itself has to hand the buffer on.
    for (int i = 0; i < 400; ++i) log->Add("design", {{"id", id}});
    EXPECT_GE(sink->batches, 1);
    EXPECT_LT(log->bufferedBytes(), EventLog::kMaxBufferedBytes);
}

TEST_F(EventLogTest, AFailingSinkIsReportedOnceAndItsRecoveryOnce) {
    LogCapture capture;
    sink->fail = true;
    for (int i = 0; i < 3; ++i) {
        log->Add("design", {{"id", "lost"}});
        log->Flush();
    }
    // Three failed flushes, one report. The next report comes with the first success.
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_NE(capture.Lines()[0].find("the memory sink refuses"), std::string::npos) << capture.Lines()[0];
    EXPECT_EQ(log->bufferedBytes(), 0u) << "what could not be written is dropped, not hoarded";

    sink->fail = false;
    log->Add("design", {{"id", "kept"}});
    log->Flush();
    EXPECT_EQ(capture.Lines().size(), 2u);
    EXPECT_NE(sink->text.find("kept"), std::string::npos);
    EXPECT_EQ(sink->text.find("lost"), std::string::npos);
}

TEST_F(EventLogTest, TheLocalServicesWriteTypedParametersAndRefuseDesignEventsBeforeStarting) {
    LocalAnalyticsService analytics(*log);
    LocalAppEventService appEvents(*log);
    LogCapture capture;
    // Events before Initialize are dropped, not kept for later: the first line in the sink is the
    // third event.
    analytics.NewDesignEvent("Upgrade:Scene_0:Money:1");
    analytics.NewDesignEvent("Upgrade:Scene_0:Money:2");
    EXPECT_EQ(capture.Lines().size(), 1u) << "one line for the first refused event";
    analytics.Initialize();
    analytics.NewDesignEvent("Upgrade:Scene_0:Money:3");

    bool completed = false;
    EXPECT_FALSE(appEvents.IsInitialized());
    // The callback runs before Init returns and already sees the service as initialized.
    appEvents.Init([&] { completed = appEvents.IsInitialized(); });
    EXPECT_TRUE(completed);
    appEvents.ActivateApp();
    // The type held decides the JSON form: the integer 3 is written bare, the string "5" in
    // quotes.
    appEvents.LogAppEvent("upgrade",
                          {{"level", int64_t{3}}, {"map", int64_t{0}}, {"upgradeType", std::string("5")}});
    appEvents.LogAppEvent("rewarded_shown", {});
    log->Flush();

    const std::vector<std::string> lines = SplitLines(sink->text);
    // One design event, the activation and two app events.
    ASSERT_EQ(lines.size(), 4u) << sink->text;
    EXPECT_EQ(json::parse(lines[0])["id"], "Upgrade:Scene_0:Money:3");
    EXPECT_EQ(lines[1], "{\"service\":\"app\",\"time\":\"05/01/2026 12:00:00\",\"activate\":true}");
    EXPECT_NE(lines[2].find("\"parameters\":{\"level\":3,\"map\":0,\"upgradeType\":\"5\"}"),
              std::string::npos)
        << lines[2];
    EXPECT_NE(lines[3].find("\"name\":\"rewarded_shown\",\"parameters\":{}"), std::string::npos) << lines[3];
}

class EventFileSinkTest : public ::testing::Test {
  protected:
    testing_support::ScratchDirectory dir;
    std::filesystem::path file = dir.Path() / "events.jsonl";
    std::string error;

    // The length includes the line break: Line('a', 40) is 39 letters and a newline. It must be at
    // least 1, as 0 would wrap around.
    static std::string Line(char c, std::size_t length) { return std::string(length - 1, c) + "\n"; }
};

TEST_F(EventFileSinkTest, AppendsAndMakesARemovedFileAgain) {
    EventFileSink sink(file);
    ASSERT_TRUE(sink.Append("one\n", error)) << error;
    ASSERT_TRUE(sink.Append("two\n", error)) << error;
    EXPECT_EQ(ReadAll(file), "one\ntwo\n");
    // Removed while the sink is alive. On POSIX systems, a handle kept open would go on writing to
    // the deleted file.
    std::filesystem::remove(file);
    ASSERT_TRUE(sink.Append("three\n", error)) << error;
    EXPECT_EQ(ReadAll(file), "three\n");
}

TEST_F(EventFileSinkTest, PastItsLimitTheFileMovesToDotOneReplacingTheOlderOne) {
    EventFileSink sink(file, 100);
    // 40-byte lines: two fit, the third starts a new file; lines are never split.
    ASSERT_TRUE(sink.Append(Line('a', 40) + Line('b', 40) + Line('c', 40), error)) << error;
    EXPECT_EQ(ReadAll(sink.RotatedFile()), Line('a', 40) + Line('b', 40));
    EXPECT_EQ(ReadAll(file), Line('c', 40));
    // The file already holds 40 bytes; d brings it to 80, and e would make 120, so the file moves
    // aside before e is written.
    ASSERT_TRUE(sink.Append(Line('d', 40) + Line('e', 40), error)) << error;
    EXPECT_EQ(ReadAll(sink.RotatedFile()), Line('c', 40) + Line('d', 40)) << "the older .1 is replaced";
    EXPECT_EQ(ReadAll(file), Line('e', 40));
    // A single line longer than the limit still goes out whole, in a file of its own.
    ASSERT_TRUE(sink.Append(Line('f', 150), error)) << error;
    EXPECT_EQ(ReadAll(file), Line('f', 150));
}

TEST_F(EventFileSinkTest, AFileLeftInTheMiddleOfALineGetsALineBreakFirst) {
    // What a write cut short leaves behind. Without the added break the next event would be joined
    // to this fragment, and both would be unreadable.
    std::ofstream(file, std::ios::binary) << "{\"service\":\"des";
    EventFileSink sink(file);
    ASSERT_TRUE(sink.Append("{}\n", error)) << error;
    EXPECT_EQ(ReadAll(file), "{\"service\":\"des\n{}\n");
}

TEST_F(EventFileSinkTest, ADirectoryInItsPlaceOrAFullDiskIsAnErrorThatNamesTheFile) {
    std::filesystem::create_directory(file);
    // Construction succeeds even on a directory; the error comes from Append.
    EventFileSink sink(file);
    EXPECT_FALSE(sink.Append("x\n", error));
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;

    // A Linux device whose writes fail as on a full disk. With buffered output that may show only
    // at the flush, so Append has to check that far. Systems without it skip this part.
    if (std::filesystem::exists("/dev/full")) {
        EventFileSink full("/dev/full");
        error.clear();
        EXPECT_FALSE(full.Append("x\n", error));
        EXPECT_NE(error.find("No space left"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace tk
