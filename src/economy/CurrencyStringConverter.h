#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tk {

// How amounts of a thousand and more are written; the player picks one. Smaller amounts are
// whole numbers in every notation. Stored as its number: the order is part of the save.
enum class MoneyNotation : int32_t {
    Suffixes = 0,     // "1.5K", "3.9B"
    Scientific = 1,   // "1.5e3", "3.9e9"
    Engineering = 2,  // "1.5e3", "3.9e9", "41.6e3": exponents in steps of three
};
inline constexpr int kMoneyNotationCount = 3;
std::string_view MoneyNotationName(MoneyNotation notation);  // "suffixes", "scientific", "engineering"

// The one money format of the game: a short number and a letter suffix (1500 → "1.5K",
// 3 857 817 600 → "3.9B"), or the powers of ten the player chose instead. Every money text
// (balance, prices, income over a gate, offline gains, bonus money) goes through here so they all
// read the same.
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

    // The notation every conversion from now on writes in; the game's suffixes until set.
    static void SetNotation(MoneyNotation notation);
    static MoneyNotation Notation();
    // Counts the changes of notation, so that a text kept for an unchanged amount knows it is stale.
    static uint32_t NotationChanges();

    // Forgets the last conversion and the notation, as a fresh start of the app would.
    static void ResetStatics();
};

}  // namespace tk
