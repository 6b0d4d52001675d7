/*
 * Checks the JSON text form of a preference store in both directions. Each test fills an in-memory
 * store, passes it through ExportStoreJson or ImportStoreJson, and compares either the exact text
 * or the entries left behind. Export must be deterministic, because the expected output is
 * compared byte for byte. Import works as all or nothing: it replaces the whole store on success,
 * and on failure returns false, fills the error and leaves the target as it was.
 */
#include <gtest/gtest.h>

#include "platform/MemoryPreferenceStore.h"
#include "platform/SaveExchange.h"

namespace tk {
namespace {

class SaveExchangeTest : public ::testing::Test {
  protected:
    MemoryPreferenceStore store;

    // Two texts that themselves hold JSON and one integer, so the export has to escape quotes
    // inside values and keep both kinds apart.
    void FillWithASave() {
        store.SetString("scene_0", R"({"money":12.5,"lastOnline":"05/01/2026 12:00:00"})");
        store.SetString("playerData", R"({"level":3})");
        store.SetInt("mapSeen0", 1);
    }
};

TEST_F(SaveExchangeTest, ExportsOneSortedPrettyObject) {
    FillWithASave();
    // Added last but expected second in the output, which shows that keys are sorted and not
    // written in insertion order.
    store.SetInt("negative", -5);
    EXPECT_EQ(ExportStoreJson(store),
              "{\n"
              "  \"mapSeen0\": 1,\n"
              "  \"negative\": -5,\n"
              "  \"playerData\": \"{\\\"level\\\":3}\",\n"
              "  \"scene_0\": \"{\\\"money\\\":12.5,\\\"lastOnline\\\":\\\"05/01/2026 12:00:00\\\"}\"\n"
              "}\n");
}

TEST_F(SaveExchangeTest, AnEmptyStoreExportsAnEmptyObject) {
    EXPECT_EQ(ExportStoreJson(store), "{}\n");
}

TEST_F(SaveExchangeTest, TextThatIsNotUtf8StillExportsAsJson) {
    // The literal is split because a hex escape takes in every hex digit that follows it, so a "b"
    // written directly after \xFF would become part of the escape.
    store.SetString("broken",
                    "a\xFF"
                    "b");
    const std::string json = ExportStoreJson(store);
    // The single invalid byte FF comes out as EF BF BD, the UTF-8 form of the replacement
    // character U+FFFD, and the letters around it survive.
    EXPECT_EQ(json,
              "{\n  \"broken\": \"a\xEF\xBF\xBD"
              "b\"\n}\n");
}

TEST_F(SaveExchangeTest, ImportReplacesTheWholeStoreAndRoundTrips) {
    FillWithASave();
    const std::string exported = ExportStoreJson(store);
    const auto entries = store.Entries();

    MemoryPreferenceStore other;
    // A key absent from the exported text, so the import has to remove it for the entries to
    // match.
    other.SetString("stale", "must go");
    std::string error;
    ASSERT_TRUE(ImportStoreJson(other, exported, error)) << error;
    EXPECT_EQ(other.Entries(), entries);
    EXPECT_EQ(ExportStoreJson(other), exported);
}

TEST_F(SaveExchangeTest, AcceptsTheWholeIntRangeAndAnyLayout) {
    std::string error;
    ASSERT_TRUE(ImportStoreJson(store, R"(  {"low":-2147483648,"high":2147483647,"t":"x","e":""}  )", error))
        << error;
    EXPECT_EQ(store.GetInt("low"), -2147483648);
    EXPECT_EQ(store.GetInt("high"), 2147483647);
    EXPECT_EQ(store.GetString("t"), "x");
    EXPECT_TRUE(store.HasKey("e"));

    // An empty object is a valid save, so it succeeds and clears the four entries imported above.
    ASSERT_TRUE(ImportStoreJson(store, "{}", error));
    EXPECT_TRUE(store.Entries().empty());
}

TEST_F(SaveExchangeTest, RefusesAnythingButAnObjectOfTextsAndIntegers) {
    struct Case {
        std::string json;
        std::string expectedError;
    };
    // The integer cases sit one step outside the 32-bit range, 2147483648 and -2147483649, or far
    // beyond 64 bits. 3.0 is refused although its value is whole, because it is written as a
    // fraction. 1e400 exceeds what a double can hold and has its own error.
    const std::vector<Case> cases = {
        {"", "not valid JSON"},
        {"{\"a\":1", "not valid JSON"},
        {"{\"a\":1,}", "not valid JSON"},
        {"[1, 2]", "save file is not a JSON object"},
        {"\"scene_0\"", "save file is not a JSON object"},
        {"42", "save file is not a JSON object"},
        {"null", "save file is not a JSON object"},
        {R"({"ok":1,"x":3.5})", "value of \"x\" is neither a text nor an integer"},
        {R"({"x":3.0})", "value of \"x\" is neither a text nor an integer"},
        {R"({"x":true})", "value of \"x\" is neither a text nor an integer"},
        {R"({"x":null})", "value of \"x\" is neither a text nor an integer"},
        {R"({"x":[1]})", "value of \"x\" is neither a text nor an integer"},
        {R"({"x":{"y":1}})", "value of \"x\" is neither a text nor an integer"},
        {R"({"x":2147483648})", "value of \"x\" is an integer out of range"},
        {R"({"x":-2147483649})", "value of \"x\" is an integer out of range"},
        {R"({"x":99999999999999999999})", "value of \"x\" is an integer out of range"},
        {R"({"x":-99999999999999999999})", "value of \"x\" is an integer out of range"},
        {std::string(100000, '[') + std::string(100000, ']'), "nested deeper than 16 levels"},
        {R"({"x": 1e400})", "a number too large to read"},
        {R"({"playerData":"{}","x": -1e400})", "a number too large to read"},
    };
    for (const auto& c : cases) {
        // Cut to 40 characters so that a failure in the case with 200000 brackets does not flood
        // the output.
        SCOPED_TRACE(c.json.substr(0, 40));
        MemoryPreferenceStore target;
        target.SetString("playerData", "the current save");
        std::string error;
        EXPECT_FALSE(ImportStoreJson(target, c.json, error));
        EXPECT_NE(error.find(c.expectedError), std::string::npos) << error;
        // Nothing may be applied before the whole text has passed: in {"ok":1,"x":3.5} the first
        // member is good, yet "ok" must not reach the target.
        EXPECT_EQ(target.Entries(),
                  (std::vector<PreferenceEntry>{{"playerData", std::string("the current save")}}));
    }
}

}  // namespace
}  // namespace tk
