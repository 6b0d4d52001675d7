/*
 * Plays rewarded adverts and interstitials through the whole game: a test presses buttons, lets
 * time pass with Run, and then looks at pop-ups, money and upgrade levels. An advert ends by
 * itself after five seconds of Run, or at once through End or its close button. Stored records,
 * settings and the advert service's switches are set before StartListening, since that builds the
 * game from them and then subscribes the event log. Tests that loop over several situations empty
 * the store and build a new game each time round.
 */
#include "boosters/BoosterFixture.h"

#include "boosters/AdManager.h"
#include "boosters/BonusMoneyPopUp.h"
#include "core/OfflineGainsPopUp.h"
#include "economy/BonusMultipliers.h"
#include "economy/CurrencyStringConverter.h"
#include "economy/UpgradeShop.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "platform/Log.h"

namespace tk::testing {
namespace {

class AdvertScenarioTest : public BoosterFixture {
  protected:
    AdManager& Ads() { return *game->world().FindObjectOfType<AdManager>(true); }
    // A level-up pop-up, opened as the level-up button opens it, and collected plainly.
    void CollectLevelUpBonus() {
        EventManager::ClickBonusMoney(BonusMoneyType::LevelUp);
        // A failed ASSERT leaves only this helper; the test that called it runs on.
        ASSERT_TRUE(Press("levelUpBonusCollectButton"));
    }
};

TEST_F(AdvertScenarioTest, NoInterstitialInTheFirstThirtySecondsNorWithinThirtyOfTheLastOne) {
    StartListening();
    // Level 3 is enough for an interstitial; the test after this one shows that level 2 is not.
    Player().level = 3;
    Run(29);
    CollectLevelUpBonus();
    EXPECT_FALSE(Adverts().Showing());
    Run(1.1);
    CollectLevelUpBonus();
    ASSERT_TRUE(Adverts().Showing());
    EXPECT_TRUE(Adverts().ShownIsInterstitial());
    EXPECT_FALSE(Usable("advertCloseButton")) << "closable after 3 s";
    Run(3.1);
    EXPECT_TRUE(Usable("advertCloseButton"));
    ASSERT_TRUE(Press("advertCloseButton"));
    EXPECT_FALSE(Adverts().Showing());
    EXPECT_FALSE(Shown("boosterPopUp")) << "an interstitial rewards nothing";

    // The second wait counts from the close. Here 3.1 + 29 = 32.1 s have gone by since the
    // interstitial came up, yet none may show until 30 s after it was closed.
    Run(29);
    CollectLevelUpBonus();
    EXPECT_FALSE(Adverts().Showing());
    Run(1.1);
    CollectLevelUpBonus();
    EXPECT_TRUE(Adverts().Showing());
}

TEST_F(AdvertScenarioTest, BelowLevelThreeAPlainCollectAsksForNoInterstitial) {
    StartListening();
    Player().level = 2;
    // Well past the opening thirty seconds, so the level alone can be what holds the interstitial
    // back.
    Run(40);
    CollectLevelUpBonus();
    EXPECT_FALSE(Adverts().Showing());
}

TEST_F(AdvertScenarioTest, TheLatestRewardedRequestIsTheOneRewarded) {
    StartListening();
    // No advert is ready in the first moments of a game; two seconds are enough for one to load.
    Run(2);
    int first = 0, second = 0;
    EventManager::WatchRewarded(RewardedAdType::Cars, [&] { ++first; });
    // The second request takes the place of the first while the advert is on show. When it ends,
    // one callback runs and one event is sent, both for GateSpeed, and the Cars request is dropped
    // without a reward.
    EventManager::WatchRewarded(RewardedAdType::GateSpeed, [&] { ++second; });
    ASSERT_TRUE(Adverts().End(AdvertResult::Finished));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(events.watched, std::vector<RewardedAdType>{RewardedAdType::GateSpeed});
}

TEST_F(AdvertScenarioTest, WithAdvertsOffRewardsComeAtOnceAndNoInterstitialIsShown) {
    settings.isNoAdsActive = true;
    StartListening();
    int granted = 0;
    EventManager::WatchRewarded(RewardedAdType::MoneyX2, [&] { ++granted; });
    // There is no Run between the request and this check: the callback has run before
    // WatchRewarded returns, and no advert had to be loaded first.
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(events.watched, std::vector<RewardedAdType>{RewardedAdType::MoneyX2});
    // Level and waiting time would both allow an interstitial now, so its absence is due to the
    // setting.
    Player().level = 5;
    Run(40);
    CollectLevelUpBonus();
    EXPECT_FALSE(Adverts().Showing());
}

TEST_F(AdvertScenarioTest, TheOfflinePopUpsFiveTimesIsPaidAfterAWatchedAdvert) {
    // The fixture's clock starts at 12:00:00, so this record means one hour away.
    store.SetString("scene_0",
                    "{\"money\":0,\"unlockedLaneCount\":2,\"lastOnline\":\"05/01/2026 11:00:00\"}");
    StartListening();
    Run(1.5);
    ASSERT_TRUE(Shown("popUp"));
    ASSERT_TRUE(Press("offlineRewardedButton"));
    ASSERT_TRUE(Adverts().Showing());
    // The advert service of the fixture ends an advert by itself when its five seconds are over,
    // and 5.1 s goes just past that.
    Run(5.1);
    EXPECT_FALSE(Shown("popUp"));
    EXPECT_NEAR(Map(0).money, 1800.0 * 5, 200.0) << "five times the 1.8K on offer, plus a few cars";
    // Passing cars can only add to the payment of 1800 * 5 = 9000, so the lower bound is strict
    // while the upper one has some room.
    EXPECT_GE(Map(0).money, 9000.0);
    EXPECT_TRUE(Shown("boosterPopUp/Window/MoneyBonusX3"));
}

// The reward pop-up says how much bonus money an advert paid, in the money format, beside a coin.
// With adverts switched off the reward is granted at the tap and said the same way.
TEST_F(AdvertScenarioTest, TheRewardPopUpSaysTheBonusMoneyAnAdvertPaid) {
    // With adverts on the reward comes during the 5.1 s runs, with adverts off at the tap; the
    // same waits serve both, and the pop-up must say the same.
    for (const bool noAds : {false, true}) {
        SCOPED_TRACE(noAds ? "adverts off" : "adverts on");
        store.DeleteAll();
        settings.isNoAdsActive = noAds;
        store.SetString("scene_0", "{\"money\":0,\"lastOnline\":\"05/01/2026 11:00:00\"}");
        StartListening();
        Run(1.05);
        ASSERT_TRUE(Shown("popUp"));
        // Read while the pop-up is still open, as the amount is the base for the text expected
        // after the tap: five times for the offline pop-up, ten times for the ship.
        const double offline = Ui("OfflineGainsPopUp").GetComponent<OfflineGainsPopUp>()->Amount();
        ASSERT_TRUE(Press("offlineRewardedButton"));
        Run(5.1);
        ASSERT_TRUE(Shown("boosterPopUp/Window/MoneyBonusX3"));
        EXPECT_EQ(TextOf("MoneyBonusX3/Text"),
                  CurrencyStringConverter::ConvertCurrencyToString(offline * 5) + " bonus money");
        EXPECT_EQ(Ui("MoneyBonusX3/Icon").GetComponent<Image>()->icon, "coin");
        // Closes the reward pop-up, so that finding it shown again further down proves the ship's
        // reward opened it anew.
        ASSERT_TRUE(Press("boosterPopUpContinueButton"));

        // A plain collect in between is no advert's reward and changes nothing said.
        EventManager::ClickBonusMoney(BonusMoneyType::LevelUp);
        ASSERT_TRUE(Press("levelUpBonusCollectButton"));
        EventManager::ClickBonusMoney(BonusMoneyType::Ship);
        const double ship = Ui("shipBonusMoneyPopUp").GetComponent<BonusMoneyPopUp>()->Amount();
        // With an amount of zero the text would match whatever the factor was.
        ASSERT_GT(ship, 0.0);
        ASSERT_TRUE(Press("shipBonusRewardedButton"));
        Run(5.1);
        ASSERT_TRUE(Shown("boosterPopUp/Window/MoneyBonusX3"));
        EXPECT_EQ(TextOf("MoneyBonusX3/Text"),
                  CurrencyStringConverter::ConvertCurrencyToString(ship * 10) + " bonus money");
    }
}

// A free upgrade says which upgrade it raised and to what level, with that upgrade's icon.
struct FreeUpgradeCase {
    const char* name;
    const char* map;  // the record of map 0: what it can afford decides the offer
    const char* button;
    // Shown while the free offer stands on that button.
    const char* badge;
    // The level named is one above the record's: moneyLevel 4 gives Lvl 5, and one unlocked lane
    // gives Lvl 2.
    const char* said;
    const char* icon;
};
// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of the struct;
// failures then print the case's name instead of its bytes.
void PrintTo(const FreeUpgradeCase& c, std::ostream* os) {
    *os << c.name;
}

class FreeUpgradeSaidTest : public AdvertScenarioTest,
                            public ::testing::WithParamInterface<FreeUpgradeCase> {};

TEST_P(FreeUpgradeSaidTest, TheRewardPopUpNamesTheUpgradeAndItsNewLevel) {
    store.SetString("scene_0", GetParam().map);
    StartListening();
    // Stands in for eleven purchases, the number that brings a free offer. Buying them for real
    // would change the money and levels the record has just set up.
    game->world().FindObjectOfType<UpgradeShop>(true)->upgradesBoughtCount = 11;
    Run(1.05);
    ASSERT_TRUE(Shown(GetParam().badge));
    Run(0.55);
    ASSERT_TRUE(Press(GetParam().button));
    Run(5.1);
    ASSERT_TRUE(Shown("boosterPopUp/Window/FreeUpgrade"));
    EXPECT_EQ(TextOf("FreeUpgrade/Text"), GetParam().said);
    EXPECT_EQ(Ui("FreeUpgrade/Icon").GetComponent<Image>()->icon, GetParam().icon);
}

// Each record steers the offer to another button. With money per car at level 30 it moves on to
// traffic, with traffic and toll speed at 30 as well it reaches the lane, and with no money at all
// it falls to car speed.
INSTANTIATE_TEST_SUITE_P(
    Upgrades, FreeUpgradeSaidTest,
    ::testing::Values(
        FreeUpgradeCase{"MoneyPerCar", "{\"money\":1000,\"moneyLevel\":4}", "moneyUpgradeButton",
                        "moneyUpgradeRewardedImg", "Money per car to Lvl 5", "money"},
        FreeUpgradeCase{"Traffic", "{\"money\":1000,\"moneyLevel\":30,\"carSpawnRateLevel\":2}",
                        "carSpawnUpgradeButton", "carSpawnUpgradeRewardedImg", "Traffic to Lvl 3", "traffic"},
        FreeUpgradeCase{"OneMoreLane",
                        "{\"money\":150,\"moneyLevel\":30,\"carSpawnRateLevel\":30,"
                        "\"tollSpeedLevel\":30,\"unlockedLaneCount\":1}",
                        "laneUpgradeButton", "laneUpgradeRewardedImg", "Lane to Lvl 2", "lane"},
        FreeUpgradeCase{"CarSpeedWhenNothingIsAffordable", "{\"money\":0,\"carSpeedLevel\":7}",
                        "carUpgradeButton", "carUpgradeRewardedImg", "Car speed to Lvl 8", "car"}),
    [](const ::testing::TestParamInfo<FreeUpgradeCase>& info) { return std::string(info.param.name); });

TEST_F(AdvertScenarioTest, AFreeUpgradeIsGrantedAfterAWatchedAdvert) {
    StartListening();
    Map(0).money = 1e6;
    Run(1.05);
    // Buying car speed leaves the money level at 0, so the level 1 found at the end can only come
    // from the free offer.
    for (int i = 0; i < 11; ++i) ASSERT_TRUE(Press("carUpgradeButton")) << i;
    ASSERT_TRUE(Shown("moneyUpgradeRewardedImg"));
    const double money = Map(0).money;
    Run(0.55);  // a new offer takes no tap in its first half second
    Press("moneyUpgradeButton");
    ASSERT_TRUE(Adverts().Showing());
    Run(5.1);
    EXPECT_EQ(Map(0).moneyLevel, 1);
    EXPECT_GE(Map(0).money, money) << "free: nothing was taken";
    EXPECT_FALSE(Shown("moneyUpgradeRewardedImg"));
    EXPECT_TRUE(Shown("boosterPopUp/Window/FreeUpgrade"));
}

TEST_F(AdvertScenarioTest, WhereNoAdvertCanPlayNoFreeUpgradeIsOfferedAndPurchasesGoOn) {
    // Two separate reasons why no advert can play: a game id of five digits, and a service that
    // never has one ready. Each round sets both values, so that nothing of the round before is
    // left over.
    for (const bool malformedId : {true, false}) {
        store.DeleteAll();
        // Has to exist before the game is built, because the complaint about the id is logged
        // while it starts.
        LogCapture log;
        if (malformedId) {
            settings.advertisingGameId = "12345";
            adverts.neverReady = false;
        } else {
            settings.advertisingGameId = "1234567";
            adverts.neverReady = true;
        }
        StartListening();
        EXPECT_FALSE(Ads().CanServeRewarded());
        if (malformedId) {
            EXPECT_TRUE(log.Contains("not 7 digits"));
        }
        Map(0).money = 1e6;
        Run(1.05);
        for (int i = 0; i < 11; ++i) ASSERT_TRUE(Press("carUpgradeButton")) << i;
        EXPECT_FALSE(Shown("moneyUpgradeRewardedImg"));
        // This would be the tap on the free offer after eleven purchases. With no offer made, it
        // buys the twelfth upgrade for money.
        EXPECT_TRUE(Press("moneyUpgradeButton"));
        EXPECT_EQ(Map(0).moneyLevel, 1) << "bought the ordinary way";
    }
}

// Where no advert can play, the pop-ups' advert buttons are hidden, as the free-upgrade badge is,
// and the plain collect stands alone in the middle. With adverts switched off they stay: there
// they pay at once.
struct AdvertButtonsCase {
    const char* name;
    const char* gameId;
    bool neverReady;
    bool noAds;
    bool advertButtons;  // shown
};
void PrintTo(const AdvertButtonsCase& c, std::ostream* os) {
    *os << c.name;
}

class AdvertButtonsTest : public AdvertScenarioTest,
                          public ::testing::WithParamInterface<AdvertButtonsCase> {};

TEST_P(AdvertButtonsTest, ThePopUpsShowTheirAdvertButtonsOnlyWhereAnAdvertCanPlay) {
    const AdvertButtonsCase& c = GetParam();
    // These three have to be in place before StartListening, which builds the game with them.
    settings.advertisingGameId = c.gameId;
    adverts.neverReady = c.neverReady;
    settings.isNoAdsActive = c.noAds;
    // Nothing is checked in this log; it takes in the complaint that a five-digit id causes.
    LogCapture quiet;
    store.SetString("scene_0", "{\"money\":0,\"lastOnline\":\"05/01/2026 11:00:00\"}");
    StartListening();
    // One frame only, long before the first advert has loaded. The buttons must therefore go by
    // whether adverts can be served at all, and not by whether one is ready now.
    Run(1.0 / 60);
    const auto check = [&](const std::string& popUp, const std::string& advert, const std::string& plain) {
        ASSERT_TRUE(Shown(popUp));
        EXPECT_EQ(Shown(advert), c.advertButtons) << advert;
        EXPECT_TRUE(Usable(plain)) << plain;
        // Zero is the middle of the window, and a negative x lies to the left, which makes room
        // for the advert button.
        const float x = Ui(plain).GetComponent<RectTransform>()->anchoredPosition().x;
        if (c.advertButtons) {
            EXPECT_LT(x, 0.0f) << plain << " stands beside the advert button";
        } else {
            EXPECT_EQ(x, 0.0f) << plain << " stands alone in the middle";
            EXPECT_FALSE(Press(advert));
        }
        // The plain collect closes the pop-up, which leaves the screen free for the next one to be
        // checked.
        EXPECT_TRUE(Press(plain));
        EXPECT_FALSE(Shown(popUp));
    };
    // The offline pop-up opens by itself from the hour away in the record; the other two need
    // their event.
    check("popUp", "offlineRewardedButton", "offlineCollectButton");
    EventManager::ClickBonusMoney(BonusMoneyType::Ship);
    check("shipBonusPopUp", "shipBonusRewardedButton", "shipBonusCollectButton");
    EventManager::ClickBonusMoney(BonusMoneyType::LevelUp);
    check("levelUpBonusPopUp", "levelUpBonusRewardedButton", "levelUpBonusCollectButton");
}

// The last row has both obstacles at once, a malformed id and no advert ever ready, and still
// expects the buttons, because with adverts switched off no advert is needed to pay.
INSTANTIATE_TEST_SUITE_P(
    Services, AdvertButtonsTest,
    ::testing::Values(AdvertButtonsCase{"AdvertsPlay", "1234567", false, false, true},
                      AdvertButtonsCase{"MalformedGameId", "12345", false, false, false},
                      AdvertButtonsCase{"NoAdvertEverReady", "1234567", true, false, false},
                      AdvertButtonsCase{"AdvertsSwitchedOffPayAtOnce", "12345", true, true, true}),
    [](const ::testing::TestParamInfo<AdvertButtonsCase>& info) { return std::string(info.param.name); });

// Switching adverts off while a pop-up is open brings its advert button back, and it pays at once.
TEST_F(AdvertScenarioTest, SwitchingAdvertsOffBringsBackTheAdvertButtonOfAnOpenPopUp) {
    adverts.neverReady = true;
    StartListening();
    EventManager::ClickBonusMoney(BonusMoneyType::Ship);
    Run(1.0 / 60);
    ASSERT_FALSE(Shown("shipBonusRewardedButton"));
    const double offered = Ui("shipBonusMoneyPopUp").GetComponent<BonusMoneyPopUp>()->Amount();
    // The game is already built, so the test changes the live flag and not the setting. One frame
    // is then enough for the open pop-up to notice.
    BonusMultipliers::isNoAdsActive = true;
    Run(1.0 / 60);
    ASSERT_TRUE(Shown("shipBonusRewardedButton"));
    const double money = Map(0).money;
    ASSERT_TRUE(Press("shipBonusRewardedButton"));
    // No time passes between reading the money and the tap, so no car can pay in between and the
    // difference has to be exactly ten times the offer.
    EXPECT_DOUBLE_EQ(Map(0).money - money, offered * 10);
    EXPECT_LT(Ui("shipBonusCollectButton").GetComponent<RectTransform>()->anchoredPosition().x, 0.0f)
        << "back beside it";
}

TEST_F(AdvertScenarioTest, WithAdvertsOffAFreeUpgradeIsGrantedAtTheTap) {
    settings.isNoAdsActive = true;
    StartListening();
    Map(0).money = 1e6;
    Run(1.05);
    for (int i = 0; i < 11; ++i) ASSERT_TRUE(Press("carUpgradeButton")) << i;
    ASSERT_TRUE(Shown("moneyUpgradeRewardedImg"));
    const double money = Map(0).money;
    Run(0.55);
    Press("moneyUpgradeButton");
    // Checked straight after the tap, with no Run: the upgrade is granted within it.
    EXPECT_EQ(Map(0).moneyLevel, 1);
    EXPECT_DOUBLE_EQ(Map(0).money, money);
}

// Tapping away at money per car: the eleventh purchase turns that very button into the free
// offer, and the rest of the burst must not start an advert the player never aimed at.
TEST_F(AdvertScenarioTest, ABurstOfTapsOnAnUpgradeNeverLandsInTheAdvertItTurnedInto) {
    StartListening();
    Map(0).money = 1e6;
    Run(1.05);
    // The first eleven taps buy, and the other nineteen meet the offer. Those go on for almost two
    // seconds, far beyond the half second an offer waits, and are still refused, because each of
    // them comes only 0.1 s after the one before and the wait starts again.
    for (int tap = 0; tap < 30; ++tap) {
        Press("moneyUpgradeButton");
        ASSERT_FALSE(Adverts().Showing()) << "tap " << tap;
        Run(0.1);
    }
    EXPECT_EQ(Map(0).moneyLevel, 11);
    EXPECT_TRUE(Shown("moneyUpgradeRewardedImg")) << "the offer itself stands";
    const Button& button = *Ui("moneyUpgradeButton").GetComponent<Button>();
    Press("moneyUpgradeButton");
    EXPECT_GT(button.RefusalStrength(), 0.0f) << "a refused tap shakes the button";
    EXPECT_FALSE(Adverts().Showing());

    // Half a second without a tap, and the next one is meant for the offer.
    Run(0.5);
    Press("moneyUpgradeButton");
    EXPECT_TRUE(Adverts().Showing());
    EXPECT_EQ(Map(0).moneyLevel, 11);
}

TEST_F(AdvertScenarioTest, TheAdvertCoversTheScreenUntilItsCloseButton) {
    adverts.autoEnd.reset();  // as in the window
    StartListening();
    Run(2);
    Offer("speedBoosterOffer").ShowBooster();
    Press("speedBoosterOffer");
    Run(1);
    EXPECT_TRUE(Shown("advertCard"));
    // Five seconds less the one that has run.
    EXPECT_EQ(TextOf("advertCountdown"), "Reward in 4 s");
    Run(60);
    EXPECT_TRUE(Shown("advertCard")) << "only the close button ends it";
    EXPECT_EQ(TextOf("advertCountdown"), "Reward earned!");
    ASSERT_TRUE(Press("advertCloseButton"));
    EXPECT_FALSE(Shown("advertCard"));
    // With no automatic end, the advert finishes when the close button is pressed, and the booster
    // it paid for starts then.
    EXPECT_EQ(events.started, std::vector<BoosterType>{BoosterType::Speed2X});
}

}  // namespace
}  // namespace tk::testing
