#include <gtest/gtest.h>

#include <memory>

#include "platform/Log.h"

namespace tk {
namespace {

TEST(Log, WritesLinesToStandardErrorWhenNothingCaptures) {
    ::testing::internal::CaptureStderr();
    Log::Write("LO: 05/01/2026 12:00:00");
    Log::Write("OnClickLevelUp");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "LO: 05/01/2026 12:00:00\nOnClickLevelUp\n");
}

TEST(Log, TheInnermostCaptureTakesTheLinesAndNothingLeaks) {
    ::testing::internal::CaptureStderr();
    LogCapture outer;
    Log::Write("one");
    {
        LogCapture inner;
        Log::Write("two");
        EXPECT_EQ(inner.Lines(), std::vector<std::string>{"two"});
        EXPECT_TRUE(inner.Contains("tw"));
        EXPECT_FALSE(inner.Contains("one"));
    }
    Log::Write("three");
    EXPECT_EQ(outer.Lines(), (std::vector<std::string>{"one", "three"}));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST(Log, ACaptureEndingOutOfOrderLeavesTheOtherWorking) {
    auto first = std::make_unique<LogCapture>();
    LogCapture second;
    first.reset();  // ends before the capture made after it
    Log::Write("still captured");
    EXPECT_EQ(second.Lines(), std::vector<std::string>{"still captured"});
}

}  // namespace
}  // namespace tk
