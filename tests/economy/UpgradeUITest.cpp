/*
 * Drives the upgrade panel through real buttons, a real shop and real map controllers, and checks
 * its texts, which buttons can be used and its offers of a free upgrade for an advert. The fixture
 * builds the widgets and fills the panel's rows first; a test then arranges the record and shows a
 * map, which binds the panel to that record. A press either buys through the shop, whose
 * upgradeBought event lets the controller open lanes, or asks for an advert when the row carries
 * the offer. The tests finish an advert by raising RewardedWatchComplete themselves.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "LedgerFixture.h"
#include "core/EventManager.h"
#include "core/Scene_Manager.h"
#include "economy/UpgradeUI.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "platform/Log.h"
#include "traffic/LaneManager.h"

namespace tk {
namespace {

// Stands in for the advert wrapper: records what is asked for.
class AdvertRequests : public Component {
  public:
    std::vector<RewardedAdType> types;
    int withCallback = 0;
    void OnEnable() override {
        subscription_ = EventManager::watchRewarded.Connect<&AdvertRequests::Heard>(this);
    }
    void OnDisable() override { subscription_.Reset(); }
    // Records the request and leaves the action uncalled, so an advert stays unwatched until a
    // test raises RewardedWatchComplete.
    void Heard(RewardedAdType t, std::function<void()> action) {
        types.push_back(t);
        if (action) ++withCallback;
    }

  private:
    Subscription subscription_;
};

// The panel with every widget, and maps whose controllers own `lanes` lane controllers each.
class UpgradeUITest : public testing::LedgerFixture {
  protected:
    // The shop and all eight rows are in place before a map is shown, because showing it makes the
    // panel write to these widgets. Only map0 is made here; map1 stays null until a test needs a
    // second map.
    UpgradeUITest() {
        GameObject* panel = world.CreateObject("UpgradePanel");
        ui = panel->AddComponent<UpgradeUI>();
        ui->upgradeShop = shop;
        Main(panel, "carUpgrade", ui->RowOf(UpgradeType::CarSpeed));
        Main(panel, "gateUpgrade", ui->RowOf(UpgradeType::TollSpeed));
        Main(panel, "moneyUpgrade", ui->RowOf(UpgradeType::Money));
        Main(panel, "laneUpgrade", ui->RowOf(UpgradeType::Lane));
        Main(panel, "carSpawnUpgrade", ui->RowOf(UpgradeType::CarSpawn));
        City(panel, "cityGrowth", ui->RowOf(UpgradeType::Growth));
        City(panel, "cityBuildings", ui->RowOf(UpgradeType::Buildings));
        City(panel, "ship", ui->RowOf(UpgradeType::Ship));
        adverts = world.CreateObject("AdManager")->AddComponent<AdvertRequests>();
        map0 = MakeMap("Scene 0", 3);
    }

    // Builds a controller whose lane list and position list have the same length, with laneNo
    // equal to the index in both. The number of lanes made here is the map's maximum, which
    // decides when the lane row reads Max.
    Scene_Manager* MakeMap(const std::string& name, int lanes) {
        GameObject* root = world.CreateObject(name);
        auto* controller = root->AddComponent<Scene_Manager>();
        for (int i = 0; i < lanes; ++i) {
            auto* lane = world.CreateObject("Lane " + std::to_string(i), root)->AddComponent<LaneManager>();
            lane->laneNo = i;
            controller->laneManagerList.push_back(lane);
            controller->lanePosition.push_back({0, 0, 0});
        }
        // Left inactive, so that a map takes no part in a test before ShowMap picks it.
        root->SetActive(false);
        return controller;
    }

    // What the game manager does to show a map: hide the others, initialise this one.
    void ShowMap(Scene_Manager* controller, SceneData& record) {
        // The null test is needed because map1 does not exist in most tests, and the shown
        // controller is skipped so that showing the same map twice does not switch it off in
        // between.
        for (Scene_Manager* other : {map0, map1})
            if (other && other != controller) other->gameObject().SetActive(false);
        // Hands over the record by reference, so later changes a test makes to it are what the
        // panel reads at its next refresh.
        controller->InitScene(currencyManager, shop, ui, nullptr, record, 0, nullptr);
    }
    void ShowMap0() { ShowMap(map0, map); }

    // Fills a row of the five main upgrades, the ones that can carry an advert offer. The badge
    // starts hidden, as it is for a row without an offer.
    void Main(GameObject* panel, const std::string& name, UpgradeUI::Row& row) {
        GameObject* b = world.CreateObject(name + "Button", panel);
        row.button = b->AddComponent<Button>();
        row.price = world.CreateObject(name + "PriceTxt", b)->AddComponent<Text>();
        row.level = world.CreateObject(name + "LevelTxt", b)->AddComponent<Text>();
        row.badge = world.CreateObject(name + "RewardedImg", b);
        row.badge->SetActive(false);
    }
    // City and ship rows have an explanation text in place of the badge, since offers go to the
    // main upgrades.
    void City(GameObject* panel, const std::string& name, UpgradeUI::Row& row) {
        GameObject* b = world.CreateObject(name, panel);
        row.button = b->AddComponent<Button>();
        row.price = world.CreateObject(name + "UpgradePriceTxt", b)->AddComponent<Text>();
        row.level = world.CreateObject(name + "LevelTxt", b)->AddComponent<Text>();
        row.explanation = world.CreateObject(name + "ExplanationText", b)->AddComponent<Text>();
    }

    // Prices at these levels: standard 10 × 1.7^5 ≈ 142, lane (3 open of 5) 41 600.
    void MakeMainUpgradesDear() {
        map.moneyLevel = 5;
        map.carSpawnRateLevel = 5;
        map.tollSpeedLevel = 5;
        map.carSpeedLevel = 5;
    }

    // The badge takes the place of the price, so a row counts as offered when the one is visible
    // and the other is not.
    bool Offered(GameObject* badge, Text* price) const {
        return badge->activeSelf() && !price->gameObject().activeSelf();
    }

    LogCapture quiet;  // lanes without cars or gates say so; not what these tests look at
    UpgradeUI* ui = nullptr;
    AdvertRequests* adverts = nullptr;
    Scene_Manager* map0 = nullptr;
    Scene_Manager* map1 = nullptr;
};

// The texts are rounded forms of the prices: level 2 costs 10 × 1.7^2 = 28.9 and reads 29, and the
// toll's 1983.59 reads 2K. The percentages describe the level about to be bought, ten for each:
// growth at level 1 promises 20%, buildings at level 0 promise 10%.
TEST_F(UpgradeUITest, ShowsPricesLevelsAndExplanationsOfTheShownMap) {
    map.carSpeedLevel = 1;
    map.tollSpeedLevel = 9;
    map.moneyLevel = 0;
    map.carSpawnRateLevel = 2;
    map.cityGrowthLevel = 1;
    map.cityBuildingsLevel = 0;
    map.shipLevel = 1;
    ShowMap0();
    EXPECT_EQ(ui->RowOf(UpgradeType::CarSpeed).price->text, "17");
    EXPECT_EQ(ui->RowOf(UpgradeType::TollSpeed).price->text, "2K");
    EXPECT_EQ(ui->RowOf(UpgradeType::Money).price->text, "10");
    EXPECT_EQ(ui->RowOf(UpgradeType::CarSpawn).price->text, "29");
    EXPECT_EQ(ui->RowOf(UpgradeType::Lane).price->text, "100");
    EXPECT_EQ(ui->RowOf(UpgradeType::CarSpeed).level->text, "Lvl 1");
    EXPECT_EQ(ui->RowOf(UpgradeType::TollSpeed).level->text, "Lvl 9");
    EXPECT_EQ(ui->RowOf(UpgradeType::Lane).level->text, "Lvl 1");
    EXPECT_EQ(ui->RowOf(UpgradeType::CarSpawn).level->text, "Lvl 2");
    EXPECT_EQ(ui->RowOf(UpgradeType::Growth).price->text, "20K");
    EXPECT_EQ(ui->RowOf(UpgradeType::Ship).price->text, "2M");
    EXPECT_EQ(ui->RowOf(UpgradeType::Growth).explanation->text, "Increase Money Earned 20%");
    EXPECT_EQ(ui->RowOf(UpgradeType::Buildings).explanation->text, "Increase Toll Speed 10%");
    EXPECT_EQ(ui->RowOf(UpgradeType::Ship).explanation->text, "Increase Offline Gains 20%");
}

// The money is ample, so the button can be unusable only because all three lanes of map0 are open.
TEST_F(UpgradeUITest, WithEveryLaneOpenTheLaneReadsMaxAndCannotBeBought) {
    map.unlockedLaneCount = 3;
    map.money = 1e12;
    ShowMap0();
    EXPECT_EQ(ui->RowOf(UpgradeType::Lane).price->text, "Max");
    EXPECT_EQ(ui->RowOf(UpgradeType::Lane).level->text, "Lvl 3");
    EXPECT_FALSE(ui->RowOf(UpgradeType::Lane).button->interactable);
    // Calls the handler directly, past the disabled button, to check that the limit is kept by the
    // action as well as by the widget.
    ui->ButtonAction(UpgradeType::Lane);  // even a stray call opens nothing past the last lane
    EXPECT_EQ(map.unlockedLaneCount, 3);
    EXPECT_EQ(map.money, 1e12);
}

// One city upgrade with its highest level. The widgets are reached through functions because the
// parameters are made before any panel exists.
struct CityMaxCase {
    std::string name;
    std::function<int32_t&(SceneData&)> level;
    int32_t at;
    std::function<Button*(UpgradeUI&)> button;
    std::function<Text*(UpgradeUI&)> price;
};
void PrintTo(const CityMaxCase& c, std::ostream* os) {
    *os << c.name;
}

// Adds the parameter to the panel fixture, so each case runs on a freshly built panel.
class UpgradeUICityMaxTest : public UpgradeUITest, public ::testing::WithParamInterface<CityMaxCase> {};

TEST_P(UpgradeUICityMaxTest, AtItsMaximumACityUpgradeReadsMaxAndCannotBeBought) {
    const CityMaxCase& c = GetParam();
    map.money = 1e12;
    // Starts one below the maximum, so a single press crosses the limit and both sides of it are
    // checked. For Growth that is 2, then 3.
    c.level(map) = c.at - 1;
    ShowMap0();
    EXPECT_TRUE(c.button(*ui)->interactable);
    EXPECT_NE(c.price(*ui)->text, "Max");
    ASSERT_TRUE(c.button(*ui)->Press());
    EXPECT_EQ(c.level(map), c.at);
    EXPECT_EQ(c.price(*ui)->text, "Max");
    EXPECT_FALSE(c.button(*ui)->interactable);
}

// Growth ends at level 3 and Buildings at level 2.
INSTANTIATE_TEST_SUITE_P(
    Maximums, UpgradeUICityMaxTest,
    ::testing::Values(CityMaxCase{"Growth", [](SceneData& d) -> int32_t& { return d.cityGrowthLevel; }, 3,
                                  [](UpgradeUI& u) { return u.RowOf(UpgradeType::Growth).button; },
                                  [](UpgradeUI& u) { return u.RowOf(UpgradeType::Growth).price; }},
                      CityMaxCase{"Buildings", [](SceneData& d) -> int32_t& { return d.cityBuildingsLevel; },
                                  2, [](UpgradeUI& u) { return u.RowOf(UpgradeType::Buildings).button; },
                                  [](UpgradeUI& u) { return u.RowOf(UpgradeType::Buildings).price; }}),
    [](const auto& info) { return info.param.name; });

// For the ship the text and the button follow different limits: from level 2 the price reads Max,
// yet the button stays usable and the press charges the full 65,000,000 and raises the level to 3.
TEST_F(UpgradeUITest, TheShipReadsMaxFromLevelTwoButCanBeBoughtOnceMore) {
    map.shipLevel = 2;
    map.money = 65000000;
    ShowMap0();
    EXPECT_EQ(ui->RowOf(UpgradeType::Ship).price->text, "Max");
    ASSERT_TRUE(ui->RowOf(UpgradeType::Ship).button->interactable);
    ASSERT_TRUE(ui->RowOf(UpgradeType::Ship).button->Press());
    EXPECT_EQ(map.shipLevel, 3);
    EXPECT_EQ(map.money, 0.0);
    EXPECT_FALSE(ui->RowOf(UpgradeType::Ship).button->interactable);
}

// The first level costs 10, which leaves 17 of the 27. The new texts are there straight after the
// press, with no frame run in between.
TEST_F(UpgradeUITest, ATapBuysTheUpgradeAndRefreshesThePanel) {
    map.money = 27;
    ShowMap0();
    ASSERT_TRUE(ui->RowOf(UpgradeType::CarSpeed).button->Press());
    EXPECT_EQ(map.carSpeedLevel, 1);
    EXPECT_EQ(map.money, 17.0);
    EXPECT_EQ(ui->RowOf(UpgradeType::CarSpeed).price->text, "17");
    EXPECT_EQ(ui->RowOf(UpgradeType::CarSpeed).level->text, "Lvl 1");
    EXPECT_TRUE(ui->RowOf(UpgradeType::CarSpeed)
                    .button->interactable);  // the next price, 16.99999988…, fits in the 17 left
    EXPECT_EQ(shop->upgradesBoughtCount, 1);
}

// Covers the whole chain: the shop charges 100 and announces the purchase, the map controller
// raises the lane count, and the panel has to read the count after that to show level 2 and the
// next price of 1600.
TEST_F(UpgradeUITest, BuyingALaneOpensTheNextLaneOfTheMap) {
    map.money = 100;
    ShowMap0();
    ASSERT_TRUE(ui->RowOf(UpgradeType::Lane).button->Press());
    EXPECT_EQ(map.unlockedLaneCount, 2);
    EXPECT_EQ(ui->RowOf(UpgradeType::Lane).level->text, "Lvl 2");
    EXPECT_EQ(ui->RowOf(UpgradeType::Lane).price->text, "1.6K");
}

// The panel refreshes every second of real time, also while the game is paused.
TEST_F(UpgradeUITest, UsabilityFollowsTheMoneyEverySecondOfRealTime) {
    ShowMap0();
    EXPECT_FALSE(ui->RowOf(UpgradeType::Money).button->interactable);
    // Stops game time, so a refresh that waited on scaled time would never come.
    world.time.timeScale = 0;
    map.money = 10;
    // Thirty frames fall short of the next refresh, so the button still shows the old state
    // although the money is already enough; the 31 frames after them carry the total past one
    // second.
    Frames(30);
    EXPECT_FALSE(ui->RowOf(UpgradeType::Money).button->interactable);
    Frames(31);
    EXPECT_TRUE(ui->RowOf(UpgradeType::Money).button->interactable);
}

// Ten is the last count without an offer; the offer tests start from 11. The money is ample, so
// the count alone holds the offer back.
TEST_F(UpgradeUITest, TenPaidPurchasesMakeNoOffer) {
    shop->upgradesBoughtCount = 10;
    map.money = 1e6;
    ShowMap0();
    EXPECT_FALSE(ui->IsRewardedUpgradeActive());
    EXPECT_EQ(ui->ActiveRewardedUpgradeType(), UpgradeType::empty);
    EXPECT_FALSE(ui->RowOf(UpgradeType::Money).badge->activeSelf());
}

// One starting state and the offer it must lead to.
struct OfferCase {
    std::string name;
    std::function<void(SceneData&)> arrange;
    UpgradeType offered;  // empty: no offer
};
void PrintTo(const OfferCase& c, std::ostream* os) {
    *os << c.name;
}

// Runs the offer cases on the panel fixture; each case changes the record before the map is shown.
class UpgradeUIOfferTest : public UpgradeUITest, public ::testing::WithParamInterface<OfferCase> {};

// Two lanes are open unless a case says otherwise, which makes the next lane cost 1600. After the
// choice itself, the test checks the five main rows, so a badge left on a second row would be
// caught.
TEST_P(UpgradeUIOfferTest, TheOfferGoesToTheFirstAffordableUpgradeInItsOrder) {
    shop->upgradesBoughtCount = 11;
    map.unlockedLaneCount = 2;
    GetParam().arrange(map);
    ShowMap0();
    EXPECT_EQ(ui->ActiveRewardedUpgradeType(), GetParam().offered);
    EXPECT_EQ(ui->IsRewardedUpgradeActive(), GetParam().offered != UpgradeType::empty);
    const struct {
        UpgradeType type;
        GameObject* badge;
        Text* price;
        Button* button;
    } mains[] = {{UpgradeType::CarSpeed, ui->RowOf(UpgradeType::CarSpeed).badge,
                  ui->RowOf(UpgradeType::CarSpeed).price, ui->RowOf(UpgradeType::CarSpeed).button},
                 {UpgradeType::TollSpeed, ui->RowOf(UpgradeType::TollSpeed).badge,
                  ui->RowOf(UpgradeType::TollSpeed).price, ui->RowOf(UpgradeType::TollSpeed).button},
                 {UpgradeType::Money, ui->RowOf(UpgradeType::Money).badge,
                  ui->RowOf(UpgradeType::Money).price, ui->RowOf(UpgradeType::Money).button},
                 {UpgradeType::Lane, ui->RowOf(UpgradeType::Lane).badge, ui->RowOf(UpgradeType::Lane).price,
                  ui->RowOf(UpgradeType::Lane).button},
                 {UpgradeType::CarSpawn, ui->RowOf(UpgradeType::CarSpawn).badge,
                  ui->RowOf(UpgradeType::CarSpawn).price, ui->RowOf(UpgradeType::CarSpawn).button}};
    for (const auto& m : mains) {
        const bool isOffered = m.type == GetParam().offered;
        EXPECT_EQ(m.badge->activeSelf(), isOffered) << static_cast<int>(m.type);
        EXPECT_EQ(m.price->gameObject().activeSelf(), !isOffered) << static_cast<int>(m.type);
        // An offered button must be usable even when its price is out of reach, as in the case
        // with 5 money where the upgrade costs 10. For the other rows usability depends on the
        // money and is not checked here.
        if (isOffered) {
            EXPECT_TRUE(m.button->interactable);
        }
    }
}

// The cases walk down the order Money, CarSpawn, TollSpeed, Lane by making the earlier ones too
// dear. CarSpeed is the fallback rather than the fifth in line: it is offered when nothing can be
// paid for, itself included.
INSTANTIATE_TEST_SUITE_P(Choices, UpgradeUIOfferTest,
                         ::testing::Values(OfferCase{"MoneyBeforeTrafficAndToll",
                                                     [](SceneData& d) { d.money = 10; }, UpgradeType::Money},
                                           OfferCase{"TrafficWhenMoneyIsDear",
                                                     [](SceneData& d) {
                                                         // Level 5 costs about 142, far above the 10 in hand,
                                                         // while traffic and toll are still at level 0 and
                                                         // cost 10.
                                                         d.moneyLevel = 5;
                                                         d.money = 10;
                                                     },
                                                     UpgradeType::CarSpawn},
                                           OfferCase{"TollWhenMoneyAndTrafficAreDear",
                                                     [](SceneData& d) {
                                                         d.moneyLevel = d.carSpawnRateLevel = 5;
                                                         d.money = 10;
                                                     },
                                                     UpgradeType::TollSpeed},
                                           OfferCase{"LaneAfterTheThree",
                                                     [](SceneData& d) {
                                                         // Level 9 is needed here: the toll then costs about
                                                         // 1984, above the 1600 that pays exactly for the
                                                         // third lane.
                                                         d.moneyLevel = d.carSpawnRateLevel =
                                                             d.tollSpeedLevel = d.carSpeedLevel = 9;
                                                         d.money = 1600;
                                                     },
                                                     UpgradeType::Lane},
                                           OfferCase{"CarSpeedWhenNothingIsAffordable",
                                                     [](SceneData& d) { d.money = 5; },
                                                     UpgradeType::CarSpeed},
                                           OfferCase{"NoOfferWhenOnlyCarSpeedIsAffordable",
                                                     [](SceneData& d) {
                                                         // The three cost about 142 and the lane 1600, while
                                                         // CarSpeed costs just the 10 in hand. The player can
                                                         // buy it, so nothing is offered.
                                                         d.moneyLevel = d.carSpawnRateLevel =
                                                             d.tollSpeedLevel = 5;
                                                         d.money = 10;
                                                     },
                                                     UpgradeType::empty},
                                           OfferCase{"NeverTheLaneWhenEveryLaneIsOpen",
                                                     [](SceneData& d) {
                                                         d.unlockedLaneCount =
                                                             3;  // the next lane would cost 41 600
                                                         d.moneyLevel = d.carSpawnRateLevel =
                                                             d.tollSpeedLevel = d.carSpeedLevel = 15;
                                                         // Exactly the price a further lane would have, so a
                                                         // choice that looked at the price but not at the
                                                         // number of lanes would wrongly pick Lane.
                                                         d.money = 41600;
                                                     },
                                                     UpgradeType::CarSpeed}),
                         [](const auto& info) { return info.param.name; });

// With the four standard upgrades at about 142, the 100 in hand pays for the first extra lane and
// nothing else, so Lane is offered.
TEST_F(UpgradeUITest, AnOfferedLaneStaysUsableAtEveryRefreshUntilItsAdvertIsWatched) {
    shop->upgradesBoughtCount = 11;
    MakeMainUpgradesDear();
    map.money = 100;
    ShowMap0();
    ASSERT_EQ(ui->ActiveRewardedUpgradeType(), UpgradeType::Lane);
    // The offer has been made, and taking the money away must not withdraw it. Each round runs 61
    // frames, enough for another refresh to judge the row with an empty purse.
    map.money = 0;
    for (int second = 0; second < 3; ++second) {
        Frames(61);
        EXPECT_TRUE(ui->RowOf(UpgradeType::Lane).button->interactable);
        EXPECT_TRUE(Offered(ui->RowOf(UpgradeType::Lane).badge, ui->RowOf(UpgradeType::Lane).price));
    }
    // A tap asks for the advert instead of buying.
    ASSERT_TRUE(ui->RowOf(UpgradeType::Lane).button->Press());
    EXPECT_EQ(adverts->types, std::vector<RewardedAdType>{RewardedAdType::UpgradeButton});
    // The request carries no action of its own; the grant arrives through the
    // RewardedWatchComplete event instead.
    EXPECT_EQ(adverts->withCallback, 0);
    EXPECT_EQ(map.unlockedLaneCount, 1);
}

// Here the shop's four standard upgrades cost 10 each and Money comes first in the order, so it is
// the one granted.
TEST_F(UpgradeUITest, TheWatchedAdvertGrantsTheOfferFreeAndTheCountStartsAgain) {
    shop->upgradesBoughtCount = 11;
    map.money = 10;
    ShowMap0();
    ASSERT_EQ(ui->ActiveRewardedUpgradeType(), UpgradeType::Money);

    EventManager::RewardedWatchComplete(RewardedAdType::SpeedX2);  // someone else's advert
    EXPECT_EQ(map.moneyLevel, 0);

    EventManager::RewardedWatchComplete(RewardedAdType::UpgradeButton);
    EXPECT_EQ(map.moneyLevel, 1);
    EXPECT_EQ(map.money, 10.0);
    // The count is set back to 0 and the free purchase then adds its own one. Resetting after the
    // purchase would leave 0, and not resetting at all would leave 12.
    EXPECT_EQ(shop->upgradesBoughtCount, 1);
    EXPECT_FALSE(ui->IsRewardedUpgradeActive());
    EXPECT_EQ(ui->ActiveRewardedUpgradeType(), UpgradeType::empty);
    EXPECT_FALSE(ui->RowOf(UpgradeType::Money).badge->activeSelf());
    EXPECT_TRUE(ui->RowOf(UpgradeType::Money).price->gameObject().activeSelf());
    EXPECT_EQ(ui->RowOf(UpgradeType::Money).price->text, "17");
}

// The reward pop-up may hear of the advert before the panel grants the upgrade or after: either
// way it is told the same upgrade and level.
TEST_F(UpgradeUITest, TheFreeUpgradeOfAnAdvertIsTheSameBeforeAndAfterItIsGranted) {
    // Before any offer there is nothing to tell, and the type is empty.
    EXPECT_EQ(ui->FreeUpgradeOfAdvert().type, UpgradeType::empty);
    shop->upgradesBoughtCount = 11;
    map.money = 10;
    // Level 6 costs about 241, CarSpeed at level 3 about 49 and the third lane 1600, so nothing
    // fits in 10 and the offer falls back to CarSpeed.
    map.moneyLevel = 6;
    map.carSpawnRateLevel = 6;
    map.tollSpeedLevel = 6;
    map.carSpeedLevel = 3;
    map.unlockedLaneCount = 2;
    ShowMap0();
    ASSERT_EQ(ui->ActiveRewardedUpgradeType(), UpgradeType::CarSpeed);
    const UpgradeUI::FreeUpgrade before = ui->FreeUpgradeOfAdvert();
    EXPECT_EQ(before.type, UpgradeType::CarSpeed);
    // The level is the one the upgrade will reach, 3 + 1 = 4. After the grant the record itself
    // holds 4, so adding one again at that point would give 5.
    EXPECT_EQ(before.level, 4);

    EventManager::RewardedWatchComplete(RewardedAdType::UpgradeButton);
    ASSERT_EQ(map.carSpeedLevel, 4);
    const UpgradeUI::FreeUpgrade after = ui->FreeUpgradeOfAdvert();
    EXPECT_EQ(after.type, UpgradeType::CarSpeed);
    EXPECT_EQ(after.level, 4);
}

// Every map switch runs Init; one watched advert must still grant exactly one upgrade.
TEST_F(UpgradeUITest, AfterManyMapSwitchesOneAdvertGrantsOneUpgrade) {
    map1 = MakeMap("Scene 1", 5);
    SceneData other;
    ShowMap0();
    // Taken after the first showing, so the routines the panel and the map need are already in the
    // number, and a routine started again by a later switch would raise it.
    const std::size_t routines = world.routines().Count();
    ShowMap(map1, other);
    ShowMap0();
    ShowMap(map1, other);
    ShowMap0();
    EXPECT_EQ(world.routines().Count(), routines);
    EXPECT_EQ(EventManager::rewardedWatchComplete.Count(), 1u);
    EXPECT_EQ(ui->RowOf(UpgradeType::CarSpeed).button->ListenerCount(), 1u);

    shop->upgradesBoughtCount = 11;
    map.money = 10;
    // The offer is not made the moment the count changes, so frames must pass until the periodic
    // refresh sees 11 purchases and the money.
    Frames(61);
    ASSERT_EQ(ui->ActiveRewardedUpgradeType(), UpgradeType::Money);
    EventManager::RewardedWatchComplete(RewardedAdType::UpgradeButton);
    EXPECT_EQ(map.moneyLevel, 1);
    EXPECT_EQ(shop->upgradesBoughtCount, 1);
}

// No frames run after the switch, so the texts must come from the showing itself and not from the
// next refresh. Four of the new map's five lanes are open, so its lane still has a price, 1.5M,
// where map0 would read Max.
TEST_F(UpgradeUITest, ASwitchRebindsThePanelToTheNewMapAtOnce) {
    map1 = MakeMap("Scene 1", 5);
    SceneData other;
    other.unlockedLaneCount = 4;
    other.carSpeedLevel = 2;
    ShowMap0();
    ShowMap(map1, other);
    EXPECT_EQ(ui->RowOf(UpgradeType::Lane).level->text, "Lvl 4");
    EXPECT_EQ(ui->RowOf(UpgradeType::CarSpeed).level->text, "Lvl 2");
    EXPECT_EQ(ui->RowOf(UpgradeType::Lane).price->text, "1.5M");
}

// After two showings there are two listeners, the foreign one and a single one of the panel's.
// Removing all listeners would leave 1, and adding without removing would give 3.
TEST_F(UpgradeUITest, OnlyThePanelsOwnClickHandlersAreReplaced) {
    int foreign = 0;
    ui->RowOf(UpgradeType::CarSpeed).button->AddListener([&foreign] { ++foreign; });
    ShowMap0();
    ShowMap0();
    EXPECT_EQ(ui->RowOf(UpgradeType::CarSpeed).button->ListenerCount(), 2u);
    // Set by hand because the map's starting money does not pay for the upgrade, and the press has
    // to reach the listeners.
    ui->RowOf(UpgradeType::CarSpeed).button->interactable = true;
    ui->RowOf(UpgradeType::CarSpeed).button->Press();
    EXPECT_EQ(foreign, 1);
}

// The money changes while the panel is hidden, and the button is checked right after it is shown
// with no frame in between, so becoming active must itself bring a refresh.
TEST_F(UpgradeUITest, AHiddenPanelRefreshesAgainOnceShown) {
    ShowMap0();
    ui->gameObject().SetActive(false);
    map.money = 10;
    ui->gameObject().SetActive(true);
    EXPECT_TRUE(ui->RowOf(UpgradeType::Money).button->interactable);
}

}  // namespace
}  // namespace tk
