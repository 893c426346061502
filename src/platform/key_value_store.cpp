// The key-value store: shared typed reads, the SQLite file and the in-memory map.
#include "platform/key_value_store.h"

#include <algorithm>
#include <limits>
#include <system_error>

#include <SDL_error.h>
#include <SDL_filesystem.h>
#include <SDL_stdinc.h>
#include <fmt/format.h>
#include <sqlite3.h>

#include "platform/browser_storage.h"
#include "platform/diagnostic_log.h"

namespace platform {

// ---- KeyValueStore --------------------------------------------------------------------------

bool KeyValueStore::HasKey(std::string_view key) const { return Find(key).has_value(); }

std::optional<std::string> KeyValueStore::FindString(std::string_view key) const {
  std::optional<StoredValue> value = Find(key);
  if (!value || !std::holds_alternative<std::string>(*value)) return std::nullopt;
  return std::get<std::string>(std::move(*value));
}

std::optional<float> KeyValueStore::FindFloat(std::string_view key) const {
  const std::optional<StoredValue> value = Find(key);
  if (!value || !std::holds_alternative<float>(*value)) return std::nullopt;
  return std::get<float>(*value);
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
  std::optional<std::string> value = FindString(key);
  return value ? std::move(*value) : std::string(defaultValue);
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
  return FindFloat(key).value_or(defaultValue);
}

KeyValueStoreError::KeyValueStoreError(const std::filesystem::path& file, std::string_view reason)
    : std::runtime_error(fmt::format("key-value store {}: {}", file.string(), reason)), file_(file) {}

// ---- SqliteKeyValueStore --------------------------------------------------------------------

namespace {

struct FinalizeStatement {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using StatementHandle = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// Resets a statement and drops its bindings when one use of it ends, also by an exception.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
  ~StatementUse() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;
  sqlite3_stmt* operator*() const { return statement_; }

 private:
  sqlite3_stmt* statement_;
};

// An empty view may have no data pointer, which SQLite would bind as NULL.
const char* TextData(std::string_view text) { return text.empty() ? "" : text.data(); }

constexpr const char* kCreateTable = "CREATE TABLE IF NOT EXISTS key_value (key TEXT PRIMARY KEY NOT NULL, value)";
constexpr int kBusyTimeoutMilliseconds = 2000;

}  // namespace

struct SqliteKeyValueStore::Statements {
  StatementHandle find;
  StatementHandle has;
  StatementHandle upsert;
  StatementHandle erase;
  StatementHandle eraseAll;
};

SqliteKeyValueStore::SqliteKeyValueStore(std::filesystem::path file) : file_(std::move(file)) {
  try {
    Open();
  } catch (...) {
    statements_.reset();
    sqlite3_close_v2(database_);
    throw;
  }
}

SqliteKeyValueStore::~SqliteKeyValueStore() {
  statements_.reset();
  sqlite3_close_v2(database_);
}

void SqliteKeyValueStore::Open() {
  const std::filesystem::path folder = file_.parent_path();
  std::error_code error;
  if (!folder.empty()) std::filesystem::create_directories(folder, error);
  if (error) throw KeyValueStoreError(file_, "cannot create its folder: " + error.message());
  // SQLite's own message for these says little ("unable to open database file").
  if (std::filesystem::is_directory(file_, error)) throw KeyValueStoreError(file_, "cannot open: it is a folder");
  if (std::filesystem::exists(file_, error) && !std::filesystem::is_regular_file(file_, error)) {
    throw KeyValueStoreError(file_, "cannot open: it is not a regular file");
  }

  const int opened =
      sqlite3_open_v2(file_.string().c_str(), &database_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (opened != SQLITE_OK) Fail("cannot open");
  sqlite3_busy_timeout(database_, kBusyTimeoutMilliseconds);
  CheckIntegrity();
  // Every write is its own transaction under a rollback journal (DELETE, SQLite's default, set
  // here so that it is not left to the file): the store stays one file that can be copied whole, and a
  // write cut short by a kill leaves a hot journal that the next open rolls back, so a key holds
  // its old value or its new one, never part of either. synchronous FULL syncs the journal and the
  // file before a write returns, so a write that has returned also survives a power loss.
  if (sqlite3_exec(database_, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_exec(database_, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr) != SQLITE_OK) {
    Fail("cannot prepare its table");
  }
  ReportMissingTable();
  if (sqlite3_exec(database_, kCreateTable, nullptr, nullptr, nullptr) != SQLITE_OK) Fail("cannot prepare its table");

  auto prepare = [this](const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(database_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
      Fail("cannot prepare a statement");
    }
    return StatementHandle(statement);
  };
  statements_ = std::make_unique<Statements>();
  statements_->find = prepare("SELECT value FROM key_value WHERE key = ?1");
  statements_->has = prepare("SELECT 1 FROM key_value WHERE key = ?1");
  statements_->upsert = prepare("INSERT OR REPLACE INTO key_value (key, value) VALUES (?1, ?2)");
  statements_->erase = prepare("DELETE FROM key_value WHERE key = ?1");
  statements_->eraseAll = prepare("DELETE FROM key_value");
}

// A file that is not a database fails here already; quick_check also finds damaged pages.
void SqliteKeyValueStore::StopSyncing() {
  if (sqlite3_exec(database_, "PRAGMA journal_mode = MEMORY", nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_exec(database_, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr) != SQLITE_OK) {
    Fail("cannot stop syncing");
  }
}

void SqliteKeyValueStore::CheckIntegrity() {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(database_, "PRAGMA quick_check(1)", -1, &raw, nullptr) != SQLITE_OK) {
    Fail("cannot be read");
  }
  const StatementHandle check(raw);
  if (sqlite3_step(raw) != SQLITE_ROW) Fail("cannot be read");
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
  std::string verdict = text ? text : "";
  if (verdict == "ok") return;
  std::replace(verdict.begin(), verdict.end(), '\n', ' ');
  throw KeyValueStoreError(file_, "is damaged: " + verdict);
}

// A database that has tables but not ours was not written by this store, or lost its table: what
// it held is not ours to read, and the store starts empty and says so.
void SqliteKeyValueStore::ReportMissingTable() {
  sqlite3_stmt* raw = nullptr;
  const char* sql = "SELECT count(*), sum(name = 'key_value') FROM sqlite_master WHERE type = 'table'";
  if (sqlite3_prepare_v2(database_, sql, -1, &raw, nullptr) != SQLITE_OK) Fail("cannot be read");
  const StatementHandle count(raw);
  if (sqlite3_step(raw) != SQLITE_ROW) Fail("cannot be read");
  if (sqlite3_column_int(raw, 0) == 0 || sqlite3_column_int(raw, 1) == 1) return;
  DiagnosticLog::ErrorFormat(
      "key-value store {}: it has no table key_value, so it starts with no values; a new table "
      "is made beside its other tables",
      file_.string());
}

std::vector<std::pair<std::string, StoredValue>> SqliteKeyValueStore::ReadableEntries(
    const std::filesystem::path& file) {
  std::vector<std::pair<std::string, StoredValue>> entries;
  sqlite3* database = nullptr;
  if (sqlite3_open_v2(file.string().c_str(), &database, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close_v2(database);
    return entries;
  }
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(database, "SELECT key, value FROM key_value WHERE rowid = ?1", -1, &raw, nullptr) ==
      SQLITE_OK) {
    const StatementHandle find(raw);
    // Row by row, so that a damaged page loses only the rows on it; a long run of rows that
    // cannot be read ends the search (deleted rows leave gaps too).
    constexpr sqlite3_int64 kGiveUpAfter = 4096;
    for (sqlite3_int64 rowid = 1, missed = 0; missed < kGiveUpAfter; ++rowid) {
      const StatementUse use(raw);
      sqlite3_bind_int64(raw, 1, rowid);
      if (sqlite3_step(raw) != SQLITE_ROW || sqlite3_column_type(raw, 0) != SQLITE_TEXT) {
        ++missed;
        continue;
      }
      missed = 0;
      std::string key(reinterpret_cast<const char*>(sqlite3_column_text(raw, 0)),
                      static_cast<std::size_t>(sqlite3_column_bytes(raw, 0)));
      switch (sqlite3_column_type(raw, 1)) {
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
          const auto* bytes = static_cast<const char*>(sqlite3_column_blob(raw, 1));
          const int length = sqlite3_column_bytes(raw, 1);
          entries.emplace_back(std::move(key), StoredValue(bytes ? std::string(bytes, static_cast<std::size_t>(length))
                                                                 : std::string()));
          break;
        }
        case SQLITE_NULL:
          entries.emplace_back(std::move(key), StoredValue(std::numeric_limits<float>::quiet_NaN()));
          break;
        default:
          entries.emplace_back(std::move(key), StoredValue(static_cast<float>(sqlite3_column_double(raw, 1))));
          break;
      }
    }
  }
  sqlite3_close_v2(database);
  return entries;
}

void SqliteKeyValueStore::Fail(std::string_view action) const {
  throw KeyValueStoreError(file_, fmt::format("{}: {}", action, sqlite3_errmsg(database_)));
}

namespace {

void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  sqlite3_bind_text64(statement, index, TextData(text), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

}  // namespace

void SqliteKeyValueStore::SetString(std::string_view key, std::string_view value) {
  const StatementUse use(statements_->upsert.get());
  BindText(*use, 1, key);
  BindText(*use, 2, value);
  if (sqlite3_step(*use) != SQLITE_DONE) Fail("cannot write");
  PersistDataFolder();
}

// SQLite stores a NaN as NULL; Find reads NULL back as NaN, so every float round-trips.
void SqliteKeyValueStore::SetFloat(std::string_view key, float value) {
  const StatementUse use(statements_->upsert.get());
  BindText(*use, 1, key);
  sqlite3_bind_double(*use, 2, static_cast<double>(value));
  if (sqlite3_step(*use) != SQLITE_DONE) Fail("cannot write");
  PersistDataFolder();
}

std::optional<StoredValue> SqliteKeyValueStore::Find(std::string_view key) const {
  const StatementUse use(statements_->find.get());
  BindText(*use, 1, key);
  const int stepped = sqlite3_step(*use);
  if (stepped == SQLITE_DONE) return std::nullopt;
  if (stepped != SQLITE_ROW) Fail("cannot read");
  switch (sqlite3_column_type(*use, 0)) {
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
      const auto* bytes = static_cast<const char*>(sqlite3_column_blob(*use, 0));
      const int length = sqlite3_column_bytes(*use, 0);
      return StoredValue(bytes ? std::string(bytes, static_cast<std::size_t>(length)) : std::string());
    }
    case SQLITE_NULL:
      return StoredValue(std::numeric_limits<float>::quiet_NaN());
    default:  // REAL, or INTEGER written by another tool
      return StoredValue(static_cast<float>(sqlite3_column_double(*use, 0)));
  }
}

bool SqliteKeyValueStore::HasKey(std::string_view key) const {
  const StatementUse use(statements_->has.get());
  BindText(*use, 1, key);
  const int stepped = sqlite3_step(*use);
  if (stepped != SQLITE_ROW && stepped != SQLITE_DONE) Fail("cannot read");
  return stepped == SQLITE_ROW;
}

void SqliteKeyValueStore::DeleteKey(std::string_view key) {
  const StatementUse use(statements_->erase.get());
  BindText(*use, 1, key);
  if (sqlite3_step(*use) != SQLITE_DONE) Fail("cannot delete");
  PersistDataFolder();
}

void SqliteKeyValueStore::DeleteAll() {
  const StatementUse use(statements_->eraseAll.get());
  if (sqlite3_step(*use) != SQLITE_DONE) Fail("cannot delete");
  PersistDataFolder();
}

// ---- MemoryKeyValueStore --------------------------------------------------------------------

void MemoryKeyValueStore::SetString(std::string_view key, std::string_view value) {
  values_.insert_or_assign(std::string(key), StoredValue(std::string(value)));
}

void MemoryKeyValueStore::SetFloat(std::string_view key, float value) {
  values_.insert_or_assign(std::string(key), StoredValue(value));
}

std::optional<StoredValue> MemoryKeyValueStore::Find(std::string_view key) const {
  const auto found = values_.find(key);
  if (found == values_.end()) return std::nullopt;
  return found->second;
}

void MemoryKeyValueStore::DeleteKey(std::string_view key) {
  const auto found = values_.find(key);
  if (found != values_.end()) values_.erase(found);
}

void MemoryKeyValueStore::DeleteAll() { values_.clear(); }

// ---- Where the store lives ------------------------------------------------------------------

std::filesystem::path StoreFilePath(const std::optional<std::filesystem::path>& dataFolder) {
  constexpr const char* kFileName = "store.sqlite3";
  if (dataFolder) return *dataFolder / kFileName;
  char* preferences = SDL_GetPrefPath("Stairwise", "Stairwise");
  if (!preferences) {
    throw KeyValueStoreError(kFileName, fmt::format("no user data folder: {}", SDL_GetError()));
  }
  const std::filesystem::path folder(preferences);
  SDL_free(preferences);
  return folder / kFileName;
}

}  // namespace platform
