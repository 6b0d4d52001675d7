// The browser's store: the whole store as one JSON item, written at the outermost commit.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "platform/JsonBlobPreferenceStore.h"
#include "platform/Log.h"
#include "platform/MemoryBlobStorage.h"

namespace tk {
namespace {

// The tests make the storage fail with this text and then look for the same words in the store's
// write problem and in the log.
constexpr const char* kFull = "the browser's storage for this page is full (QuotaExceededError)";

// The two items belong to the fixture and outlive each store, so closing a store and calling Open
// again stands for a restart of the game on the same browser storage.
class JsonBlobPreferenceStoreTest : public ::testing::Test {
  protected:
    MemoryBlobStorage item{"tollkeeper"};
    MemoryBlobStorage aside{"tollkeeper.unreadable"};
    LogCapture log;

    std::unique_ptr<JsonBlobPreferenceStore> Open() {
        return std::make_unique<JsonBlobPreferenceStore>(item, aside);
    }
    // The marker keeps an item that was never written apart from one that holds an empty text.
    std::string Stored() const { return item.Text().value_or("(absent)"); }
};

TEST_F(JsonBlobPreferenceStoreTest, TheBlobIsOneObjectOfIntegersAndTextsInKeyOrder) {
    auto store = Open();
    // Inserted out of order on purpose. The expected order is by bytes: "B" comes before "a", and
    // "scene_10" before "scene_2" because '1' sorts before '2'.
    for (const char* key : {"scene_2", "b", "scene_10", "a", "B"}) store->SetString(key, key);
    store->SetInt("mapSeen1", 1);
    store->SetString("playerData", R"({"level":3})");
    EXPECT_EQ(Stored(),
              R"({"B":"B","a":"a","b":"b","mapSeen1":1,"playerData":"{\"level\":3}","scene_10":"scene_10",)"
              R"("scene_2":"scene_2"})");

    // Integers as wide as the store keeps them come back as they were.
    const std::vector<PreferenceEntry> wide = {{"max", std::numeric_limits<int64_t>::max()},
                                               {"min", std::numeric_limits<int64_t>::min()}};
    // Both values lie beyond 2^53, so reading them through a double would change them: the
    // maximum, 9223372036854775807, would come back as 9223372036854775808.
    store->ReplaceAll(wide);
    // Closed first, so that the next store can know the entries only from the saved text.
    store.reset();
    EXPECT_EQ(Open()->Entries(), wide);
}

TEST_F(JsonBlobPreferenceStoreTest, OnlyTheOutermostCommitWritesAndOnlyWhenSomethingChanged) {
    auto store = Open();
    EXPECT_EQ(item.WriteAttempts(), 0) << "opening wrote";
    EXPECT_FALSE(item.Text().has_value());

    store->SetInt("mapSeen0", 1);
    EXPECT_EQ(item.WriteAttempts(), 1) << "a write outside a save is saved at once";
    // Setting the value already held and deleting an absent key leave the contents as they were,
    // so neither may cost a write.
    store->SetInt("mapSeen0", 1);
    store->DeleteKey("never there");
    EXPECT_EQ(item.WriteAttempts(), 1) << "nothing changed";

    store->BeginTransaction();
    store->SetString("scene_0", "a");
    store->BeginTransaction();
    store->SetString("scene_1", "b");
    store->CommitTransaction();
    EXPECT_EQ(item.WriteAttempts(), 1) << "an inner commit wrote";
    // Inside a save, reads already see the new values although the item still holds the old ones.
    EXPECT_EQ(store->GetString("scene_1"), "b");
    store->SetString("playerData", "c");
    store->CommitTransaction();
    EXPECT_EQ(item.WriteAttempts(), 2);
    EXPECT_EQ(Stored(), R"({"mapSeen0":1,"playerData":"c","scene_0":"a","scene_1":"b"})");

    { StoreTransaction nothing(*store); }
    {
        // Each call here touches the store, yet it ends with the contents it began with: "scratch"
        // comes and goes, and "scene_0" was already "a". What counts is the result, not whether a
        // setter was called.
        StoreTransaction undone(*store);
        store->SetInt("scratch", 1);
        store->DeleteKey("scratch");
        store->SetString("scene_0", "a");
    }
    // With no save open, this must neither write nor upset the nesting: the BeginTransaction below
    // still has to hold its write back.
    store->CommitTransaction();  // stray
    EXPECT_EQ(item.WriteAttempts(), 2) << "a save that changed nothing wrote";

    // A save left open at shutdown is kept, as a clean shutdown of the file store keeps it.
    store->BeginTransaction();
    store->SetInt("TutorialFinished", 1);
    EXPECT_EQ(item.WriteAttempts(), 2);
    store.reset();
    EXPECT_EQ(item.WriteAttempts(), 3);
    EXPECT_EQ(Open()->GetInt("TutorialFinished"), 1);
}

TEST_F(JsonBlobPreferenceStoreTest, ARefusedSaveKeepsThePreviousBlobAndIsToldUntilOneLands) {
    auto store = Open();
    store->SetString("scene_0", "first");
    const std::string before = Stored();

    item.FailWritesWith(kFull);
    {
        StoreTransaction save(*store);
        store->SetString("scene_0", "second");
        store->SetString("playerData", "p");
    }
    EXPECT_EQ(Stored(), before);
    // The storage's own reason is passed on behind the store's prefix, so the player can be told
    // why.
    EXPECT_EQ(store->WriteProblem(), std::string("cannot save: ") + kFull);
    // The game plays on with what it holds.
    EXPECT_EQ(store->GetString("scene_0"), "second");

    // The next save tries again, even with nothing new; the failure is said once, then counted.
    { StoreTransaction save(*store); }
    // One write for "first", one refused for "second", and one retry by the save that changed
    // nothing.
    EXPECT_EQ(item.WriteAttempts(), 3);
    EXPECT_EQ(Stored(), before);
    int told = 0;
    // Adds one for each line that quotes the reason; the later count of repeats does not quote it.
    for (const std::string& line : log.Lines()) told += line.find(kFull) != std::string::npos;
    EXPECT_EQ(told, 1) << ::testing::PrintToString(log.Lines());

    item.FailWritesWith("");
    { StoreTransaction save(*store); }
    EXPECT_EQ(store->WriteProblem(), "");
    // Two saves were refused: the first was logged in full, and the second is the one counted
    // here.
    EXPECT_TRUE(log.Contains("failed 1 more time")) << ::testing::PrintToString(log.Lines());
    EXPECT_TRUE(log.Contains("works again"));
    store.reset();
    const auto reopened = Open();
    // Both values were set during the refused save. They stayed in memory, and the empty save that
    // followed was enough to land them.
    EXPECT_EQ(reopened->GetString("scene_0"), "second");
    EXPECT_EQ(reopened->GetString("playerData"), "p");
}

TEST_F(JsonBlobPreferenceStoreTest, ReplaceAllLandsWholeOrNotAtAll) {
    auto store = Open();
    store->ReplaceAll({{"a", int64_t{1}}, {"b", std::string("x")}});
    const std::string before = Stored();

    // The blob so far is {"a":1,"b":"x"}, 15 bytes, so the quota is 25 and the 100-character text
    // below cannot fit.
    item.SetQuota(before.size() + 10);
    store->ReplaceAll({{"a", std::string(100, 'y')}, {"c", int64_t{3}}});
    EXPECT_EQ(Stored(), before);
    EXPECT_NE(store->WriteProblem().find("full"), std::string::npos) << store->WriteProblem();

    item.SetQuota(std::nullopt);
    {
        StoreTransaction save(*store);
        store->ReplaceAll({{"c", int64_t{3}}});
        store->SetString("d", "4");
    }
    EXPECT_EQ(Stored(), R"({"c":3,"d":"4"})");
    // The first ReplaceAll and this last save. The refused one did not land, and ReplaceAll inside
    // a save waits for the commit like any other change.
    EXPECT_EQ(item.WritesLanded(), 2);
}

// One text that cannot be loaded as a store. The name becomes part of the test's name, so it may
// hold only letters, digits and underscores.
struct DamagedBlob {
    const char* name;
    std::string text;
    const char* why;  // what the read problem says of it
};

class JsonBlobDamagedTest : public JsonBlobPreferenceStoreTest,
                            public ::testing::WithParamInterface<DamagedBlob> {};

TEST_P(JsonBlobDamagedTest, IsKeptAsideBeforeAnythingIsSavedAndTheStoreStartsEmpty) {
    const std::string original = GetParam().text;
    // Put in place before Open, because the store reads the item once, while it is being
    // constructed.
    item.SetText(original);
    auto store = Open();
    EXPECT_EQ(aside.Text(), original);
    EXPECT_TRUE(store->Entries().empty());
    const std::string problem = store->ReadProblem();
    EXPECT_NE(problem.find(GetParam().why), std::string::npos) << problem;
    EXPECT_NE(problem.find("memory item \"tollkeeper.unreadable\""), std::string::npos) << problem;
    EXPECT_TRUE(log.Contains(problem)) << "not logged at start";
    EXPECT_EQ(Stored(), original) << "opening wrote over it";

    // Only now, with the copy safely aside, may the damaged text be replaced.
    store->SetInt("mapSeen0", 1);
    EXPECT_EQ(Stored(), R"({"mapSeen0":1})");
    EXPECT_EQ(aside.Text(), original);
    store.reset();
    EXPECT_EQ(Open()->ReadProblem(), "");
}

// The cases fail at different stages: text that does not parse, valid JSON whose top level is not
// an object, and an object past a limit. TooDeep closes all of its 40 lists, so depth is its only
// fault. 1e999 is beyond the largest double, about 1.8e308, and costs the whole blob, whereas a
// readable number of the wrong kind, such as 1.5, costs only its own entry.
INSTANTIATE_TEST_SUITE_P(
    Blobs, JsonBlobDamagedTest,
    ::testing::Values(DamagedBlob{"CutShort", R"({"scene_0":"{}","playerData":"{\"le)", "not valid JSON"},
                      DamagedBlob{"Empty", "", "not valid JSON"},
                      DamagedBlob{"AList", R"([{"scene_0":"{}"}])", "not a JSON object but an array"},
                      DamagedBlob{"AText", R"("playerData")", "not a JSON object but a string"},
                      DamagedBlob{"TooDeep", R"({"a":)" + std::string(40, '[') + std::string(40, ']') + "}",
                                  "nested deeper than 16 levels"},
                      DamagedBlob{"ANumberPastDouble", R"({"scene_0":"{}","money":1e999})", "number"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(JsonBlobPreferenceStoreTest, EachDamagedBlobKeepsACopyOfItsOwn) {
    item.SetText("first damage");
    // The temporary store lives for this one statement: it copies the damage aside, saves over the
    // item and closes.
    Open()->SetInt("mapSeen0", 1);
    item.SetText("second damage");
    auto store = Open();
    EXPECT_EQ(aside.Text(), "first damage") << "the earlier copy was written over";
    EXPECT_EQ(aside.Sibling("-2")->Text(), "second damage");
    EXPECT_NE(store->ReadProblem().find("kept in memory item \"tollkeeper.unreadable-2\""), std::string::npos)
        << store->ReadProblem();
    store.reset();

    // The same damage found again (its copy made, the save after it lost) is not copied twice.
    item.SetText("second damage");
    // The text already sits in the "-2" copy, so opening must recognise it there instead of using
    // up "-3".
    Open().reset();
    EXPECT_FALSE(aside.Sibling("-3")->Text());

    // With every item of the row taken, it is not saved over.
    for (int n = 3; n <= 20; ++n) aside.Sibling("-" + std::to_string(n))->SetText("older");
    // The plain item and "-2" to "-20" are all taken now, 20 in total, so this text has nowhere to
    // go.
    item.SetText("third damage");
    store = Open();
    EXPECT_NE(store->ReadProblem().find("hold earlier copies"), std::string::npos) << store->ReadProblem();
    // The change stays in memory; saving it would destroy the only copy of the third text.
    store->SetInt("mapSeen0", 1);
    EXPECT_EQ(Stored(), "third damage");
}

// Two tabs of the game share the item: the one that saved first is never saved over by the other,
// which would undo what was played there.
TEST_F(JsonBlobPreferenceStoreTest, AnItemAnotherCopyOfTheGameSavedIntoIsNotSavedOver) {
    item.SetText(R"({"scene_0":"start"})");
    auto first = Open();
    auto second = Open();
    first->SetString("scene_0", "bought in the first tab");
    // A store's own save must not look to it like a change made by someone else.
    EXPECT_FALSE(first->ChangedElsewhere());

    // The item no longer holds what this store read when it opened, so its save is refused instead
    // of undoing the first tab's.
    second->SetString("scene_0", "played in the second tab");
    EXPECT_EQ(Stored(), R"({"scene_0":"bought in the first tab"})");
    EXPECT_TRUE(second->ChangedElsewhere());
    EXPECT_NE(second->WriteProblem().find("open in another tab"), std::string::npos)
        << second->WriteProblem();
    second.reset();  // its closing save neither
    EXPECT_EQ(Stored(), R"({"scene_0":"bought in the first tab"})");

    // The refusal concerns the second store only: the first still finds its own last save in the
    // item and goes on saving.
    first->SetString("scene_0", "more");
    EXPECT_EQ(Stored(), R"({"scene_0":"more"})");
    EXPECT_EQ(first->WriteProblem(), "");
}

TEST_F(JsonBlobPreferenceStoreTest, ADamagedBlobIsNotSavedOverWhileItCannotBeKeptAside) {
    item.SetText("garbage");
    // Set before Open, since the copy is first attempted during opening.
    aside.FailWritesWith(kFull);
    auto store = Open();
    EXPECT_NE(store->ReadProblem().find("could not be kept"), std::string::npos) << store->ReadProblem();

    store->SetInt("mapSeen0", 1);
    EXPECT_EQ(Stored(), "garbage");
    EXPECT_NE(store->WriteProblem().find("could not be kept in memory item \"tollkeeper.unreadable\""),
              std::string::npos)
        << store->WriteProblem();
    // A problem is shown and logged as one line, so it must not contain a line break.
    EXPECT_EQ(store->WriteProblem().find('\n'), std::string::npos);

    aside.FailWritesWith("");
    { StoreTransaction save(*store); }
    // The save tried the copy again before writing the item; the other way round, a second failure
    // would have lost the damaged text.
    EXPECT_EQ(aside.Text(), "garbage");
    EXPECT_EQ(Stored(), R"({"mapSeen0":1})");
    EXPECT_EQ(store->WriteProblem(), "");
    // The read problem is kept up to date: it said "could not be kept" until the copy succeeded.
    EXPECT_NE(store->ReadProblem().find("it was kept in"), std::string::npos) << store->ReadProblem();
}

TEST_F(JsonBlobPreferenceStoreTest, AnEntryOfAnotherKindIsKeptAsTextAndTheRestLoads) {
    item.SetText(R"({"mapSeen0":1,"playerData":"{\"level\":4}","scene_0":1.5,"scene_0.unreadable":"earlier",)"
                 R"("flag":true,"none":null,"list":[1,[2]],"tooWide":9223372036854775808,)"
                 R"("min":-9223372036854775808,"line\nbreak":false})");
    const std::string original = Stored();
    auto store = Open();
    EXPECT_EQ(store->GetInt("mapSeen0"), 1);
    EXPECT_EQ(store->GetString("playerData"), R"({"level":4})");
    // The smallest int64_t still loads as an integer, while "tooWide", one past the largest, has
    // no integer form and is kept as text.
    EXPECT_EQ(store->Find("min")->value,
              (std::variant<int64_t, std::string>{std::numeric_limits<int64_t>::min()}));
    // The key itself is gone, so a caller sees a missing entry and not a value of the wrong kind.
    EXPECT_FALSE(store->HasKey("scene_0"));
    EXPECT_EQ(store->GetString("scene_0.unreadable"), "earlier") << "an earlier copy was written over";
    // The plain ".unreadable" name was already in the blob as an entry of its own, so the copy
    // takes the next free suffix.
    EXPECT_EQ(store->GetString("scene_0.unreadable-2"), "1.5");
    EXPECT_EQ(store->GetString("flag.unreadable"), "true");
    EXPECT_EQ(store->GetString("none.unreadable"), "null");
    EXPECT_EQ(store->GetString("list.unreadable"), "[1,[2]]");
    EXPECT_EQ(store->GetString("tooWide.unreadable"), "9223372036854775808");
    EXPECT_EQ(store->GetString("line\nbreak.unreadable"), "false");

    const std::string problem = store->ReadProblem();
    for (const char* named :
         {"\"scene_0\"", "\"flag\"", "\"none\"", "\"list\"", "\"tooWide\"", "\"scene_0.unreadable-2\""})
        EXPECT_NE(problem.find(named), std::string::npos) << named << " in " << problem;
    // One of the keys contains a line break, which must not reach the message as it is.
    EXPECT_EQ(problem.find('\n'), std::string::npos);
    EXPECT_TRUE(log.Contains(problem));
    EXPECT_EQ(Stored(), original) << "opening wrote";

    // The next save carries the copies with it, and the store reads cleanly from then on.
    store->SetInt("mapSeen1", 1);
    store.reset();
    const auto reopened = Open();
    // The copies are ordinary texts now, so nothing is left for this opening to complain about.
    EXPECT_EQ(reopened->ReadProblem(), "");
    EXPECT_EQ(reopened->GetString("scene_0.unreadable-2"), "1.5");
    EXPECT_EQ(reopened->GetString("list.unreadable"), "[1,[2]]");
}

TEST_F(JsonBlobPreferenceStoreTest, AnItemThatCannotBeReadIsNeverWrittenOver) {
    item.SetText(R"({"scene_0":"the real save"})");
    item.FailReadsWith("localStorage is not available (SecurityError: denied)");
    auto store = Open();
    EXPECT_TRUE(store->Entries().empty());
    EXPECT_NE(store->ReadProblem().find("SecurityError"), std::string::npos) << store->ReadProblem();

    store->SetString("scene_0", "defaults");
    // Not even attempted: writes would have succeeded here, and the defaults would have replaced a
    // save that merely could not be read.
    EXPECT_EQ(item.WriteAttempts(), 0);
    EXPECT_NE(store->WriteProblem().find("could not be read at start: localStorage is not available"),
              std::string::npos)
        << store->WriteProblem();
    EXPECT_EQ(store->GetString("scene_0"), "defaults");
    // Closing normally saves what is pending; here it must hold back as well.
    store.reset();
    EXPECT_EQ(Stored(), R"({"scene_0":"the real save"})");
}

TEST_F(JsonBlobPreferenceStoreTest, AWipeAlsoClearsWhatDidNotLoad) {
    item.SetText(R"({"odd":1.5})");
    // No entry loaded under its own key, yet the wipe must still write, or the odd value would
    // return at the next start.
    Open()->DeleteAll();
    EXPECT_EQ(Stored(), "{}");

    item.SetText("garbage");
    Open()->DeleteAll();
    EXPECT_EQ(Stored(), "{}");
    // The wipe empties the store's own item but leaves the copy made at opening.
    EXPECT_EQ(aside.Text(), "garbage");
}

}  // namespace
}  // namespace tk
