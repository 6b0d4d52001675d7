/*
 * Covers the offers that float up during play and the double money button: when they come and go,
 * when they take a tap, and what a watched advert grants. A test either waits for the game's own
 * schedule or puts an offer up with ShowBooster, presses it, and ends the advert with End or by
 * letting five seconds run. The reward then has to appear in the events heard, in BonusMultipliers
 * and, for the floating offers, in the reward pop-up. Most of the tests run a second or two first,
 * because no advert is ready at the very start.
 */
#include "boosters/BoosterFixture.h"

#include "boosters/BoosterAdsManager.h"
#include "economy/BonusMultipliers.h"
#include "engine/ui/Image.h"

namespace tk::testing {
namespace {

class OfferScenarioTest : public BoosterFixture {};

TEST_F(OfferScenarioTest, AnOfferComesALittleAfterTenSecondsThenEveryTwentyAndGoesAfterTen) {
    StartListening();
    Run(9.9);
    EXPECT_TRUE(OffersShown().empty());
    Run(0.2);
    ASSERT_EQ(OffersShown().size(), 1u);
    const std::string first = OffersShown()[0];
    Run(10.3);  // 20.4 s: hidden 10 s after it came, then shrinks for 0.7 s
    EXPECT_EQ(OffersShown(), std::vector<std::string>{first});
    Run(0.5);
    EXPECT_TRUE(OffersShown().empty());
    // This reaches 29.9 s and the next step 30.1 s. The twenty seconds are counted from the moment
    // the first offer came, not from when it went.
    Run(9.0);
    EXPECT_TRUE(OffersShown().empty());
    Run(0.2);
    EXPECT_EQ(OffersShown().size(), 1u);
}

TEST_F(OfferScenarioTest, AnOfferOnItsWayOutTakesNoTap) {
    StartListening();
    Run(2);
    Offer("speedBoosterOffer").ShowBooster();
    Run(1);
    ASSERT_TRUE(Press("speedBoosterOffer"));
    ASSERT_TRUE(Adverts().End(AdvertResult::Finished));
    // No time has passed since the advert ended, so the offer is still on screen while it shrinks.
    // Being visible and being tappable are two different things here.
    ASSERT_TRUE(Shown("speedBoosterOffer")) << "shrinking away after its reward";
    EXPECT_FALSE(Usable("speedBoosterOffer"));
    EXPECT_FALSE(Press("speedBoosterOffer"));
    EXPECT_EQ(events.watched.size(), 1u) << "no second advert, no second reward";

    // Longer than the 0.7 s of shrinking, so the offer is fully gone before it is put up again.
    Run(1);
    Offer("speedBoosterOffer").ShowBooster();
    EXPECT_TRUE(Usable("speedBoosterOffer")) << "shown again, it takes taps again";
    // Just past the ten seconds an untouched offer stays, and still inside the 0.7 s of shrinking.
    Run(10.1);
    ASSERT_TRUE(Shown("speedBoosterOffer")) << "timed out, shrinking away";
    EXPECT_FALSE(Usable("speedBoosterOffer"));
}

TEST_F(OfferScenarioTest, NoAdvertEverReadyMeansNoOfferEver) {
    adverts.neverReady = true;
    StartListening();
    // Long enough for the offers that would be due at 10, 30 and 50 s.
    Run(65);
    EXPECT_TRUE(OffersShown().empty());
    EXPECT_FALSE(Ui("doubleMoneyButton").GetComponent<Image>()->enabled());
}

struct OfferCase {
    const char* offer;
    RewardedAdType purpose;
    const char* group;  // of the reward pop-up
    // Null for the car bundle, which is a number of cars and has no time to count down.
    const char* countdown;
};

class OfferRewardTest : public OfferScenarioTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(OfferRewardTest, TappedAndWatchedItGrantsItsRewardAndShowsThePopUp) {
    const OfferCase& c = GetParam();
    StartListening();
    Run(2);
    Offer(c.offer).ShowBooster();
    Run(1);
    ASSERT_TRUE(Press(c.offer));
    ASSERT_TRUE(Adverts().Showing());
    Run(0.1);
    EXPECT_TRUE(Shown("advertCard"));
    Run(4.8);
    EXPECT_TRUE(events.watched.empty()) << "the countdown runs 5 s";
    // 0.1 + 4.8 = 4.9 s had run at the check above; this step takes the advert to 5.1 s and so
    // past its end.
    Run(0.2);
    EXPECT_EQ(events.watched, std::vector<RewardedAdType>{c.purpose});
    EXPECT_TRUE(Shown("boosterPopUp"));
    EXPECT_TRUE(Shown(std::string("boosterPopUp/Window/") + c.group));
    Run(0.8);
    EXPECT_FALSE(Shown(c.offer)) << "the offer pops off after its reward";
    if (c.countdown) {
        EXPECT_TRUE(Shown(c.countdown));
    }
    EXPECT_TRUE(Press("boosterPopUpContinueButton"));
    EXPECT_FALSE(Shown("boosterPopUp"));
    // Looks at the group's own switch. Shown would be false anyway inside a closed pop-up, and a
    // group left on would turn up beside the next reward.
    EXPECT_FALSE(Ui(std::string("boosterPopUp/Window/") + c.group).activeSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, OfferRewardTest,
    ::testing::Values(OfferCase{"speedBoosterOffer", RewardedAdType::SpeedX2, "SpeedX2", "speedBoosterTimer"},
                      OfferCase{"gateSpeedBoosterOffer", RewardedAdType::GateSpeed, "Toll",
                                "gateSpeedBoosterTimer"},
                      OfferCase{"expBoosterOffer", RewardedAdType::ExpX2, "ExpX2", "expBoosterTimer"},
                      OfferCase{"carAdOffer", RewardedAdType::Cars, "Car", nullptr}));

TEST_F(OfferScenarioTest, EachKindSwitchesItsOwnEffect) {
    StartListening();
    Run(2);
    // Ends the advert directly in place of waiting out its countdown, so the boosters started one
    // after another lie only 1.2 s apart.
    const auto watch = [&](const char* offer) {
        Offer(offer).ShowBooster();
        Press(offer);
        ASSERT_TRUE(Adverts().End(AdvertResult::Finished));
        Run(1.2);  // the next advert is loaded 1 s after a show starts
    };
    watch("carAdOffer");
    EXPECT_GT(BonusMultipliers::bonusCarAmount, 0);
    // A range and not exactly fifty, since the 1.2 s after the reward may already have used up
    // some of the cars.
    EXPECT_LE(BonusMultipliers::bonusCarAmount, 50);
    const int32_t left = BonusMultipliers::bonusCarAmount;
    watch("carAdOffer");
    EXPECT_GT(BonusMultipliers::bonusCarAmount, left) << "a second bundle adds fifty more";

    watch("speedBoosterOffer");
    EXPECT_FLOAT_EQ(BonusMultipliers::finalMultiplier, 2.0f);
    watch("gateSpeedBoosterOffer");
    EXPECT_TRUE(BonusMultipliers::isGateBonusActive);
    watch("expBoosterOffer");
    EXPECT_FLOAT_EQ(BonusMultipliers::finalExpMultiplier, 2.0f);
    EXPECT_NE(store.GetString("Exp2X").find("\"durationInSeconds\":300"), std::string::npos);

    // The speed booster is now 63.6 s old and the gate booster 62.4 s, both past their minute,
    // while experience has had 61.2 of its 300 s.
    Run(60);
    EXPECT_FLOAT_EQ(BonusMultipliers::finalMultiplier, 1.0f);
    EXPECT_FALSE(BonusMultipliers::isGateBonusActive);
    EXPECT_FALSE(Shown("speedBoosterTimer"));
    EXPECT_FLOAT_EQ(BonusMultipliers::finalExpMultiplier, 2.0f) << "five minutes of experience";
    // 61.2 + 240 = 301.2 s, just past the five minutes.
    Run(240);
    EXPECT_FLOAT_EQ(BonusMultipliers::finalExpMultiplier, 1.0f);
    EXPECT_FALSE(Shown("expBoosterTimer"));
}

TEST_F(OfferScenarioTest, ASkippedOrFailedAdvertGrantsNothingAndLeavesTheOfferUp) {
    for (const AdvertResult result : {AdvertResult::Skipped, AdvertResult::Failed}) {
        store.DeleteAll();
        StartListening();
        Run(2);
        Offer("speedBoosterOffer").ShowBooster();
        Press("speedBoosterOffer");
        ASSERT_TRUE(Adverts().End(result));
        // Longer than the ten seconds after which an untouched offer would leave, so a hide still
        // pending would show here.
        Run(15);
        EXPECT_TRUE(events.watched.empty());
        EXPECT_TRUE(events.started.empty());
        EXPECT_FLOAT_EQ(BonusMultipliers::finalMultiplier, 1.0f);
        EXPECT_FALSE(Shown("boosterPopUp"));
        EXPECT_TRUE(Shown("speedBoosterOffer")) << "no hide is pending once it was tapped";
        // Still tappable; this time it is watched.
        Press("speedBoosterOffer");
        ASSERT_TRUE(Adverts().End(AdvertResult::Finished));
        EXPECT_EQ(events.started, std::vector<BoosterType>{BoosterType::Speed2X});
    }
}

TEST_F(OfferScenarioTest, TheDoubleMoneyButtonWaitsIsOfferedThenHidesWhileItsBoosterRuns) {
    StartListening();
    GameObject& button = Ui("doubleMoneyButton");
    // At 0.5 s the first advert has not loaded, and at 1.5 s it has; the button's image, shadow
    // and particles follow that.
    Run(0.5);
    EXPECT_FALSE(button.GetComponent<Image>()->enabled()) << "no advert ready yet";
    EXPECT_FALSE(Ui("doubleMoneyButton/Shadow").activeSelf());

    Run(1);
    EXPECT_TRUE(button.GetComponent<Image>()->enabled());
    EXPECT_TRUE(Shown("doubleMoneyButton/Shadow"));
    EXPECT_TRUE(Shown("doubleMoneyParticle"));
    ASSERT_TRUE(Press("doubleMoneyButton"));
    ASSERT_TRUE(Adverts().End(AdvertResult::Finished));
    EXPECT_EQ(events.started, std::vector<BoosterType>{BoosterType::Gold2X});
    EXPECT_TRUE(store.HasKey("Gold2X"));
    EXPECT_FALSE(Usable("doubleMoneyButton"));
    EXPECT_FALSE(button.GetComponent<Image>()->enabled());
    EXPECT_FLOAT_EQ(BonusMultipliers::finalMoneyMultiplier, 2.0f);
    EXPECT_TRUE(Shown("moneyBoosterTimer"));

    Run(2.5);
    // 500 s less 2.5 s is a little over 8:17, and comparing only 8:1 leaves the last digit open.
    EXPECT_EQ(TextOf("timer1").substr(0, 3), "8:1") << TextOf("timer1");
    // 2.5 + 498.1 = 500.6 s after the reward, just past its end.
    Run(498.1);
    EXPECT_FLOAT_EQ(BonusMultipliers::finalMoneyMultiplier, 1.0f);
    EXPECT_FALSE(store.HasKey("Gold2X"));
    EXPECT_TRUE(Usable("doubleMoneyButton")) << "an advert was reported ready during the booster";
    EXPECT_TRUE(button.GetComponent<Image>()->enabled());
}

TEST_F(OfferScenarioTest, WithAdvertsOffTheDoubleMoneyButtonPaysAtOnceButOncePerRun) {
    settings.isNoAdsActive = true;
    StartListening();
    // Far too short for an advert to load, so with adverts off the button does not wait for one.
    Run(0.1);
    ASSERT_TRUE(Press("doubleMoneyButton"));
    EXPECT_FALSE(Adverts().Showing());
    EXPECT_EQ(events.watched, std::vector<RewardedAdType>{RewardedAdType::MoneyX2});
    EXPECT_FLOAT_EQ(BonusMultipliers::finalMoneyMultiplier, 2.0f);
    Run(502);
    EXPECT_FLOAT_EQ(BonusMultipliers::finalMoneyMultiplier, 1.0f);
    EXPECT_FALSE(Ui("doubleMoneyButton").GetComponent<Image>()->enabled()) << "rewardedLoaded came only once";
}

TEST_F(OfferScenarioTest, AnEmptyListOfOffersShowsNothing) {
    StartListening();
    auto* manager = game->world().FindObjectOfType<BoosterAdsManager>(true);
    // Emptied once the game is built, so the schedule itself keeps running and finds nothing to
    // choose from at 10 s and again at 30 s.
    manager->boosters.clear();
    Run(35);
    EXPECT_TRUE(OffersShown().empty());
}

}  // namespace
}  // namespace tk::testing
