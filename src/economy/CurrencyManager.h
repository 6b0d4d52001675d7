#pragma once

#include <cstdint>

#include "economy/MoneySource.h"
#include "engine/Component.h"

namespace tk {

class Currency;
class IncomeBySource;
class UpgradeShop;

// The one ledger of the game: every credit and every purchase goes through here, so that all money
// moves land on the map that is shown. Before the first map is shown it has no currency, and then
// credits and charges do nothing and nothing is affordable.
class CurrencyManager : public Component {
  public:
    // Set by the scene: hears of every credit and where it came from.
    IncomeBySource* incomeBySource = nullptr;

    // Called at every map initialisation: from now on money moves go to this map.
    void Init(UpgradeShop* upgradeShop, Currency* currency);
    void SceneChange(Currency* currency);

    void IncreaseCurrency(double money, MoneySource source);
    // Money that reached the shown map past the ledger (the debug panel sets the balance itself):
    // only counted under its source.
    void RecordCredit(double money, MoneySource source);
    // Charges only when the balance covers the amount; otherwise nothing changes and nobody is told.
    void UpgradeBought(double money);
    bool IsEnoughMoney(double price) const;
    // Cars that have paid since the game started, one credit each: what the coins' sound follows.
    int64_t TollsPaid() const { return tollsPaid_; }

    Currency* GetCurrency() const { return currency; }
    UpgradeShop* GetUpgradeShop() const { return upgradeShop; }

  private:
    Currency* currency = nullptr;        // owned by the shown map's controller
    UpgradeShop* upgradeShop = nullptr;  // kept for the shop's sake; the ledger itself never uses it
    int64_t tollsPaid_ = 0;
};

}  // namespace tk
