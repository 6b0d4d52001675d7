#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "economy/MoneySource.h"
#include "economy/TollSplit.h"
#include "engine/Component.h"

namespace tk {

class BonusMultipliers;

// Where each map's money came from since the program started: every credit of the ledger is
// added here under its source, and written as a "money" line of the event log. Tolls come a few
// times a second, so their lines (the plain toll, the taps' share, the boosters' share) sum up a
// minute of play each, and whatever is pending goes out at a pause and at the quit; a bonus gets
// a line of its own at once.
class IncomeBySource : public Component {
  public:
    static constexpr double kTollLineSeconds = 60.0;
    using Sums = std::array<double, kMoneySourceCount>;

    // Set by the scene: the dump lists this many maps, credited or not.
    int mapCount = 0;

    void Awake() override;
    void Update() override;

    // `amount` went to map `map`. A toll is split by the factors in force right now (see TollShares):
    // what it would have paid at the plain pace and money per car stays a toll, the uplift goes to
    // the taps and the boosters.
    void Credit(double amount, MoneySource source, int map);

    // The sums of the maps credited so far, map by map.
    const std::vector<Sums>& ByMap() const { return byMap_; }
    Sums Total() const;
    double Total(MoneySource source) const { return Total()[static_cast<std::size_t>(source)]; }

    // {"total": {source: amount, ...}, "byMap": [{...}, ...]}, every source named in each.
    nlohmann::ordered_json DumpState() const;

    // Writes the pending toll lines now.
    void WritePending();

  private:
    struct Pending {
        Sums amounts{};
        std::array<int64_t, kMoneySourceCount> credits{};
    };

    void Add(double amount, MoneySource source, int map);
    void AddTollShares(const TollShares& shares, int map);
    void Grow(std::size_t maps);
    const BonusMultipliers* Multipliers();

    std::vector<Sums> byMap_;
    std::vector<Pending> pending_;
    double sinceLine_ = 0;
    TollSplitter splitter_;
    const BonusMultipliers* multipliers_ = nullptr;
    bool multipliersSought_ = false;
};

}  // namespace tk
