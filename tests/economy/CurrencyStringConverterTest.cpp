/*
 * Pins the text written for money amounts in three notations, mostly by running one table of
 * amounts through the converter. The converter is static: its notation, its last text and the
 * texts it keeps for reuse outlive a call, so the fixture resets the game's statics around each
 * test. Several tests exist to show that this kept state does not change an answer: they switch
 * notations, put other amounts in between, or return to an amount seen a few rows earlier.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "content/GameStatics.h"
#include "economy/CurrencyStringConverter.h"

namespace tk {
namespace {

// An amount and its text in each notation: the game's suffixes, scientific, engineering.
struct MoneyText {
    double amount;
    std::string text;
    std::string scientific;
    std::string engineering;

    // Suffixes is the fallback, so a notation added to the enum without a column here would be
    // compared with the suffix text.
    const std::string& In(MoneyNotation notation) const {
        if (notation == MoneyNotation::Scientific) return scientific;
        if (notation == MoneyNotation::Engineering) return engineering;
        return text;
    }
};

constexpr MoneyNotation kNotations[] = {MoneyNotation::Suffixes, MoneyNotation::Scientific,
                                        MoneyNotation::Engineering};

// The rows sit on the edges of the rules. The suffix is chosen before rounding, so 999960 reads
// "1000K", while the scientific form carries over to "1e6". Halves go away from zero: 7.5 gives
// "8", -7.5 gives "-8" and 1250 gives "1.3K". Engineering keeps its exponent a multiple of three,
// which turns 2e49 into "20e48".
const std::vector<MoneyText>& Table() {
    static const std::vector<MoneyText> table = {
        {0, "0", "0", "0"},
        {-0.0, "0", "0", "0"},
        {0.3, "", "", ""},
        {7.5, "8", "8", "8"},
        {14.000000059604645, "14", "14", "14"},
        {16.99999988079071, "17", "17", "17"},
        {999.4, "999", "999", "999"},
        {999.5, "1000", "1000", "1000"},
        {1000, "1K", "1e3", "1e3"},
        {1150, "1.2K", "1.2e3", "1.2e3"},
        {1234, "1.2K", "1.2e3", "1.2e3"},
        {1250, "1.3K", "1.3e3", "1.3e3"},
        {1983.5930219113538, "2K", "2e3", "2e3"},
        {3570.4674630867084, "3.6K", "3.6e3", "3.6e3"},
        {41600, "41.6K", "4.2e4", "41.6e3"},
        {999960, "1000K", "1e6", "1e6"},
        {1000000, "1M", "1e6", "1e6"},
        {1497600, "1.5M", "1.5e6", "1.5e6"},
        {3857817600, "3.9B", "3.9e9", "3.9e9"},
        {1e15, "1AA", "1e15", "1e15"},
        {5e48, "5000LL", "5e48", "5e48"},
        {2e49, "2MM", "2e49", "20e48"},
        {1e52, "1NN", "1e52", "10e51"},
        {9.9999e54, "1000NN", "1e55", "10e54"},
        // Rows past "NN", and the scientific form past the last suffix.
        {1e55, "1PP", "1e55", "10e54"},
        {2.5e56, "25PP", "2.5e56", "250e54"},
        {1e58, "1RR", "1e58", "10e57"},
        {4.25e62, "42.5SS", "4.3e62", "425e60"},
        {1e64, "1TT", "1e64", "10e63"},
        {9.9e66, "990TT", "9.9e66", "9.9e66"},
        {1e67, "1e67", "1e67", "10e66"},
        {1.5e70, "1.5e70", "1.5e70", "15e69"},
        {9.96e70, "1e71", "1e71", "99.6e69"},
        {std::numeric_limits<double>::max(), "1.8e308", "1.8e308", "179.8e306"},
        // Not an amount at all: still a text of its own.
        {std::numeric_limits<double>::quiet_NaN(), "NaN", "NaN", "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity", "Infinity", "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity", "-Infinity", "-Infinity"},
        // Negative amounts are below 1000, so they take the whole-number pattern.
        {-7.5, "-8", "-8", "-8"},
        {-1500, "-1500", "-1500", "-1500"},
    };
    return table;
}

class CurrencyStringConverterTest : public ::testing::Test {
  protected:
    // The reset before a test clears what earlier tests in the same program left behind; the one
    // after keeps a changed notation from reaching later ones.
    void SetUp() override { ResetGameStatics(); }
    void TearDown() override { ResetGameStatics(); }
};

TEST_F(CurrencyStringConverterTest, MoneyTexts) {
    for (const MoneyText& row : Table()) {
        EXPECT_EQ(CurrencyStringConverter::ConvertCurrencyToString(row.amount), row.text)
            << "amount " << row.amount;
        // The shared text must follow each call, even for 0.3: the "0" left by the row before has
        // to give way to an empty text.
        EXPECT_EQ(CurrencyStringConverter::number_txt, row.text) << "amount " << row.amount;
    }
}

// One notation after another without a fresh start: a text kept from the notation before is
// never given for the same amount in the next.
TEST_F(CurrencyStringConverterTest, EveryNotationWritesEveryAmountOfTheTable) {
    // The second round is needed to enter Suffixes from Engineering; in the first round it only
    // follows the reset, which already left Suffixes in force.
    for (int round = 0; round < 2; ++round) {
        for (const MoneyNotation notation : kNotations) {
            CurrencyStringConverter::SetNotation(notation);
            EXPECT_EQ(CurrencyStringConverter::Notation(), notation);
            for (const MoneyText& row : Table()) {
                EXPECT_EQ(CurrencyStringConverter::ConvertCurrencyToString(row.amount), row.In(notation))
                    << "amount " << row.amount << " in " << MoneyNotationName(notation);
            }
        }
    }
}

TEST_F(CurrencyStringConverterTest, AChangeOfNotationIsCountedAndAFreshStartGoesBackToSuffixes) {
    // Only the difference from this reading is tested, so the test does not depend on where the
    // counter stands after a reset.
    const uint32_t before = CurrencyStringConverter::NotationChanges();
    CurrencyStringConverter::SetNotation(MoneyNotation::Suffixes);
    EXPECT_EQ(CurrencyStringConverter::NotationChanges(), before) << "the same notation is no change";
    CurrencyStringConverter::SetNotation(MoneyNotation::Engineering);
    EXPECT_EQ(CurrencyStringConverter::NotationChanges(), before + 1);
    // The same 41600 is converted on both sides of the reset, so a text kept from Engineering
    // would show up below as "41.6e3" in place of "41.6K".
    EXPECT_EQ(CurrencyStringConverter::ConvertCurrencyToString(41600), "41.6e3");
    ResetGameStatics();
    EXPECT_EQ(CurrencyStringConverter::Notation(), MoneyNotation::Suffixes);
    EXPECT_EQ(CurrencyStringConverter::ConvertCurrencyToString(41600), "41.6K");
}

// A suffix starts exactly at its own power of ten. LL runs from 1e45 up to 1e49, four powers of
// ten and not three, so 1e48 reads "1000LL" without any rounding.
TEST_F(CurrencyStringConverterTest, BoundsBelongToTheHigherRow) {
    EXPECT_EQ(CurrencyStringConverter::ConvertCurrencyToString(1e6), "1M");
    EXPECT_EQ(CurrencyStringConverter::ConvertCurrencyToString(1e45), "1LL");
    EXPECT_EQ(CurrencyStringConverter::ConvertCurrencyToString(1e48), "1000LL");
    EXPECT_EQ(CurrencyStringConverter::ConvertCurrencyToString(1e49), "1MM");
}

// The converter keeps its last text in a shared value; no amount may ever come back with that text.
TEST_F(CurrencyStringConverterTest, TextNeverDependsOnThePreviousConversion) {
    // The amounts leave different kinds of text behind: a plain number, a suffix, "NaN", an
    // exponent past the last suffix, and an empty text. Three of them are table rows as well, so
    // the same amount twice running is covered; NaN is the awkward one, as it does not compare
    // equal to itself.
    const std::vector<double> before = {
        14.000000059604645, 1e60, std::numeric_limits<double>::quiet_NaN(), 1e300, 0.3,
    };
    for (const MoneyText& row : Table()) {
        for (const double previous : before) {
            CurrencyStringConverter::ConvertCurrencyToString(previous);
            EXPECT_EQ(CurrencyStringConverter::ConvertCurrencyToString(row.amount), row.text)
                << "amount " << row.amount << " after " << previous;
        }
    }
}

// Recent texts are kept for amounts that come back: an amount seen one, a few or many amounts
// ago reads as it did the first time, and so does the shared last text.
TEST_F(CurrencyStringConverterTest, AnAmountComingBackReadsAsItDidFirst) {
    const std::vector<MoneyText>& table = Table();
    // With a gap of 3, row 5 is converted and then row 2 again, then row 6 and row 3. Each gap
    // starts from reset statics, so it does not lean on the texts of the gap before.
    for (std::size_t gap = 1; gap <= 6; ++gap) {
        ResetGameStatics();
        for (std::size_t i = 0; i < table.size(); ++i) {
            EXPECT_EQ(CurrencyStringConverter::ConvertCurrencyToString(table[i].amount), table[i].text);
            // The first rows have nothing that far back, and i - gap is unsigned, so it would wrap
            // to a huge index.
            if (i < gap) continue;
            const MoneyText& back = table[i - gap];
            EXPECT_EQ(CurrencyStringConverter::ConvertCurrencyToString(back.amount), back.text)
                << "amount " << back.amount << " again, " << gap << " amounts later";
            EXPECT_EQ(CurrencyStringConverter::number_txt, back.text);
        }
    }
}

TEST_F(CurrencyStringConverterTest, ResetForgetsTheLastText) {
    CurrencyStringConverter::ConvertCurrencyToString(1500);
    EXPECT_EQ(CurrencyStringConverter::number_txt, "1.5K");
    ResetGameStatics();
    EXPECT_EQ(CurrencyStringConverter::number_txt, "");
}

// Index 0 is "K" because amounts below 1000 carry no suffix. Index 20 is the last one, and a
// number on either side of the list gives an empty text.
TEST_F(CurrencyStringConverterTest, NumberRepOutsideTheListIsEmpty) {
    EXPECT_EQ(CurrencyStringConverter::GetNumberRep(0), "K");
    EXPECT_EQ(CurrencyStringConverter::GetNumberRep(14), "LL");
    EXPECT_EQ(CurrencyStringConverter::GetNumberRep(20), "TT");
    EXPECT_EQ(CurrencyStringConverter::GetNumberRep(21), "");
    EXPECT_EQ(CurrencyStringConverter::GetNumberRep(-1), "");
}

}  // namespace
}  // namespace tk
