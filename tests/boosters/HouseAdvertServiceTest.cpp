/*
 * Drives the advert service on its own, without a game: load, wait, show, and end by countdown,
 * close button or script. Time moves only through Advance, so the limits can be tested to a tenth
 * of a second. A recording listener turns every callback into a line of text, and the tests
 * compare those lines with what the service reports about itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/HouseAdvertService.h"
#include "platform/Log.h"

namespace tk {
namespace {

// All callbacks go into one list, so their order across the different kinds can be checked as
// well. Errors are recorded without their text.
struct Recorder : AdvertisingListener {
    std::vector<std::string> calls;
    void OnAdsReady(const std::string& p) override { calls.push_back("ready " + p); }
    void OnAdsDidError(const std::string&) override { calls.push_back("error"); }
    void OnAdsDidStart(const std::string& p) override { calls.push_back("start " + p); }
    void OnAdsDidFinish(const std::string& p, AdvertResult r) override {
        calls.push_back("finish " + p + " " + AdvertResultName(r));
    }
};

class HouseAdvertServiceTest : public ::testing::Test {
  protected:
    Recorder listener;
    void Begin(HouseAdvertService& service) {
        // The listener is added before Initialize, so nothing sent during start-up is missed.
        service.AddListener(&listener);
        service.Initialize("1234567", false);
    }
};

TEST_F(HouseAdvertServiceTest, ALoadIsReadyAfterItsWhileAndAShowCountsDownToFinished) {
    HouseAdvertService service;
    Begin(service);
    service.Load("rewardedVideo");
    // Loading takes one second: half of it is not enough, and the second half completes it.
    service.Advance(0.5);
    EXPECT_FALSE(service.IsReady("rewardedVideo"));
    service.Advance(0.5);
    EXPECT_TRUE(service.IsReady("rewardedVideo"));
    service.Show("rewardedVideo");
    EXPECT_TRUE(service.Showing());
    EXPECT_EQ(service.CountdownLeft(), 5);
    // 4.9 s leaves the 5 s countdown just unfinished; the next 0.1 s completes it, and the advert
    // ends without a call to Close.
    service.Advance(4.9);
    EXPECT_TRUE(service.Showing());
    service.Advance(0.1);
    EXPECT_FALSE(service.Showing());
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"ready rewardedVideo", "start rewardedVideo",
                                                        "finish rewardedVideo finished"}));
    EXPECT_FALSE(service.IsReady("rewardedVideo")) << "a shown advert needs a new load";
}

TEST_F(HouseAdvertServiceTest, ThePlayersCloseSkipsBeforeTheCountdownAndFinishesAfterIt) {
    HouseAdvertOptions options;
    options.autoEnd.reset();  // as in the window
    HouseAdvertService service(options);
    Begin(service);
    // The first pass closes at 2 s, before the 5 s are up, and the second exactly at 5 s, which
    // already counts as finished.
    for (const double shown : {2.0, 5.0}) {
        // Loaded again in each pass, because showing an advert uses up the load.
        service.Load("rewardedVideo");
        service.Advance(1.0);
        service.Show("rewardedVideo");
        service.Advance(shown);
        EXPECT_TRUE(service.Showing()) << "nothing ends it but the close button";
        EXPECT_TRUE(service.Close());
    }
    // Each pass records three calls (ready, start, finish), so the two finishes stand at positions
    // 2 and 5.
    EXPECT_EQ(listener.calls.at(2), "finish rewardedVideo skipped");
    EXPECT_EQ(listener.calls.at(5), "finish rewardedVideo finished");
}

TEST_F(HouseAdvertServiceTest, AnInterstitialCanBeClosedOnlyAfterThreeSeconds) {
    HouseAdvertOptions options;
    options.autoEnd.reset();
    HouseAdvertService service(options);
    Begin(service);
    service.Load("video");
    service.Advance(1.0);
    service.Show("video");
    service.Advance(2.9);
    EXPECT_FALSE(service.CanClose());
    // A refused Close changes nothing: the advert stays on show and can be closed 0.1 s later, at
    // 3 s.
    EXPECT_FALSE(service.Close());
    service.Advance(0.1);
    EXPECT_TRUE(service.Close());
    EXPECT_EQ(listener.calls.back(), "finish video skipped");
}

TEST_F(HouseAdvertServiceTest, AShowWithNothingLoadedFailsAndScriptsEndAdvertsAtOnce) {
    HouseAdvertService service;
    Begin(service);
    service.Show("rewardedVideo");
    // A show that cannot start still reports a finish, with the result failed, so a caller waiting
    // for the end gets an answer.
    EXPECT_EQ(listener.calls.back(), "finish rewardedVideo failed");
    EXPECT_FALSE(service.End(AdvertResult::Skipped)) << "nothing on show";
    service.Load("rewardedVideo");
    service.Advance(1.0);
    service.Show("rewardedVideo");
    // End works at once, with no time passed since Show, whereas Close has to respect the waiting
    // time of an interstitial.
    EXPECT_TRUE(service.End(AdvertResult::Skipped));
    EXPECT_EQ(listener.calls.back(), "finish rewardedVideo skipped");
}

TEST_F(HouseAdvertServiceTest, AMalformedGameIdOrNeverLeavesAdvertsUnavailable) {
    LogCapture log;
    HouseAdvertService bad;
    bad.AddListener(&listener);
    // Seven characters, but one is a letter: the length alone does not make an id valid.
    bad.Initialize("12a4567", false);
    EXPECT_FALSE(bad.IsInitialized());
    EXPECT_TRUE(log.Contains("not 7 digits"));
    EXPECT_EQ(log.Lines().size(), 1u);
    bad.Load("rewardedVideo");
    // Ten times the normal loading time, so the advert is not merely late.
    bad.Advance(10);
    EXPECT_FALSE(bad.IsReady("rewardedVideo"));

    HouseAdvertOptions never;
    never.neverReady = true;
    HouseAdvertService off(never);
    // The id is well formed here, so neverReady alone keeps the service from initialising.
    off.Initialize("1234567", false);
    EXPECT_FALSE(off.IsInitialized());
}

}  // namespace
}  // namespace tk
