#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "content/GameStatics.h"
#include "economy/CurrencyStringConverter.h"

namespace tk {
namespace {

struct MoneyText {
    double amount;
    std::string text;
};

const std::vector<MoneyText>& Table() {
    static const std::vector<MoneyText> table = {
        {0, "0"},
        {-0.0, "0"},
        {0.3, ""},
        {7.5, "8"},
        {14.000000059604645, "14"},
        {16.99999988079071, "17"},
        {999.4, "999"},
        {999.5, "1000"},
        {1000, "1K"},
        {1150, "1.2K"},
        {1234, "1.2K"},
        {1250, "1.3K"},
        {1983.5930219113538, "2K"},
        {3570.4674630867084, "3.6K"},
        {41600, "41.6K"},
        {999960, "1000K"},
        {1000000, "1M"},
        {1497600, "1.5M"},
        {3857817600, "3.9B"},
        {1e15, "1AA"},
        {5e48, "5000LL"},
        {2e49, "2MM"},
        {1e52, "1NN"},
        {9.9999e54, "1000NN"},
        // Rows past "NN", and the scientific form past the last suffix.
        {1e55, "1PP"},
        {2.5e56, "25PP"},
        {1e58, "1RR"},
        {4.25e62, "42.5SS"},
        {1e64, "1TT"},
        {9.9e66, "990TT"},
        {1e67, "1e67"},
        {1.5e70, "1.5e70"},
        {9.96e70, "1e71"},
        {std::numeric_limits<double>::max(), "1.8e308"},
        // Not an amount at all: still a text of its own.
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
        // Negative amounts are below 1000, so they take the whole-number pattern.
        {-7.5, "-8"},
        {-1500, "-1500"},
    };
    return table;
}

class CurrencyStringConverterTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetGameStatics(); }
    void TearDown() override { ResetGameStatics(); }
};

TEST_F(CurrencyStringConverterTest, MoneyTexts) {
    for (const MoneyText& row : Table()) {
        EXPECT_EQ(CurrencyStringConverter::ConvertCurrencyToString(row.amount), row.text)
            << "amount " << row.amount;
        EXPECT_EQ(CurrencyStringConverter::number_txt, row.text) << "amount " << row.amount;
    }
}

TEST_F(CurrencyStringConverterTest, BoundsBelongToTheHigherRow) {
    EXPECT_EQ(CurrencyStringConverter::ConvertCurrencyToString(1e6), "1M");
    EXPECT_EQ(CurrencyStringConverter::ConvertCurrencyToString(1e45), "1LL");
    EXPECT_EQ(CurrencyStringConverter::ConvertCurrencyToString(1e48), "1000LL");
    EXPECT_EQ(CurrencyStringConverter::ConvertCurrencyToString(1e49), "1MM");
}

// The converter keeps its last text in a shared value; no amount may ever come back with that text.
TEST_F(CurrencyStringConverterTest, TextNeverDependsOnThePreviousConversion) {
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
    for (std::size_t gap = 1; gap <= 6; ++gap) {
        ResetGameStatics();
        for (std::size_t i = 0; i < table.size(); ++i) {
            EXPECT_EQ(CurrencyStringConverter::ConvertCurrencyToString(table[i].amount), table[i].text);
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

TEST_F(CurrencyStringConverterTest, NumberRepOutsideTheListIsEmpty) {
    EXPECT_EQ(CurrencyStringConverter::GetNumberRep(0), "K");
    EXPECT_EQ(CurrencyStringConverter::GetNumberRep(14), "LL");
    EXPECT_EQ(CurrencyStringConverter::GetNumberRep(20), "TT");
    EXPECT_EQ(CurrencyStringConverter::GetNumberRep(21), "");
    EXPECT_EQ(CurrencyStringConverter::GetNumberRep(-1), "");
}

}  // namespace
}  // namespace tk
