#pragma once

#include "engine/Component.h"

namespace tk {

class Currency;
class UpgradeShop;

// The one ledger of the game: every credit and every purchase goes through here, so that all money
// moves land on the map that is shown. Before the first map is shown it has no currency, and then
// credits and charges do nothing and nothing is affordable.
class CurrencyManager : public Component {
  public:
    // Called at every map initialisation: from now on money moves go to this map.
    void Init(UpgradeShop* upgradeShop, Currency* currency);
    void SceneChange(Currency* currency);

    void IncreaseCurrency(double money);
    // Charges only when the balance covers the amount; otherwise nothing changes and nobody is told.
    void UpgradeBought(double money);
    bool IsEnoughMoney(double price) const;

    Currency* GetCurrency() const { return currency; }
    UpgradeShop* GetUpgradeShop() const { return upgradeShop; }

  private:
    Currency* currency = nullptr;        // owned by the shown map's controller
    UpgradeShop* upgradeShop = nullptr;  // kept for the shop's sake; the ledger itself never uses it
};

}  // namespace tk
