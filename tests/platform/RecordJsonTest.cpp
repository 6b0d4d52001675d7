/*
 * Pins down how a record becomes one line of JSON and is read back. VisitFields names each field
 * once, and those names and their order shape what ToRecordJson writes and what ReadRecordJson
 * looks for. Reading fails in two ways. A text that is unacceptable as a whole gives ok = false,
 * one problem and an untouched record. A single member of the wrong kind leaves ok true, keeps
 * that field's old value and adds a problem, while the other members are still read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/RecordJson.h"

namespace tk {
namespace {

// Blue is 7 and not 1, so the tests can tell the enum's value from its position in the list.
enum class Tint : int32_t { Red = 0, Blue = 7 };

// Shaped like the game's records: each stored kind once, a default that is not zero, and members
// in an order that is not alphabetical.
struct Sample {
    double money = 0;
    bool isUnlocked = false;
    int32_t unlockedLaneCount = 1;
    std::string lastOnline;
    Tint tint = Tint::Red;
    int32_t aLevel = 0;

    // The order of these calls is the order in the written text, and the names are the JSON keys.
    // Renaming one would make texts saved earlier lose that field, since unknown names are
    // ignored.
    template <class V>
    void VisitFields(V&& v) {
        v("money", money);
        v("isUnlocked", isUnlocked);
        v("unlockedLaneCount", unlockedLaneCount);
        v("lastOnline", lastOnline);
        v("tint", tint);
        v("aLevel", aLevel);
    }
};

// Compares bytes because == treats 0.0 and -0.0 as equal.
bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(RecordJson, WritesOneLineInDeclarationOrder) {
    Sample s;
    s.money = 1e21;
    s.isUnlocked = true;
    s.unlockedLaneCount = -3;
    s.lastOnline = "say \"hi\"\\\n\t\x01";
    s.tint = Tint::Blue;
    EXPECT_EQ(
        ToRecordJson(s),
        R"({"money":1e+21,"isUnlocked":true,"unlockedLaneCount":-3,"lastOnline":"say \"hi\"\\\n\t\u0001",)"
        R"("tint":7,"aLevel":0})");
    Sample defaults;
    EXPECT_EQ(ToRecordJson(defaults),
              R"({"money":0,"isUnlocked":false,"unlockedLaneCount":1,"lastOnline":"","tint":0,"aLevel":0})");
}

TEST(RecordJson, DoublesReadBackBitForBit) {
    // The values include the smallest and largest magnitudes, negative zero and numbers needing 17
    // digits. 9007199254740993 is 2^53 + 1, which a double cannot hold, so the value tested is
    // really 9007199254740992.
    const double values[] = {1e21,
                             0.1,
                             16.99999988079071,
                             0.4000000059604645,
                             1e15,
                             123456789012345678.0,
                             9007199254740993.0,
                             -2.5e-7,
                             5e-324,
                             std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::lowest(),
                             -0.0};
    for (const double value : values) {
        SCOPED_TRACE(value);
        Sample written;
        written.money = value;
        Sample read;
        // Starts from a value not in the list, so a field that was never read cannot pass.
        read.money = 42;
        const RecordReadResult result = ReadRecordJson(ToRecordJson(written), read);
        EXPECT_TRUE(result.ok);
        EXPECT_TRUE(result.problems.empty());
        EXPECT_TRUE(SameBits(read.money, value)) << ToRecordJson(written);
    }
}

TEST(RecordJson, NonFiniteDoublesBecomeTheNearestNumberJsonHas) {
    // JSON has no form for these values: NaN is read back as 0, and the infinities as the largest
    // and lowest finite doubles.
    const struct {
        double value;
        double readBack;
    } cases[] = {
        {std::nan(""), 0.0},
        {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::max()},
        {-std::numeric_limits<double>::infinity(), std::numeric_limits<double>::lowest()},
    };
    for (const auto& c : cases) {
        Sample s;
        s.money = c.value;
        Sample read;
        ASSERT_TRUE(ReadRecordJson(ToRecordJson(s), read).ok) << ToRecordJson(s);
        EXPECT_EQ(read.money, c.readBack);
    }
}

TEST(RecordJson, AWholeRecordRoundTrips) {
    Sample s;
    s.money = 3857817600.25;
    s.isUnlocked = true;
    s.unlockedLaneCount = 12;
    s.lastOnline = "0";
    s.tint = Tint::Blue;
    s.aLevel = std::numeric_limits<int32_t>::min();
    Sample read;
    ASSERT_TRUE(ReadRecordJson(ToRecordJson(s), read).ok);
    // Sample has no ==, so the two records are compared through their written form.
    EXPECT_EQ(ToRecordJson(read), ToRecordJson(s));
    EXPECT_EQ(read.lastOnline, "0");
}

TEST(RecordJson, AbsentMembersKeepTheirValuesAndUnknownOnesAreIgnored) {
    Sample s;
    s.lastOnline = "kept";
    // "AlEvel" differs from "aLevel" only in case and comes later, so the 4 survives only if names
    // are matched exactly.
    const RecordReadResult result = ReadRecordJson(
        R"({ "future": {"nested": [1, 2, {"x": null}]}, "money" : 250.5,
             "aLevel": 4, "AlEvel": 99, "shipLevel": "new in a later version" })",
        s);
    EXPECT_TRUE(result.ok);
    EXPECT_TRUE(result.problems.empty());
    EXPECT_EQ(s.money, 250.5);
    EXPECT_EQ(s.aLevel, 4);
    EXPECT_EQ(s.unlockedLaneCount, 1);
    EXPECT_EQ(s.lastOnline, "kept");
}

TEST(RecordJson, AnEmptyTextLeavesTheRecordAlone) {
    Sample s;
    s.money = 9;
    const RecordReadResult result = ReadRecordJson("", s);
    EXPECT_TRUE(result.ok);
    EXPECT_TRUE(result.problems.empty());
    EXPECT_EQ(s.money, 9);
}

TEST(RecordJson, AMemberOfTheWrongKindKeepsItsFieldAndIsReported) {
    struct Case {
        std::string member;  // "name":value
        std::string name;
    };
    // 2147483648 and -2147483649 lie one step outside int32_t. 18446744073709551615 would turn
    // into -1 if simply cut to 32 bits, and -9.3e18 is below even int64_t, so the range must be
    // checked before converting. Fractions are not rounded, and texts and booleans are not taken
    // as numbers.
    const std::vector<Case> cases = {
        {R"("unlockedLaneCount":1e300)", "unlockedLaneCount"},
        {R"("unlockedLaneCount":3.5)", "unlockedLaneCount"},
        {R"("unlockedLaneCount":"7")", "unlockedLaneCount"},
        {R"("unlockedLaneCount":true)", "unlockedLaneCount"},
        {R"("unlockedLaneCount":null)", "unlockedLaneCount"},
        {R"("unlockedLaneCount":2147483648)", "unlockedLaneCount"},
        {R"("unlockedLaneCount":-2147483649)", "unlockedLaneCount"},
        {R"("unlockedLaneCount":18446744073709551615)", "unlockedLaneCount"},
        {R"("unlockedLaneCount":-9.3e18)", "unlockedLaneCount"},
        {R"("unlockedLaneCount":[1])", "unlockedLaneCount"},
        {R"("tint":2.5)", "tint"},
        {R"("tint":"Blue")", "tint"},
        {R"("money":"5")", "money"},
        {R"("money":false)", "money"},
        {R"("money":{})", "money"},
        {R"("isUnlocked":1)", "isUnlocked"},
        {R"("isUnlocked":"true")", "isUnlocked"},
        {R"("lastOnline":5)", "lastOnline"},
        {R"("lastOnline":null)", "lastOnline"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        Sample s;
        // These differ from the defaults, so a field reset to its default would be noticed as well
        // as one overwritten.
        s.money = 1;
        s.lastOnline = "old";
        // The faulty member comes first, so "aLevel" is reached only if reading goes on after it.
        const RecordReadResult result = ReadRecordJson("{" + c.member + R"(,"aLevel":5})", s);
        EXPECT_TRUE(result.ok);
        ASSERT_EQ(result.problems.size(), 1u);
        EXPECT_NE(result.problems[0].find('"' + c.name + '"'), std::string::npos) << result.problems[0];
        EXPECT_EQ(s.aLevel, 5);  // the rest of the record is still read
        EXPECT_EQ(s.money, 1);
        EXPECT_EQ(s.isUnlocked, false);
        EXPECT_EQ(s.unlockedLaneCount, 1);
        EXPECT_EQ(s.lastOnline, "old");
        EXPECT_EQ(s.tint, Tint::Red);
    }
}

TEST(RecordJson, NumbersAreTakenWhereTheyFitExactly) {
    Sample s;
    const RecordReadResult result =
        ReadRecordJson(R"({"money":7,"unlockedLaneCount":3.0,"aLevel":-2147483648,"tint":7})", s);
    // The message is evaluated only when the check fails, so the first problem is not touched
    // while the list is empty.
    EXPECT_TRUE(result.problems.empty()) << result.problems[0];
    EXPECT_EQ(s.money, 7.0);
    // 3.0 is written with a point but has no fraction, so an integer field accepts it.
    EXPECT_EQ(s.unlockedLaneCount, 3);
    EXPECT_EQ(s.aLevel, std::numeric_limits<int32_t>::min());
    EXPECT_EQ(s.tint, Tint::Blue);
}

TEST(RecordJson, TextThatIsNotAnObjectLeavesTheRecordUntouched) {
    // Several texts contain a good "money":1 before or after the fault. 1e400 is too large for a
    // double and spoils the text even under the unknown name "x". The 200000 open brackets would
    // exhaust the stack of a parser that recurses without a limit.
    const std::vector<std::string> texts = {
        "{",
        R"({"money":1,})",
        R"({"money":1} trailing)",
        "money=1",
        " ",
        R"([{"money":1}])",
        R"("{\"money\":1}")",
        "42",
        "null",
        R"({"money":1,"deep":)" + std::string(16, '[') + std::string(16, ']') + "}",  // 17 levels
        std::string(200000, '[') + std::string(200000, ']'),
        R"({"money":1e400})",
        R"({"x":-1e400,"money":1})",
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(text.substr(0, 40));
        Sample s;
        s.money = 9;
        const RecordReadResult result = ReadRecordJson(text, s);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.problems.size(), 1u);
        // Still 9 although some texts offer 1 before the fault, so no field may be assigned until
        // the whole text has been accepted.
        EXPECT_EQ(s.money, 9);
    }
}

TEST(RecordJson, SixteenLevelsAndBracketsInsideTextsAreFine) {
    Sample s;
    // The object and 15 lists make exactly 16 levels, the most allowed. The brackets in
    // "lastOnline" are far more but do not count, and the escaped quote among them does not end
    // the text.
    const std::string text = R"({"money":1,"deep":)" + std::string(15, '[') + std::string(15, ']') +
                             R"(,"lastOnline":"[[[[[[[[[[[[[[[[[[[[\"{{{{{{{{{{{{{{{{{{{{"})";
    const RecordReadResult result = ReadRecordJson(text, s);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(s.money, 1);
    EXPECT_EQ(s.lastOnline, "[[[[[[[[[[[[[[[[[[[[\"{{{{{{{{{{{{{{{{{{{{");
}

}  // namespace
}  // namespace tk
