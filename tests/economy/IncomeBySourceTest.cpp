#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "analytics/EventsFixture.h"
#include "core/EventManager.h"
#include "debug/DebugOptions.h"
#include "economy/BonusMultipliers.h"
#include "economy/IncomeBySource.h"
#include "engine/World.h"

namespace tk::testing {
namespace {

class IncomeBySourceTest : public EventsFixture {
  protected:
    IncomeBySource& Income() { return *game->world().FindObjectOfType<IncomeBySource>(true); }
    BonusMultipliers& Factors() { return *game->world().FindObjectOfType<BonusMultipliers>(true); }

    // The "money" lines so far, summed by source.
    std::map<std::string, double> LinesBySource() {
        std::map<std::string, double> sums;
        for (const nlohmann::json& line : Lines())
            if (line["service"] == "money")
                sums[line["source"].get<std::string>()] += line["amount"].get<double>();
        return sums;
    }
    double Sum(std::string_view source) { return Income().Total(*MoneySourceNamed(source)); }
};

// Each pop-up pays under the source its button stands for, plainly or multiplied after the advert.
TEST_F(IncomeBySourceTest, EveryBonusButtonPaysUnderItsOwnSource) {
    struct Case {
        const char* button;
        const char* source;
        double factor;
        bool advert;
    };
    const Case cases[] = {
        {"offlineCollectButton", "offline", 1, false},
        {"offlineRewardedButton", "offlineX5", 5, true},
        {"shipBonusCollectButton", "ship", 1, false},
        {"shipBonusRewardedButton", "shipX10", 10, true},
        {"levelUpBonusCollectButton", "levelUp", 1, false},
        {"levelUpBonusRewardedButton", "levelUpX10", 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        UseEventLog();
        Start();
        Run(2);  // an advert is ready after a second
        const std::string button = c.button;
        if (button.starts_with("offline"))
            EventManager::ShowOfflineGainPopUp(1000, TimeSpan::FromSeconds(60));
        else
            EventManager::ShowBonusMoneyPopUp(
                1000, button.starts_with("ship") ? BonusMoneyType::Ship : BonusMoneyType::LevelUp);
        const IncomeBySource::Sums before = Income().Total();
        const double money = Map(0).money;
        ASSERT_TRUE(Press(c.button));
        if (c.advert) Run(6);  // the advert's countdown, then it finishes
        EXPECT_DOUBLE_EQ(Sum(c.source), 1000 * c.factor);
        EXPECT_DOUBLE_EQ(LinesBySource()[c.source], 1000 * c.factor) << "one line for the bonus";
        // Nothing but tolls came in besides.
        const IncomeBySource::Sums after = Income().Total();
        double others = 0;
        for (std::size_t i = 0; i < kMoneySourceCount; ++i)
            if (kMoneySourceNames[i] != c.source) others += after[i] - before[i];
        EXPECT_NEAR(Map(0).money - money, 1000 * c.factor + others, 1e-6);
    }
}

// A paying car's money is split by the factors in force: the share each factor added, shared out
// by the logarithm of the factor.
TEST_F(IncomeBySourceTest, ATollIsSplitIntoThePlainTollAndTheSharesOfTapsAndBoosters) {
    struct Case {
        bool tap;
        float speed;
        bool money;
        double tolls, taps, boosters;
    };
    const Case cases[] = {
        {false, 1, false, 120, 0, 0},    {true, 1, false, 60, 60, 0}, {false, 2, false, 60, 0, 60},
        {true, 2, false, 30, 45, 45},    {true, 1, true, 30, 45, 45}, {true, 2, true, 15, 35, 70},
        {false, 0.5f, false, 120, 0, 0},  // a factor below one takes nothing away from the toll
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "tap " << c.tap << " speed " << c.speed << " money " << c.money);
        Start();
        if (c.tap) Factors().OnClick();
        Factors().SetRewardedSpeed(c.speed);
        Factors().SetRewardedMoneyActive(c.money);
        const IncomeBySource::Sums before = Income().Total();
        Income().Credit(120, MoneySource::Tolls, 0);
        const IncomeBySource::Sums after = Income().Total();
        EXPECT_NEAR(after[0] - before[0], c.tolls, 1e-9);
        EXPECT_NEAR(after[1] - before[1], c.taps, 1e-9);
        EXPECT_NEAR(after[2] - before[2], c.boosters, 1e-9);
    }
}

// Cars pay a few times a second: their lines sum a minute each, and what is pending goes out when
// the app is paused. Every sum in the dump is the sum of the lines, and the money the map gained.
TEST_F(IncomeBySourceTest, TollLinesSumAMinuteAndAddUpToTheMoneyGained) {
    Start();
    Map(0).unlockedLaneCount = 2;
    Run(59);
    EXPECT_EQ(LinesBySource().count("tolls"), 0u) << "nothing before the first minute is up";
    // Tap through a few seconds of it, so that the taps get their share.
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(Press("clickerButton"));
        Run(0.25);
    }
    std::size_t tollLines = 0;
    for (const nlohmann::json& line : Lines())
        if (line["service"] == "money" && line["source"] == "tolls") {
            ++tollLines;
            EXPECT_GT(line["credits"].get<int>(), 1);
            EXPECT_EQ(line["map"], 0);
        }
    EXPECT_EQ(tollLines, 1u);
    Run(20);
    game->Pause(true);
    std::map<std::string, double> lines = LinesBySource();
    EXPECT_GT(Sum("taps"), 0);
    for (std::size_t i = 0; i < kMoneySourceCount; ++i) {
        const std::string name(kMoneySourceNames[i]);
        EXPECT_NEAR(lines[name], Income().Total()[i], 1e-6) << name;
    }
    const auto total = Income().Total();
    double all = 0;
    for (double amount : total) all += amount;
    EXPECT_NEAR(all, Map(0).money, 1e-6) << "a new game starts with no money";

    const nlohmann::ordered_json dump = Income().DumpState();
    EXPECT_EQ(dump["byMap"].size(), 3u) << "every map, credited or not";
    EXPECT_DOUBLE_EQ(dump["total"]["taps"].get<double>(), Sum("taps"));
    EXPECT_DOUBLE_EQ(dump["byMap"][2]["tolls"].get<double>(), 0);
}

// The debug panel sets the balance rather than adding to it: what it added counts as debug money.
TEST_F(IncomeBySourceTest, TheDebugPanelsMoneyCountsAsDebug) {
    Start();
    Run(1);
    Map(0).money = 250;
    DebugOptions::Current->AddMoney();
    EXPECT_DOUBLE_EQ(Sum("debug"), Map(0).money - 250);
    EXPECT_DOUBLE_EQ(LinesBySource()["debug"], Map(0).money - 250);
}

}  // namespace
}  // namespace tk::testing
