#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tk {

// The one money format of the game: a short number and a letter suffix (1500 → "1.5K",
// 3 857 817 600 → "3.9B"). Every money text (balance, prices, income over a gate, offline gains,
// bonus money) goes through here so they all read the same.
class CurrencyStringConverter {
  public:
    // The doubled-letter suffixes skip I, O and Q, which players misread as 1 and 0.
    static constexpr std::array<std::string_view, 21> numberRepresentationsList = {
        "K",  "M",  "B",  "T",  "AA", "BB", "CC", "DD", "EE", "FF", "GG",
        "HH", "JJ", "KK", "LL", "MM", "NN", "PP", "RR", "SS", "TT"};

    // Pattern of the number in front of a suffix.
    static constexpr std::string_view strFormat = "#.#";

    // Text of the most recent conversion; empty before the first. Main thread only.
    static inline std::string number_txt;

    static std::string ConvertCurrencyToString(double currency);

    // The conversion itself; also stores the result in number_txt.
    static std::string GetCurrencyString(double number);

    // Suffix number i; empty text for an index outside the list.
    static std::string GetNumberRep(int i);

    // Forgets the last conversion, as a fresh start of the app would.
    static void ResetStatics();
};

}  // namespace tk
