// What every preference store must do, run against each implementation.
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "ScratchDirectory.h"
#include "platform/JsonBlobPreferenceStore.h"
#include "platform/MemoryBlobStorage.h"
#include "platform/MemoryPreferenceStore.h"
#include "platform/SqlitePreferenceStore.h"

namespace tk {
namespace {

// A store kind is a type with a static Make, which the fixture calls with its scratch directory.
// Kinds that keep nothing on disk ignore the path.
struct MemoryStoreKind {
    static std::unique_ptr<PreferenceStore> Make(const std::filesystem::path&) {
        return std::make_unique<MemoryPreferenceStore>();
    }
};

struct SqliteStoreKind {
    static std::unique_ptr<PreferenceStore> Make(const std::filesystem::path& dir) {
        return std::make_unique<SqlitePreferenceStore>(dir / "prefs.db");
    }
};

// The browser's store, as the game sees it while it runs.
class BlobBackedStore {
  protected:
    // Mutable: a read of the reloaded store opens a fresh store on them.
    mutable MemoryBlobStorage item{"prefs"};
    mutable MemoryBlobStorage aside{"prefs.unreadable"};
};

// The order of the bases matters. The storage items must exist before the store's constructor
// reads them, and must outlive its destructor, which may still write an unfinished save. As
// ordinary members of this class they would be constructed too late.
class JsonBlobStore : private BlobBackedStore, public JsonBlobPreferenceStore {
  public:
    JsonBlobStore() : JsonBlobPreferenceStore(item, aside) {}
};

struct JsonBlobStoreKind {
    static std::unique_ptr<PreferenceStore> Make(const std::filesystem::path&) {
        return std::make_unique<JsonBlobStore>();
    }
};

// The browser's store read back from its blob at every read outside a save, as a reload of the page
// would: what holds for the store in memory must hold for what it wrote.
class ReloadedJsonBlobStore : private BlobBackedStore, public PreferenceStore {
  public:
    // Writes go to the one long-lived store, while reads go through Reader(), which outside a save
    // sees only what reached the blob.
    void SetString(const std::string& key, const std::string& value) override { live_.SetString(key, value); }
    std::string GetString(const std::string& key) const override { return Reader().GetString(key); }
    void SetInt(const std::string& key, int value) override { live_.SetInt(key, value); }
    int GetInt(const std::string& key) const override { return Reader().GetInt(key); }
    bool HasKey(const std::string& key) const override { return Reader().HasKey(key); }
    void DeleteKey(const std::string& key) override { live_.DeleteKey(key); }
    void DeleteAll() override { live_.DeleteAll(); }
    std::vector<PreferenceEntry> Entries() const override { return Reader().Entries(); }
    void ReplaceAll(const std::vector<PreferenceEntry>& entries) override { live_.ReplaceAll(entries); }
    void BeginTransaction() override {
        // Follows the nesting depth of the live store, so that Reader() knows whether the blob is
        // up to date.
        ++depth_;
        live_.BeginTransaction();
    }
    void CommitTransaction() override {
        // A stray commit must not take the depth to -1. The next BeginTransaction would then only
        // reach 0, and reads inside that save would come from the old blob. The live store still
        // receives the stray call, since ignoring it is part of what is tested.
        if (depth_ > 0) --depth_;
        live_.CommitTransaction();
    }

  private:
    const PreferenceStore& Reader() const {
        if (depth_ > 0) return live_;  // inside a save the blob is not written yet
        // Replaces the store of the previous read, so a reference from Reader() is good only until
        // the next call. Opening a second store beside the live one does not disturb the item,
        // because a store without changes writes nothing.
        reloaded_ = std::make_unique<JsonBlobPreferenceStore>(item, aside);
        EXPECT_EQ(reloaded_->ReadProblem(), "");
        return *reloaded_;
    }

    JsonBlobPreferenceStore live_{item, aside};
    int depth_ = 0;
    // Mutable because the const read methods replace it.
    mutable std::unique_ptr<JsonBlobPreferenceStore> reloaded_;
};

struct ReloadedJsonBlobStoreKind {
    static std::unique_ptr<PreferenceStore> Make(const std::filesystem::path&) {
        return std::make_unique<ReloadedJsonBlobStore>();
    }
};

// The member order is needed: the directory must exist before Make uses its path, and it is
// destroyed only after the store has closed its files. Each test gets a new directory and a new
// store.
template <class Kind>
class PreferenceStoreContract : public ::testing::Test {
  protected:
    testing_support::ScratchDirectory scratch;
    std::unique_ptr<PreferenceStore> store = Kind::Make(scratch.Path());
};

using StoreKinds =
    ::testing::Types<MemoryStoreKind, SqliteStoreKind, JsonBlobStoreKind, ReloadedJsonBlobStoreKind>;
// Every TYPED_TEST below runs once for each kind in the list, so a new implementation is covered
// by adding its kind there.
TYPED_TEST_SUITE(PreferenceStoreContract, StoreKinds);

TYPED_TEST(PreferenceStoreContract, AbsentKeysReadAsEmptyTextAndZero) {
    // The fixture is a template base class, so its member is found only through "this->".
    PreferenceStore& s = *this->store;
    EXPECT_FALSE(s.HasKey("playerData"));
    EXPECT_EQ(s.GetString("playerData"), "");
    EXPECT_EQ(s.GetInt("playerData"), 0);
    EXPECT_TRUE(s.Entries().empty());
}

TYPED_TEST(PreferenceStoreContract, KeepsTextsAndIntegersExactly) {
    PreferenceStore& s = *this->store;
    // The nul is appended as a single character, because a string built from a plain literal would
    // end at it. A store that passes texts on as C strings would lose "after nul".
    const std::string awkward = std::string("line\n\"quoted\" \xC3\xA9t\xC3\xA9 ") + '\0' + "after nul";
    s.SetString("scene_0", R"({"money":1e+21,"lastOnline":"0"})");
    s.SetString("awkward", awkward);
    s.SetString("empty", "");
    s.SetInt("min", INT_MIN);
    s.SetInt("max", INT_MAX);

    EXPECT_EQ(s.GetString("scene_0"), R"({"money":1e+21,"lastOnline":"0"})");
    EXPECT_EQ(s.GetString("awkward"), awkward);
    EXPECT_TRUE(s.HasKey("empty"));
    EXPECT_EQ(s.GetString("empty"), "");
    EXPECT_EQ(s.GetInt("min"), INT_MIN);
    EXPECT_EQ(s.GetInt("max"), INT_MAX);
}

TYPED_TEST(PreferenceStoreContract, KeysAreDataNotCode) {
    PreferenceStore& s = *this->store;
    // Pasted into an SQL statement, this key would close the quoted text and drop the table. The
    // second key shows that the store still works afterwards.
    const std::string key = "x'); DROP TABLE prefs; --";
    s.SetString(key, "still here");
    s.SetInt("other", 1);
    EXPECT_EQ(s.GetString(key), "still here");
    EXPECT_EQ(s.GetInt("other"), 1);
}

// A key holds one value of one kind. Reading it as the other kind gives the same result as an
// absent key, with no conversion, and the final Entries() check shows that the replaced text
// leaves no second entry.
TYPED_TEST(PreferenceStoreContract, LastWriteDecidesTheKind) {
    PreferenceStore& s = *this->store;
    s.SetInt("TutorialFinished", 1);
    s.SetString("TutorialFinished", "yes");
    EXPECT_EQ(s.GetInt("TutorialFinished"), 0);
    EXPECT_EQ(s.GetString("TutorialFinished"), "yes");

    s.SetInt("TutorialFinished", 7);
    EXPECT_EQ(s.GetInt("TutorialFinished"), 7);
    EXPECT_EQ(s.GetString("TutorialFinished"), "");
    EXPECT_EQ(s.Entries(), (std::vector<PreferenceEntry>{{"TutorialFinished", int64_t{7}}}));
}

TYPED_TEST(PreferenceStoreContract, DeletesOneKeyOrEverything) {
    PreferenceStore& s = *this->store;
    s.SetInt("mapSeen0", 1);
    s.SetInt("mapSeen1", 1);
    s.SetString("playerData", "{}");

    s.DeleteKey("mapSeen0");
    s.DeleteKey("never there");
    EXPECT_FALSE(s.HasKey("mapSeen0"));
    EXPECT_TRUE(s.HasKey("mapSeen1"));

    s.DeleteAll();
    EXPECT_TRUE(s.Entries().empty());
    EXPECT_FALSE(s.HasKey("playerData"));
}

TYPED_TEST(PreferenceStoreContract, EntriesAreSortedByteWise) {
    PreferenceStore& s = *this->store;
    // The integer "Gold2X" is added last but must come second, between "B" and "a": the order is
    // that of the key's bytes, whatever the kind of value or the time of writing.
    for (const char* key : {"scene_2", "b", "scene_10", "a", "B"}) s.SetString(key, key);
    s.SetInt("Gold2X", 3);

    std::vector<std::string> keys;
    for (const auto& e : s.Entries()) keys.push_back(e.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"B", "Gold2X", "a", "b", "scene_10", "scene_2"}));
    EXPECT_EQ(s.Entries()[1].value, (std::variant<int64_t, std::string>{int64_t{3}}));
}

TYPED_TEST(PreferenceStoreContract, ReplaceAllDropsWhatIsNotListed) {
    PreferenceStore& s = *this->store;
    s.SetString("old", "gone soon");
    s.SetInt("kept but changed", 1);

    // Four entries are listed but "twice" appears two times, and the later value wins. That leaves
    // three keys, with "wide" last in byte order.
    s.ReplaceAll({{"kept but changed", std::string("now text")},
                  {"wide", int64_t{1} << 40},
                  {"twice", int64_t{1}},
                  {"twice", int64_t{2}}});

    EXPECT_FALSE(s.HasKey("old"));
    EXPECT_EQ(s.GetString("kept but changed"), "now text");
    EXPECT_EQ(s.GetInt("twice"), 2);
    // Kept whole, but too wide for an int: GetInt does not hand out a truncated number.
    EXPECT_EQ(s.GetInt("wide"), 0);
    EXPECT_EQ(s.Entries().size(), 3u);
    EXPECT_EQ(s.Entries().back(), (PreferenceEntry{"wide", int64_t{1} << 40}));
}

TYPED_TEST(PreferenceStoreContract, WritesInsideTransactionsAreReadableAndKept) {
    PreferenceStore& s = *this->store;
    s.CommitTransaction();  // stray: ignored
    {
        StoreTransaction save(s);
        s.SetString("scene_0", "a");
        {
            StoreTransaction nested(s);
            s.SetString("scene_1", "b");
        }
        // The inner transaction has ended but the outer one is open, so this must show a value
        // that may not have been written out yet.
        EXPECT_EQ(s.GetString("scene_1"), "b");
        s.DeleteKey("scene_0");
        // Replacing everything is also allowed inside a save and must not end it. "scene_1"
        // survives only because it is listed again.
        s.ReplaceAll({{"playerData", std::string("c")}, {"scene_1", std::string("b")}});
    }
    s.SetInt("after", 1);
    EXPECT_EQ(s.Entries(),
              (std::vector<PreferenceEntry>{
                  {"after", int64_t{1}}, {"playerData", std::string("c")}, {"scene_1", std::string("b")}}));
}

}  // namespace
}  // namespace tk
