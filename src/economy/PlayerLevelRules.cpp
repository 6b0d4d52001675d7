#include "economy/PlayerLevelRules.h"

#include <cmath>

namespace tk {

double PlayerLevelRules::CalculateRequiredXp(int32_t level) {
    const float base = level <= 2 ? 100.0f : (level <= 5 ? 500.0f : 1000.0f);
    // The stored requirements were produced in single precision (1.4 is 1.399999976158142), and the
    // level table players see depends on it, so power and product are each rounded to float. The
    // power is the exact one rounded once: powf itself is a unit in the last place off at some
    // levels (94, 146, 224, 235), and the double power rounded to float is not.
    // The exponent is formed in 64 bits: level + 1 would overflow int32 for a corrupt level of INT32_MAX.
    // Absurd levels end in +infinity (huge) or 0 (very negative), never in undefined behaviour.
    const float exponent = static_cast<float>(static_cast<int64_t>(level) + 1);
    const float power =
        static_cast<float>(std::pow(static_cast<double>(1.4f), static_cast<double>(exponent)));
    const float required = base * power;
    return static_cast<double>(required);
}

}  // namespace tk
