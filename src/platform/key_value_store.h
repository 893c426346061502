// The persistent key-value store of strings and floats, and its in-memory stand-in for tests.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

// What a key holds: a string or a float, never both.
using StoredValue = std::variant<std::string, float>;

// A store of named values that survive the application. Each key holds either a string or a
// float: setting one kind replaces a value of the other kind. A typed read of a key that holds
// the other kind answers as if the key were absent (the default, or nothing), while HasKey
// still reports it.
class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;

  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
  // The value under the key, whatever its kind; nothing when the key is absent.
  virtual std::optional<StoredValue> Find(std::string_view key) const = 0;
  virtual bool HasKey(std::string_view key) const;
  // Removing an absent key does nothing.
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;

  // Nothing when the key is absent or holds a float.
  std::optional<std::string> FindString(std::string_view key) const;
  // Nothing when the key is absent or holds a string.
  std::optional<float> FindFloat(std::string_view key) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;

 protected:
  KeyValueStore() = default;
  KeyValueStore(const KeyValueStore&) = default;
  KeyValueStore& operator=(const KeyValueStore&) = default;
};

// A failure of the store's file: it cannot be opened or created, is not a database, is
// damaged, or a read or write failed. The message names the file and gives SQLite's reason.
class KeyValueStoreError : public std::runtime_error {
 public:
  KeyValueStoreError(const std::filesystem::path& file, std::string_view reason);
  const std::filesystem::path& File() const { return file_; }

  // For a scratch store that nothing reads after the process ends: writes keep their journal in
  // memory and are not synced to the disk. Reads and writes give the same values as before; only
  // a crash or power loss can lose or damage the file.
  void StopSyncing();

 private:
  std::filesystem::path file_;
};

// The store in one SQLite file with one table. Every write is its own transaction, committed
// durably before the call returns. Opening creates the file and its folder when missing and
// checks the file, so a file that is not a database or is damaged throws KeyValueStoreError
// here rather than at some later read; a failed read or write throws it too.
class SqliteKeyValueStore final : public KeyValueStore {
 public:
  explicit SqliteKeyValueStore(std::filesystem::path file);
  ~SqliteKeyValueStore() override;
  SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
  SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

  void SetString(std::string_view key, std::string_view value) override;
  void SetFloat(std::string_view key, float value) override;
  std::optional<StoredValue> Find(std::string_view key) const override;
  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;

  const std::filesystem::path& File() const { return file_; }

  // For a scratch store that nothing reads after the process ends: writes keep their journal in
  // memory and are not synced to the disk. Reads and writes give the same values as before; only
  // a crash or power loss can lose or damage the file.
  void StopSyncing();

  // The entries that can still be read from a store file that does not open (damaged pages, a
  // cut-off end), in the order they were first written; entries on damaged pages are left out.
  // The file is opened read-only and never changed. Empty when nothing can be read.
  static std::vector<std::pair<std::string, StoredValue>> ReadableEntries(const std::filesystem::path& file);

 private:
  struct Statements;

  void Open();
  void CheckIntegrity();
  void ReportMissingTable();
  [[noreturn]] void Fail(std::string_view action) const;

  std::filesystem::path file_;
  sqlite3* database_ = nullptr;
  std::unique_ptr<Statements> statements_;
};

// A store that lives in memory only; for unit tests of code that uses a store.
class MemoryKeyValueStore final : public KeyValueStore {
 public:
  void SetString(std::string_view key, std::string_view value) override;
  void SetFloat(std::string_view key, float value) override;
  std::optional<StoredValue> Find(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;

 private:
  std::map<std::string, StoredValue, std::less<>> values_;
};

// The store's file, "store.sqlite3", in `dataFolder` when one is given (the command line's
// --data), otherwise in the user's data folder for this application (created if missing).
// Throws KeyValueStoreError when the platform has no user data folder.
std::filesystem::path StoreFilePath(const std::optional<std::filesystem::path>& dataFolder);

}  // namespace platform
