/*
 * Forwards money moves to the bound currency, which Init or SceneChange must replace before the
 * old one is destroyed.
 */
#include "economy/CurrencyManager.h"

#include "economy/Currency.h"

namespace tk {

void CurrencyManager::Init(UpgradeShop* shop, Currency* shownCurrency) {
    upgradeShop = shop;
    currency = shownCurrency;
}

void CurrencyManager::SceneChange(Currency* shownCurrency) {
    currency = shownCurrency;
}

void CurrencyManager::IncreaseCurrency(double money) {
    if (currency) currency->IncreaseCurrencyFromToll(money);
}

void CurrencyManager::UpgradeBought(double money) {
    // IsEnoughMoney is false for a null currency, so the dereference is never reached without one.
    if (IsEnoughMoney(money)) currency->UpgradeBought(money);
}

bool CurrencyManager::IsEnoughMoney(double price) const {
    return currency && currency->IsEnoughMoney(price);
}

}  // namespace tk
