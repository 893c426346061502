// Tests of the key-value stores: the shared contract on both, and the SQLite file's own duties.
#include "platform/key_value_store.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <random>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace platform {
namespace {

// The tests' own folders.
class TempFolder : public test_support::TempFolder {
 public:
  TempFolder() : test_support::TempFolder("kv") {}
};

// ---- The contract, on both stores -----------------------------------------------------------

template <typename StoreType>
class KeyValueStoreContractTest : public testing::Test {
 protected:
  KeyValueStore& Store() { return *store_; }

 private:
  // Must stay above the store: Make needs the folder's path during initialisation, and destruction
  // in reverse order closes the database before its folder goes.
  TempFolder folder_;
  std::unique_ptr<KeyValueStore> store_ = Make();

  std::unique_ptr<KeyValueStore> Make() {
    // The SQLite store needs a file path, while the other type is built without arguments; the
    // branch is chosen at compile time, so each instantiation compiles only the constructor it
    // uses.
    if constexpr (std::is_same_v<StoreType, SqliteKeyValueStore>) {
      return std::make_unique<SqliteKeyValueStore>(folder_.Path() / "store.sqlite3");
    } else {
      return std::make_unique<StoreType>();
    }
  }
};

using StoreTypes = testing::Types<MemoryKeyValueStore, SqliteKeyValueStore>;
// Runs each contract test below once per store type, so a new store joins the contract by being
// added to the list and, if it needs arguments, to Make.
TYPED_TEST_SUITE(KeyValueStoreContractTest, StoreTypes);

TYPED_TEST(KeyValueStoreContractTest, AbsentKeyGivesDefaults) {
  // The base class depends on the type parameter, so its members are reachable only through
  // this->.
  KeyValueStore& store = this->Store();
  EXPECT_FALSE(store.HasKey("saveLevel"));
  EXPECT_EQ(store.Find("saveLevel"), std::nullopt);
  EXPECT_EQ(store.GetString("saveLevel", "fallback"), "fallback");
  EXPECT_EQ(store.GetString("saveLevel"), "");
  EXPECT_EQ(store.GetFloat("saveLevel", 4.5f), 4.5f);
  EXPECT_EQ(store.GetFloat("saveLevel"), 0.0f);
}

TYPED_TEST(KeyValueStoreContractTest, StoresAndReplacesStrings) {
  KeyValueStore& store = this->Store();
  const std::string large(1 << 20, 'x');
  // Covers an empty value, which must differ from an absent one, text outside ASCII, a zero byte
  // in the middle, which needs the explicit length, and a value of one megabyte.
  const std::string values[] = {"{\"a\":1}", "", "幸运金币 ✓", std::string("a\0b", 3), large};
  for (const std::string& value : values) {
    // The same key is reused, so each round also replaces the value of the round before.
    store.SetString("slot", value);
    EXPECT_TRUE(store.HasKey("slot"));
    EXPECT_EQ(store.GetString("slot", "default"), value);
    EXPECT_EQ(store.FindString("slot"), value);
  }
}

TYPED_TEST(KeyValueStoreContractTest, StoresFloatsExactly) {
  KeyValueStore& store = this->Store();
  // The extremes would show a loss of precision or range, such as a detour through short decimal
  // text.
  const float values[] = {0.0f,
                          1.0f,
                          -1.5f,
                          0.1f,
                          1e-30f,
                          std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::lowest(),
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity()};
  for (float value : values) {
    store.SetFloat("level", value);
    // The fallback 7 is not among the values, so a value that was lost cannot pass as stored.
    EXPECT_EQ(store.GetFloat("level", 7.0f), value);
  }
  // NaN is kept out of the table because it never equals itself. SQLite turns a NaN bound as a
  // number into NULL, so this also checks that the store keeps the value and does not report it as
  // missing.
  store.SetFloat("level", std::numeric_limits<float>::quiet_NaN());
  EXPECT_TRUE(store.HasKey("level"));
  EXPECT_TRUE(std::isnan(store.GetFloat("level", 7.0f)));
}

TYPED_TEST(KeyValueStoreContractTest, AKeyHoldsOneKindAtATime) {
  KeyValueStore& store = this->Store();
  store.SetString("key", "text");
  // Writing the other kind replaces the entry, so the string must be gone and its getter falls
  // back to the default.
  store.SetFloat("key", 2.0f);
  EXPECT_TRUE(store.HasKey("key"));
  EXPECT_EQ(store.Find("key"), StoredValue(2.0f));
  EXPECT_EQ(store.FindString("key"), std::nullopt);
  EXPECT_EQ(store.GetString("key", "default"), "default");

  // The text looks like a number on purpose: a float read must not convert it, and returns its
  // fallback of -1.
  store.SetString("key", "3");
  EXPECT_EQ(store.Find("key"), StoredValue(std::string("3")));
  EXPECT_EQ(store.FindFloat("key"), std::nullopt);
  EXPECT_EQ(store.GetFloat("key", -1.0f), -1.0f);
}

TYPED_TEST(KeyValueStoreContractTest, KeysAreExactText) {
  KeyValueStore& store = this->Store();
  // The keys are near misses of each other in case, trailing space and prefix, or carry meaning in
  // SQL: a quote that would end a literal, and the wildcards of LIKE.
  const std::string keys[] = {"",
                              "GameSettings",
                              "gamesettings",
                              "GameSettings ",
                              "BaseSaveData1",
                              "BaseSaveData10",
                              "'; DROP TABLE key_value; --",
                              "%",
                              "_",
                              "存档"};
  // All keys are written before any is read, so if two were treated as one, the later index would
  // have replaced the earlier and the loop below would see it.
  for (std::size_t i = 0; i < std::size(keys); ++i) store.SetString(keys[i], fmt::format("{}", i));
  for (std::size_t i = 0; i < std::size(keys); ++i) {
    EXPECT_EQ(store.GetString(keys[i]), fmt::format("{}", i)) << '"' << keys[i] << '"';
  }
}

TYPED_TEST(KeyValueStoreContractTest, DeleteKeyRemovesOnlyThatKey) {
  KeyValueStore& store = this->Store();
  store.SetString("BaseSaveData1", "one");
  store.SetFloat("saveLevel", 1.0f);
  store.DeleteKey("BaseSaveData1");
  // Deleting an absent key is allowed and does nothing.
  store.DeleteKey("never stored");
  EXPECT_FALSE(store.HasKey("BaseSaveData1"));
  EXPECT_EQ(store.GetString("BaseSaveData1", "gone"), "gone");
  EXPECT_EQ(store.GetFloat("saveLevel"), 1.0f);
}

TYPED_TEST(KeyValueStoreContractTest, DeleteAllEmptiesTheStoreAndKeepsItUsable) {
  KeyValueStore& store = this->Store();
  store.SetString("GameSettings", "{}");
  store.SetString("BaseSaveData0", "{}");
  store.SetFloat("saveLevel", 1.0f);
  store.DeleteAll();
  for (std::string_view key : {"GameSettings", "BaseSaveData0", "saveLevel"}) {
    EXPECT_FALSE(store.HasKey(key)) << key;
  }
  // The store must accept writes again without being reopened.
  store.SetFloat("saveLevel", 2.0f);
  EXPECT_EQ(store.GetFloat("saveLevel"), 2.0f);
}

// ---- The SQLite file ------------------------------------------------------------------------

class SqliteKeyValueStoreTest : public testing::Test {
 protected:
  std::filesystem::path File() const { return folder_.Path() / "store.sqlite3"; }

  void WriteFile(const std::filesystem::path& file, std::string_view bytes) const {
    // Opened in binary mode and truncated, so the file holds exactly the given bytes.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  // Overwrites part of a file in place, keeping its size.
  void Scribble(std::streamoff offset, std::size_t count) const {
    // Opening for both reading and writing keeps the existing content; an output stream alone
    // would truncate the file.
    std::fstream file(File(), std::ios::binary | std::ios::in | std::ios::out);
    const std::string junk(count, '\x5A');
    file.seekp(offset);
    file.write(junk.data(), static_cast<std::streamsize>(junk.size()));
  }

  // Expects opening `file` to fail with an error naming the file and mentioning `reason`.
  void ExpectOpenFails(const std::filesystem::path& file, std::string_view reason) const {
    try {
      SqliteKeyValueStore store(file);
      // Reached only if the constructor did not throw; the store is then closed again as the block
      // ends.
      ADD_FAILURE() << "opened " << file;
    } catch (const KeyValueStoreError& error) {
      EXPECT_EQ(error.File(), file);
      const std::string message = error.what();
      EXPECT_NE(message.find(file.string()), std::string::npos) << message;
      EXPECT_NE(message.find(reason), std::string::npos) << message;
    }
  }

  // Each test gets its own folder, so the fixed file name does not clash between tests.
  TempFolder folder_;
};

TEST_F(SqliteKeyValueStoreTest, KeepsWritesAndDeletionsAcrossReopening) {
  {
    // The inner block closes the store, so the values checked below come from the file and not
    // from memory.
    SqliteKeyValueStore store(File());
    store.SetFloat("saveLevel", 1.0f);
    store.SetString("BaseSaveData1", "{\"saveDate\":\"2024-03-09 17:05:42\"}");
    store.SetString("BaseSaveData2", "doomed");
    store.DeleteKey("BaseSaveData2");
    // The key changes kind before closing, so the file must hold the float alone.
    store.SetString("kind", "text");
    store.SetFloat("kind", 0.25f);
  }
  SqliteKeyValueStore reopened(File());
  EXPECT_EQ(reopened.GetFloat("saveLevel"), 1.0f);
  EXPECT_EQ(reopened.GetString("BaseSaveData1"), "{\"saveDate\":\"2024-03-09 17:05:42\"}");
  EXPECT_FALSE(reopened.HasKey("BaseSaveData2"));
  EXPECT_EQ(reopened.Find("kind"), StoredValue(0.25f));

  reopened.DeleteAll();
  // A second store opens the file while the first is still open, which shows that the deletion has
  // reached the database.
  EXPECT_FALSE(SqliteKeyValueStore(File()).HasKey("saveLevel"));
}

TEST_F(SqliteKeyValueStoreTest, EachWriteIsCommittedAtOnce) {
  SqliteKeyValueStore writer(File());
  // Both stores are open on one file throughout; the reader can see a write only once the writer's
  // transaction has been committed.
  SqliteKeyValueStore reader(File());
  writer.SetString("GameSettings", "{}");
  EXPECT_EQ(reader.GetString("GameSettings", "unseen"), "{}");
  writer.DeleteKey("GameSettings");
  EXPECT_FALSE(reader.HasKey("GameSettings"));
}

TEST_F(SqliteKeyValueStoreTest, AStoreThatStoppedSyncingStillCommitsEveryWriteAtOnce) {
  SqliteKeyValueStore writer(File());
  // Called before the first write, so all the writes below go through the mode without syncing and
  // must still be visible to the other store.
  writer.StopSyncing();
  SqliteKeyValueStore reader(File());
  writer.SetString("BaseSaveData0", "{\"layer\":3}");
  EXPECT_EQ(reader.GetString("BaseSaveData0"), "{\"layer\":3}");
  writer.SetString("BaseSaveData0", "{\"layer\":4}");
  // This key was never stored, so the delete changes nothing and the last value must remain.
  writer.DeleteKey("saveLevel");
  EXPECT_EQ(reader.GetString("BaseSaveData0"), "{\"layer\":4}");
}

TEST_F(SqliteKeyValueStoreTest, CreatesMissingFolders) {
  const std::filesystem::path file = folder_.Path() / "a" / "b" / "store.sqlite3";
  // The temporary store is closed at the end of the statement, before the file is looked at and
  // opened again.
  SqliteKeyValueStore(file).SetString("key", "value");
  EXPECT_TRUE(std::filesystem::is_regular_file(file));
  EXPECT_EQ(SqliteKeyValueStore(file).GetString("key"), "value");
}

TEST_F(SqliteKeyValueStoreTest, RefusesAFileThatIsNotADatabase) {
  // Filler text lacks the header that starts a SQLite file, so opening has to fail, and the size
  // check below shows that it was not replaced with a new database.
  WriteFile(File(), std::string(4096, 'x'));
  ExpectOpenFails(File(), "not a database");
  EXPECT_EQ(std::filesystem::file_size(File()), 4096u) << "the file must be left alone";
}

TEST_F(SqliteKeyValueStoreTest, RefusesADamagedDatabase) {
  // A SQLite file starts with a header of 100 bytes. The first case leaves it intact and ruins
  // what follows, so a check of the header alone would not notice; the second starts 4096 bytes in
  // and leaves the beginning of the file whole.
  const struct {
    std::string_view damage;
    std::streamoff offset;
  } cases[] = {{"schema page", 100}, {"table pages", 4096}};
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.damage);
    // Each case starts from a new database, so the damage of the case before does not carry over.
    std::filesystem::remove(File());
    {
      SqliteKeyValueStore store(File());
      // Sixteen values of 3000 bytes make about 48 kB, enough to spread the table over many pages.
      for (int slot = 0; slot < 16; ++slot) {
        store.SetString(fmt::format("BaseSaveData{}", slot), std::string(3000, 'p'));
      }
    }
    // The farthest damage covers bytes 4096 to 8191, so a larger file is needed for it to fall on
    // existing data; writing past the end would extend the file instead.
    ASSERT_GT(std::filesystem::file_size(File()), 8192u);
    Scribble(entry.offset, 4096);
    ExpectOpenFails(File(), "");
  }
}

TEST_F(SqliteKeyValueStoreTest, RefusesAFolderInPlaceOfTheFile) {
  // The path exists but is a directory, so the failure comes from opening it and not from its
  // content.
  std::filesystem::create_directory(File());
  ExpectOpenFails(File(), "cannot open");
}

TEST(StoreFilePathTest, UsesTheGivenDataFolder) {
  EXPECT_EQ(StoreFilePath(std::filesystem::path("/data/here")), std::filesystem::path("/data/here/store.sqlite3"));
}

TEST(StoreFilePathTest, DefaultsToTheUserDataFolder) {
  TempFolder home;
  const char* previous = std::getenv("XDG_DATA_HOME");
  // Copied before the variable is changed, because setenv may invalidate the pointer that getenv
  // returned.
  const std::string saved = previous ? previous : "";
  setenv("XDG_DATA_HOME", home.Path().c_str(), 1);
  const std::filesystem::path file = StoreFilePath(std::nullopt);
  // Restored before the checks, so the environment is back to normal for later tests whatever the
  // outcome; a variable that was unset is removed, not set to an empty text.
  if (previous) {
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
  EXPECT_EQ(file.lexically_normal(), home.Path() / "Stairwise" / "Stairwise" / "store.sqlite3");
  // Asking for the default path also creates its folders; the temporary home still exists here, as
  // it lasts until the test ends.
  EXPECT_TRUE(std::filesystem::is_directory(file.parent_path()));
}

}  // namespace
}  // namespace platform
