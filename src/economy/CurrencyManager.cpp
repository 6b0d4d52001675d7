/*
 * Passes credits and charges on to the Currency of the shown map and reports credits to the income
 * record. Init or SceneChange must set that currency first.
 */
#include "economy/CurrencyManager.h"

#include "economy/Currency.h"
#include "economy/IncomeBySource.h"

namespace tk {

void CurrencyManager::Init(UpgradeShop* shop, Currency* shownCurrency) {
    upgradeShop = shop;
    currency = shownCurrency;
}

void CurrencyManager::SceneChange(Currency* shownCurrency) {
    currency = shownCurrency;
}

void CurrencyManager::IncreaseCurrency(double money, MoneySource source) {
    if (!currency) return;
    if (source == MoneySource::Tolls) ++tollsPaid_;
    currency->IncreaseCurrencyFromToll(money);
    RecordCredit(money, source);
}

void CurrencyManager::RecordCredit(double money, MoneySource source) {
    // The map number comes from the bound record, so without one nothing is counted.
    if (!incomeBySource || !currency || !currency->GetSceneData()) return;
    incomeBySource->Credit(money, source, currency->GetSceneData()->sceneNumber);
}

void CurrencyManager::UpgradeBought(double money) {
    // The test also fails on a null currency, so the pointer holds here.
    if (IsEnoughMoney(money)) currency->UpgradeBought(money);
}

bool CurrencyManager::IsEnoughMoney(double price) const {
    return currency && currency->IsEnoughMoney(price);
}

}  // namespace tk
