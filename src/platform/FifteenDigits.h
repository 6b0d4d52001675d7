#pragma once

#include <cstdint>

namespace tk {

// 10^0 to 10^17, for the digit arithmetic of money amounts.
inline constexpr uint64_t kPowersOfTen[] = {1,
                                            10,
                                            100,
                                            1'000,
                                            10'000,
                                            100'000,
                                            1'000'000,
                                            10'000'000,
                                            100'000'000,
                                            1'000'000'000,
                                            10'000'000'000,
                                            100'000'000'000,
                                            1'000'000'000'000,
                                            10'000'000'000'000,
                                            100'000'000'000'000,
                                            1'000'000'000'000'000,
                                            10'000'000'000'000'000,
                                            100'000'000'000'000'000};

// |amount| to 15 significant decimal digits, rounded to the nearest from its exact binary value:
// digits × 10^(exponent − 14), with 10^14 <= digits < 10^15 (0 and exponent 0 for a zero). What
// fmt's "{:.14e}" writes, as a number. The amount must be finite.
struct FifteenDigits {
    uint64_t digits = 0;
    int exponent = 0;
    bool operator==(const FifteenDigits&) const = default;
};

// The interface texts take every amount through here, several times a frame: this one starts from
// the shortest decimal that reads back as the amount, which fixes the fifteen digits unless its
// further digits are exactly a half, and leaves those to the one below.
FifteenDigits RoundToFifteenDigits(double amount);

// The same from fmt's "{:.14e}", digit by digit: exact for every amount, and several times slower.
FifteenDigits RoundToFifteenDigitsByFormatting(double amount);

}  // namespace tk
