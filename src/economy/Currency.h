#pragma once

#include "core/SceneData.h"

namespace tk {

// The money of one map, reached through its record. The map controller makes a fresh one each time
// it shows its map; the currency manager points at the one of the shown map.
class Currency {
  public:
    Currency() = default;
    explicit Currency(SceneData& sceneData) { Init(sceneData); }

    // The last amount credited; kept for inspection, nothing reads it.
    double currencyIncrease = 1.0;

    void Init(SceneData& sceneData);

    void IncreaseCurrencyFromToll(double moneyLevel);
    // Equal money is enough: a price equal to the balance passes.
    bool IsEnoughMoney(double price) const;
    // Deducts without testing; the caller has tested.
    void UpgradeBought(double price);

    // The bound record, or null before Init.
    SceneData* GetSceneData() const { return sceneData; }

  private:
    SceneData* sceneData = nullptr;  // not owned
};

}  // namespace tk
