#include "economy/Currency.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/Log.h"

namespace tk {

namespace {

// A balance that once becomes NaN or infinite can never be spent or shown again, so an amount
// that is not a finite number is refused rather than added.
bool IsFiniteAmount(double amount, const char* what) {
    if (std::isfinite(amount)) return true;
    Log::Write(fmt::format("Currency: ignored {} of {}", what, amount));
    return false;
}

}  // namespace

void Currency::Init(SceneData& record) {
    sceneData = &record;
}

void Currency::IncreaseCurrencyFromToll(double moneyLevel) {
    if (!sceneData || !IsFiniteAmount(moneyLevel, "a credit")) return;
    currencyIncrease = moneyLevel;
    sceneData->money += moneyLevel;
}

bool Currency::IsEnoughMoney(double price) const {
    return sceneData && price <= sceneData->money;
}

void Currency::UpgradeBought(double price) {
    if (!sceneData || !IsFiniteAmount(price, "a charge")) return;
    sceneData->money -= price;
}

}  // namespace tk
