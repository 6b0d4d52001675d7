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
    void OnEnable() override { EventManager::watchRewarded.Subscribe<&AdvertRequests::Heard>(this); }
    void OnDisable() override { EventManager::watchRewarded.Unsubscribe<&AdvertRequests::Heard>(this); }
    void Heard(RewardedAdType t, std::function<void()> action) {
        types.push_back(t);
        if (action) ++withCallback;
    }
};

// The panel with every widget, and maps whose controllers own `lanes` lane controllers each.
class UpgradeUITest : public testing::LedgerFixture {
  protected:
    UpgradeUITest() {
        GameObject* panel = world.CreateObject("UpgradePanel");
        ui = panel->AddComponent<UpgradeUI>();
        ui->upgradeShop = shop;
        Main(panel, "carUpgrade", ui->carUpgradeButton, ui->carUpgradePriceTxt, ui->carUpgradeLevelTxt,
             ui->carUpgradeRewardedImg);
        Main(panel, "gateUpgrade", ui->gateUpgradeButton, ui->gateUpgradePriceTxt, ui->gateUpgradeLevelTxt,
             ui->gateUpgradeRewardedImg);
        Main(panel, "moneyUpgrade", ui->moneyUpgradeButton, ui->moneyUpgradePriceTxt,
             ui->moneyUpgradeLevelTxt, ui->moneyUpgradeRewardedImg);
        Main(panel, "laneUpgrade", ui->laneUpgradeButton, ui->laneUpgradePriceTxt, ui->laneUpgradeLevelTxt,
             ui->laneUpgradeRewardedImg);
        Main(panel, "carSpawnUpgrade", ui->carSpawnUpgradeButton, ui->carSpawnUpgradePriceTxt,
             ui->carSpawnLevelTxt, ui->carSpawnUpgradeRewardedImg);
        City(panel, "cityGrowth", ui->cityGrowth, ui->cityGrowthUpgradePriceTxt, ui->cityGrowthLevelTxt,
             ui->cityGrowthExplanationText);
        City(panel, "cityBuildings", ui->cityBuildings, ui->cityBuildingsUpgradePriceTxt,
             ui->cityBuildingsLevelTxt, ui->cityBuildingsExplanationText);
        City(panel, "ship", ui->ship, ui->shipUpgradePriceTxt, ui->shipUpgradeLevelTxt,
             ui->shipExplanationText);
        adverts = world.CreateObject("AdManager")->AddComponent<AdvertRequests>();
        map0 = MakeMap("Scene 0", 3);
    }

    Scene_Manager* MakeMap(const std::string& name, int lanes) {
        GameObject* root = world.CreateObject(name);
        auto* controller = root->AddComponent<Scene_Manager>();
        for (int i = 0; i < lanes; ++i) {
            auto* lane = world.CreateObject("Lane " + std::to_string(i), root)->AddComponent<LaneManager>();
            lane->laneNo = i;
            controller->laneManagerList.push_back(lane);
            controller->lanePosition.push_back({0, 0, 0});
        }
        root->SetActive(false);
        return controller;
    }

    // What the game manager does to show a map: hide the others, initialise this one.
    void ShowMap(Scene_Manager* controller, SceneData& record) {
        for (Scene_Manager* other : {map0, map1})
            if (other && other != controller) other->gameObject().SetActive(false);
        controller->InitScene(currencyManager, shop, ui, nullptr, record, 0, nullptr);
    }
    void ShowMap0() { ShowMap(map0, map); }

    void Main(GameObject* panel, const std::string& name, Button*& button, Text*& price, Text*& level,
              GameObject*& badge) {
        GameObject* b = world.CreateObject(name + "Button", panel);
        button = b->AddComponent<Button>();
        price = world.CreateObject(name + "PriceTxt", b)->AddComponent<Text>();
        level = world.CreateObject(name + "LevelTxt", b)->AddComponent<Text>();
        badge = world.CreateObject(name + "RewardedImg", b);
        badge->SetActive(false);
    }
    void City(GameObject* panel, const std::string& name, Button*& button, Text*& price, Text*& level,
              Text*& explanation) {
        GameObject* b = world.CreateObject(name, panel);
        button = b->AddComponent<Button>();
        price = world.CreateObject(name + "UpgradePriceTxt", b)->AddComponent<Text>();
        level = world.CreateObject(name + "LevelTxt", b)->AddComponent<Text>();
        explanation = world.CreateObject(name + "ExplanationText", b)->AddComponent<Text>();
    }

    // Prices at these levels: standard 10 × 1.7^5 ≈ 142, lane (3 open of 5) 41 600.
    void MakeMainUpgradesDear() {
        map.moneyLevel = 5;
        map.carSpawnRateLevel = 5;
        map.tollSpeedLevel = 5;
        map.carSpeedLevel = 5;
    }

    bool Offered(GameObject* badge, Text* price) const {
        return badge->activeSelf() && !price->gameObject().activeSelf();
    }

    LogCapture quiet;  // lanes without cars or gates say so; not what these tests look at
    UpgradeUI* ui = nullptr;
    AdvertRequests* adverts = nullptr;
    Scene_Manager* map0 = nullptr;
    Scene_Manager* map1 = nullptr;
};

TEST_F(UpgradeUITest, ShowsPricesLevelsAndExplanationsOfTheShownMap) {
    map.carSpeedLevel = 1;
    map.tollSpeedLevel = 9;
    map.moneyLevel = 0;
    map.carSpawnRateLevel = 2;
    map.cityGrowthLevel = 1;
    map.cityBuildingsLevel = 0;
    map.shipLevel = 1;
    ShowMap0();
    EXPECT_EQ(ui->carUpgradePriceTxt->text, "17");
    EXPECT_EQ(ui->gateUpgradePriceTxt->text, "2K");
    EXPECT_EQ(ui->moneyUpgradePriceTxt->text, "10");
    EXPECT_EQ(ui->carSpawnUpgradePriceTxt->text, "29");
    EXPECT_EQ(ui->laneUpgradePriceTxt->text, "100");
    EXPECT_EQ(ui->carUpgradeLevelTxt->text, "Lvl 1");
    EXPECT_EQ(ui->gateUpgradeLevelTxt->text, "Lvl 9");
    EXPECT_EQ(ui->laneUpgradeLevelTxt->text, "Lvl 1");
    EXPECT_EQ(ui->carSpawnLevelTxt->text, "Lvl 2");
    EXPECT_EQ(ui->cityGrowthUpgradePriceTxt->text, "20K");
    EXPECT_EQ(ui->shipUpgradePriceTxt->text, "2M");
    EXPECT_EQ(ui->cityGrowthExplanationText->text, "Increase Money Earned 20%");
    EXPECT_EQ(ui->cityBuildingsExplanationText->text, "Increase Toll Speed 10%");
    EXPECT_EQ(ui->shipExplanationText->text, "Increase Offline Gains 20%");
}

TEST_F(UpgradeUITest, WithEveryLaneOpenTheLaneReadsMaxAndCannotBeBought) {
    map.unlockedLaneCount = 3;
    map.money = 1e12;
    ShowMap0();
    EXPECT_EQ(ui->laneUpgradePriceTxt->text, "Max");
    EXPECT_EQ(ui->laneUpgradeLevelTxt->text, "Lvl 3");
    EXPECT_FALSE(ui->laneUpgradeButton->interactable);
    ui->BuyLaneAction();  // even a stray call opens nothing past the last lane
    EXPECT_EQ(map.unlockedLaneCount, 3);
    EXPECT_EQ(map.money, 1e12);
}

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

class UpgradeUICityMaxTest : public UpgradeUITest, public ::testing::WithParamInterface<CityMaxCase> {};

TEST_P(UpgradeUICityMaxTest, AtItsMaximumACityUpgradeReadsMaxAndCannotBeBought) {
    const CityMaxCase& c = GetParam();
    map.money = 1e12;
    c.level(map) = c.at - 1;
    ShowMap0();
    EXPECT_TRUE(c.button(*ui)->interactable);
    EXPECT_NE(c.price(*ui)->text, "Max");
    ASSERT_TRUE(c.button(*ui)->Press());
    EXPECT_EQ(c.level(map), c.at);
    EXPECT_EQ(c.price(*ui)->text, "Max");
    EXPECT_FALSE(c.button(*ui)->interactable);
}

INSTANTIATE_TEST_SUITE_P(
    Maximums, UpgradeUICityMaxTest,
    ::testing::Values(CityMaxCase{"Growth", [](SceneData& d) -> int32_t& { return d.cityGrowthLevel; }, 3,
                                  [](UpgradeUI& u) { return u.cityGrowth; },
                                  [](UpgradeUI& u) { return u.cityGrowthUpgradePriceTxt; }},
                      CityMaxCase{"Buildings", [](SceneData& d) -> int32_t& { return d.cityBuildingsLevel; },
                                  2, [](UpgradeUI& u) { return u.cityBuildings; },
                                  [](UpgradeUI& u) { return u.cityBuildingsUpgradePriceTxt; }}),
    [](const auto& info) { return info.param.name; });

TEST_F(UpgradeUITest, TheShipReadsMaxFromLevelTwoButCanBeBoughtOnceMore) {
    map.shipLevel = 2;
    map.money = 65000000;
    ShowMap0();
    EXPECT_EQ(ui->shipUpgradePriceTxt->text, "Max");
    ASSERT_TRUE(ui->ship->interactable);
    ASSERT_TRUE(ui->ship->Press());
    EXPECT_EQ(map.shipLevel, 3);
    EXPECT_EQ(map.money, 0.0);
    EXPECT_FALSE(ui->ship->interactable);
}

TEST_F(UpgradeUITest, ATapBuysTheUpgradeAndRefreshesThePanel) {
    map.money = 27;
    ShowMap0();
    ASSERT_TRUE(ui->carUpgradeButton->Press());
    EXPECT_EQ(map.carSpeedLevel, 1);
    EXPECT_EQ(map.money, 17.0);
    EXPECT_EQ(ui->carUpgradePriceTxt->text, "17");
    EXPECT_EQ(ui->carUpgradeLevelTxt->text, "Lvl 1");
    EXPECT_TRUE(ui->carUpgradeButton->interactable);  // the next price, 16.99999988…, fits in the 17 left
    EXPECT_EQ(shop->upgradesBoughtCount, 1);
}

TEST_F(UpgradeUITest, BuyingALaneOpensTheNextLaneOfTheMap) {
    map.money = 100;
    ShowMap0();
    ASSERT_TRUE(ui->laneUpgradeButton->Press());
    EXPECT_EQ(map.unlockedLaneCount, 2);
    EXPECT_EQ(ui->laneUpgradeLevelTxt->text, "Lvl 2");
    EXPECT_EQ(ui->laneUpgradePriceTxt->text, "1.6K");
}

// The panel refreshes every second of real time, also while the game is paused.
TEST_F(UpgradeUITest, UsabilityFollowsTheMoneyEverySecondOfRealTime) {
    ShowMap0();
    EXPECT_FALSE(ui->moneyUpgradeButton->interactable);
    world.time.timeScale = 0;
    map.money = 10;
    Frames(30);
    EXPECT_FALSE(ui->moneyUpgradeButton->interactable);
    Frames(31);
    EXPECT_TRUE(ui->moneyUpgradeButton->interactable);
}

TEST_F(UpgradeUITest, TenPaidPurchasesMakeNoOffer) {
    shop->upgradesBoughtCount = 10;
    map.money = 1e6;
    ShowMap0();
    EXPECT_FALSE(ui->IsRewardedUpgradeActive());
    EXPECT_EQ(ui->ActiveRewardedUpgradeType(), UpgradeType::empty);
    EXPECT_FALSE(ui->moneyUpgradeRewardedImg->activeSelf());
}

struct OfferCase {
    std::string name;
    std::function<void(SceneData&)> arrange;
    UpgradeType offered;  // empty: no offer
};
void PrintTo(const OfferCase& c, std::ostream* os) {
    *os << c.name;
}

class UpgradeUIOfferTest : public UpgradeUITest, public ::testing::WithParamInterface<OfferCase> {};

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
    } mains[] = {
        {UpgradeType::CarSpeed, ui->carUpgradeRewardedImg, ui->carUpgradePriceTxt, ui->carUpgradeButton},
        {UpgradeType::TollSpeed, ui->gateUpgradeRewardedImg, ui->gateUpgradePriceTxt, ui->gateUpgradeButton},
        {UpgradeType::Money, ui->moneyUpgradeRewardedImg, ui->moneyUpgradePriceTxt, ui->moneyUpgradeButton},
        {UpgradeType::Lane, ui->laneUpgradeRewardedImg, ui->laneUpgradePriceTxt, ui->laneUpgradeButton},
        {UpgradeType::CarSpawn, ui->carSpawnUpgradeRewardedImg, ui->carSpawnUpgradePriceTxt,
         ui->carSpawnUpgradeButton}};
    for (const auto& m : mains) {
        const bool isOffered = m.type == GetParam().offered;
        EXPECT_EQ(m.badge->activeSelf(), isOffered) << static_cast<int>(m.type);
        EXPECT_EQ(m.price->gameObject().activeSelf(), !isOffered) << static_cast<int>(m.type);
        if (isOffered) {
            EXPECT_TRUE(m.button->interactable);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Choices, UpgradeUIOfferTest,
                         ::testing::Values(OfferCase{"MoneyBeforeTrafficAndToll",
                                                     [](SceneData& d) { d.money = 10; }, UpgradeType::Money},
                                           OfferCase{"TrafficWhenMoneyIsDear",
                                                     [](SceneData& d) {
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
                                                         d.money = 41600;
                                                     },
                                                     UpgradeType::CarSpeed}),
                         [](const auto& info) { return info.param.name; });

TEST_F(UpgradeUITest, AnOfferedLaneStaysUsableAtEveryRefreshUntilItsAdvertIsWatched) {
    shop->upgradesBoughtCount = 11;
    MakeMainUpgradesDear();
    map.money = 100;
    ShowMap0();
    ASSERT_EQ(ui->ActiveRewardedUpgradeType(), UpgradeType::Lane);
    map.money = 0;
    for (int second = 0; second < 3; ++second) {
        Frames(61);
        EXPECT_TRUE(ui->laneUpgradeButton->interactable);
        EXPECT_TRUE(Offered(ui->laneUpgradeRewardedImg, ui->laneUpgradePriceTxt));
    }
    // A tap asks for the advert instead of buying.
    ASSERT_TRUE(ui->laneUpgradeButton->Press());
    EXPECT_EQ(adverts->types, std::vector<RewardedAdType>{RewardedAdType::UpgradeButton});
    EXPECT_EQ(adverts->withCallback, 0);
    EXPECT_EQ(map.unlockedLaneCount, 1);
}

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
    EXPECT_EQ(shop->upgradesBoughtCount, 1);
    EXPECT_FALSE(ui->IsRewardedUpgradeActive());
    EXPECT_EQ(ui->ActiveRewardedUpgradeType(), UpgradeType::empty);
    EXPECT_FALSE(ui->moneyUpgradeRewardedImg->activeSelf());
    EXPECT_TRUE(ui->moneyUpgradePriceTxt->gameObject().activeSelf());
    EXPECT_EQ(ui->moneyUpgradePriceTxt->text, "17");
}

// The reward pop-up may hear of the advert before the panel grants the upgrade or after: either
// way it is told the same upgrade and level.
TEST_F(UpgradeUITest, TheFreeUpgradeOfAnAdvertIsTheSameBeforeAndAfterItIsGranted) {
    EXPECT_EQ(ui->FreeUpgradeOfAdvert().type, UpgradeType::empty);
    shop->upgradesBoughtCount = 11;
    map.money = 10;
    map.moneyLevel = 6;
    map.carSpawnRateLevel = 6;
    map.tollSpeedLevel = 6;
    map.carSpeedLevel = 3;
    map.unlockedLaneCount = 2;
    ShowMap0();
    ASSERT_EQ(ui->ActiveRewardedUpgradeType(), UpgradeType::CarSpeed);
    const UpgradeUI::FreeUpgrade before = ui->FreeUpgradeOfAdvert();
    EXPECT_EQ(before.type, UpgradeType::CarSpeed);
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
    const std::size_t routines = world.routines().Count();
    ShowMap(map1, other);
    ShowMap0();
    ShowMap(map1, other);
    ShowMap0();
    EXPECT_EQ(world.routines().Count(), routines);
    EXPECT_EQ(EventManager::rewardedWatchComplete.Count(), 1u);
    EXPECT_EQ(ui->carUpgradeButton->ListenerCount(), 1u);

    shop->upgradesBoughtCount = 11;
    map.money = 10;
    Frames(61);
    ASSERT_EQ(ui->ActiveRewardedUpgradeType(), UpgradeType::Money);
    EventManager::RewardedWatchComplete(RewardedAdType::UpgradeButton);
    EXPECT_EQ(map.moneyLevel, 1);
    EXPECT_EQ(shop->upgradesBoughtCount, 1);
}

TEST_F(UpgradeUITest, ASwitchRebindsThePanelToTheNewMapAtOnce) {
    map1 = MakeMap("Scene 1", 5);
    SceneData other;
    other.unlockedLaneCount = 4;
    other.carSpeedLevel = 2;
    ShowMap0();
    ShowMap(map1, other);
    EXPECT_EQ(ui->laneUpgradeLevelTxt->text, "Lvl 4");
    EXPECT_EQ(ui->carUpgradeLevelTxt->text, "Lvl 2");
    EXPECT_EQ(ui->laneUpgradePriceTxt->text, "1.5M");
}

TEST_F(UpgradeUITest, OnlyThePanelsOwnClickHandlersAreReplaced) {
    int foreign = 0;
    ui->carUpgradeButton->AddListener([&foreign] { ++foreign; });
    ShowMap0();
    ShowMap0();
    EXPECT_EQ(ui->carUpgradeButton->ListenerCount(), 2u);
    ui->carUpgradeButton->interactable = true;
    ui->carUpgradeButton->Press();
    EXPECT_EQ(foreign, 1);
}

TEST_F(UpgradeUITest, AHiddenPanelRefreshesAgainOnceShown) {
    ShowMap0();
    ui->gameObject().SetActive(false);
    map.money = 10;
    ui->gameObject().SetActive(true);
    EXPECT_TRUE(ui->moneyUpgradeButton->interactable);
}

}  // namespace
}  // namespace tk
