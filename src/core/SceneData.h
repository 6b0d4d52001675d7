#pragma once

#include <cstdint>
#include <string>

namespace tk {

// The saved state of one map. Plain data: every component of the map shares this very object.
// VisitFields lists the stored members in declaration order; that order is the key order of the saved JSON.
class SceneData {
  public:
    double& Money() { return money; }
    bool& IsUnlocked() { return isUnlocked; }
    int32_t& CarSpeedLevel() { return carSpeedLevel; }
    int32_t& CarSpawnRateLevel() { return carSpawnRateLevel; }
    int32_t& TollSpeedLevel() { return tollSpeedLevel; }
    int32_t& MoneyLevel() { return moneyLevel; }
    int32_t& UnlockedLaneCount() { return unlockedLaneCount; }
    std::string& LastOnline() { return lastOnline; }
    int32_t& SceneNumber() { return sceneNumber; }
    int32_t& CityGrowthLevel() { return cityGrowthLevel; }
    int32_t& CityBuildingsLevel() { return cityBuildingsLevel; }
    int32_t& ShipLevel() { return shipLevel; }
    std::string& PaidUntil() { return paidUntil; }

    template <class Visitor>
    void VisitFields(Visitor&& v) {
        v("money", money);
        v("isUnlocked", isUnlocked);
        v("carSpeedLevel", carSpeedLevel);
        v("carSpawnRateLevel", carSpawnRateLevel);
        v("tollSpeedLevel", tollSpeedLevel);
        v("moneyLevel", moneyLevel);
        v("unlockedLaneCount", unlockedLaneCount);
        v("lastOnline", lastOnline);
        v("sceneNumber", sceneNumber);
        v("cityGrowthLevel", cityGrowthLevel);
        v("cityBuildingsLevel", cityBuildingsLevel);
        v("shipLevel", shipLevel);
        v("paidUntil", paidUntil);
    }

    double money = 0;
    bool isUnlocked = false;
    int32_t carSpeedLevel = 0;
    int32_t carSpawnRateLevel = 0;
    int32_t tollSpeedLevel = 0;
    int32_t moneyLevel = 0;
    int32_t unlockedLaneCount = 1;
    std::string lastOnline;
    int32_t sceneNumber = 0;
    int32_t cityGrowthLevel = 0;
    int32_t cityBuildingsLevel = 0;
    int32_t shipLevel = 0;
    // How far the map's time away has been paid, as a date-time text; empty when never (a save from
    // before this member reads so). A clock set forward, paid and set back pays nothing again until
    // it passes this point.
    std::string paidUntil;
};

}  // namespace tk
