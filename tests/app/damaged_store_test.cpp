// Tests of a damaged store at start: reported, the game goes on, and the saves that still read stay loadable.
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app/game_scene.h"
#include "app/headless_driver.h"
#include "framework/main_game_manager.h"
#include "platform/diagnostic_log.h"
#include "platform/key_value_store.h"
#include "platform/runtime.h"
#include "platform/services.h"
#include "state/game_run_time_data.h"
#include "support/temp_folder.h"

namespace {

constexpr int kSlots = 8;

// Slot i of the fixture mod Trial holds a save text of about 3 kB of its own (one to a page).
std::map<std::string, std::string> WriteSlots(const std::filesystem::path& file) {
  std::map<std::string, std::string> slots;
  platform::SqliteKeyValueStore store(file);
  store.SetFloat("saveLevel", 1.0f);
  for (int slot = 1; slot <= kSlots; ++slot) {
    const std::string key = GameRunTimeData::SaveSlotKey("Trial", slot);
    slots[key] = fmt::format(R"({{"playerAttributes":{{"hp":{}}},"saveDate":"2026-12-24 12:00:0{}","photo":"{}"}})",
                             100 + slot, slot % 10, std::string(3000, static_cast<char>('A' + slot)));
    store.SetString(key, slots[key]);
  }
  return slots;
}

void Scribble(const std::filesystem::path& file, std::streamoff offset, std::size_t count) {
  std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
  bytes.seekp(offset);
  for (std::size_t i = 0; i < count; ++i) bytes.put(static_cast<char>(i * 7 + 3));
}

// The offset of the last page of the file that is a leaf page of a table (page type 13): one
// of the slots' own pages.
std::streamoff LastTableLeafPage(const std::filesystem::path& file) {
  constexpr std::streamoff kPage = 4096;
  std::ifstream bytes(file, std::ios::binary);
  std::streamoff found = -1;
  for (std::streamoff page = 1; page * kPage < static_cast<std::streamoff>(std::filesystem::file_size(file)); ++page) {
    bytes.seekg(page * kPage);
    if (bytes.get() == 13) found = page * kPage;
  }
  return found;
}

void Sql(const std::filesystem::path& file, const char* sql) {
  sqlite3* database = nullptr;
  ASSERT_EQ(sqlite3_open(file.string().c_str(), &database), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(database, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(database);
  sqlite3_close(database);
}

struct DamageCase {
  const char* name;
  std::function<void(const std::filesystem::path& file)> damage;
  int leastRecovered;  // slots that must still load
  const char* reported;
};

TEST(DamagedStoreTest, IsReportedTheGameGoesOnAndWhatStillReadsStaysLoadable) {
  platform::DiagnosticLog::SetEcho(false);
  const DamageCase cases[] = {
      {"flipped bytes in a page", [](const auto& file) { Scribble(file, LastTableLeafPage(file), 64); }, kSlots - 2,
       "cannot be read"},
      // The rows' pages come last in the file: cut in half, nothing can be read back.
      {"a cut-off file",
       [](const auto& file) { std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2); }, 0,
       "cannot be read"},
      {"a missing table", [](const auto& file) { Sql(file, "DROP TABLE key_value; CREATE TABLE other (x)"); }, 0,
       "no table key_value"},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    platform::DiagnosticLog::Clear();
    test_support::TempFolder data("damaged-store");
    const std::filesystem::path file = data.Path() / "store.sqlite3";
    const std::map<std::string, std::string> slots = WriteSlots(file);
    c.damage(file);
    testing::internal::CaptureStderr();
    stairwise::GameScene game(std::string(STAIRWISE_TEST_FIXTURES), data.Path().string());
    ASSERT_TRUE(game.Load());
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(platform::DiagnosticLog::Contains(platform::LogLevel::Error, c.reported));

    int recovered = 0;
    GameRunTimeData& live = QFrame::MainGameManager::Get<GameRunTimeData>();
    for (const auto& [key, text] : slots) {
      const SaveSlotRead read = live.ReadSlot(key);
      if (read.state == SaveSlotState::Empty) continue;
      // What is there is whole: never a part of a save, never another slot's.
      ASSERT_EQ(read.state, SaveSlotState::Saved) << key;
      EXPECT_TRUE(platform::Services::Store().GetString(key, "") == text) << key;
      ++recovered;
    }
    EXPECT_GE(recovered, c.leastRecovered);

    // The game goes on: a mod starts and plays.
    stairwise::HeadlessDriver driver(game);
    std::istringstream script("start Trial\ntap 7 3\nsettle\n");
    std::ostringstream output;
    std::ostringstream errors;
    EXPECT_EQ(driver.Run(script, output, errors), 0) << errors.str();
  }
}

TEST(DamagedStoreTest, AnUnreadableSlotIsLeftAsItIsWhileTheOthersLoadAndTheGameSavesOn) {
  platform::DiagnosticLog::SetEcho(false);
  test_support::TempFolder data("garbage-slot");
  const std::filesystem::path file = data.Path() / "store.sqlite3";
  std::map<std::string, std::string> slots = WriteSlots(file);
  const std::string garbage = "{\"playerAttributes\": {\"hp\": \"many\"";
  const std::string damagedKey = GameRunTimeData::SaveSlotKey("Trial", 3);
  {
    platform::SqliteKeyValueStore store(file);
    store.SetString(damagedKey, garbage);
  }
  stairwise::GameScene game(std::string(STAIRWISE_TEST_FIXTURES), data.Path().string());
  ASSERT_TRUE(game.Load());
  // A climb to the second floor writes the automatic slot.
  stairwise::HeadlessDriver driver(game);
  std::istringstream script(
      "start Trial\ntap 7 3\nsettle\ntap 8 1\nsettle\ntap 9 2\nsettle\ntap 2 5\nsettle\ntap 4 7\nsettle\ntap 6 7\n"
      "settle\ntap 5 9\nsettle\n");
  std::ostringstream output;
  std::ostringstream errors;
  ASSERT_EQ(driver.Run(script, output, errors), 0) << errors.str();

  GameRunTimeData& live = QFrame::MainGameManager::Get<GameRunTimeData>();
  EXPECT_EQ(live.ReadSlot(GameRunTimeData::SaveSlotKey("Trial", 0)).state, SaveSlotState::Saved);
  EXPECT_EQ(live.ReadSlot(damagedKey).state, SaveSlotState::Unreadable);
  EXPECT_EQ(platform::Services::Store().GetString(damagedKey, ""), garbage);
  for (const auto& [key, text] : slots) {
    if (key == damagedKey) continue;
    EXPECT_EQ(live.ReadSlot(key).state, SaveSlotState::Saved) << key;
    EXPECT_TRUE(platform::Services::Store().GetString(key, "") == text) << key;
  }
}

// The game owns its runtime: what is recovered goes into that runtime's store, even when a
// newer runtime is the current one while the game loads.
TEST(DamagedStoreTest, RecoveredSavesGoIntoTheGamesOwnStoreWhenAnotherRuntimeIsNewer) {
  platform::DiagnosticLog::SetEcho(false);
  test_support::TempFolder data("damaged-store-own-runtime");
  const std::filesystem::path file = data.Path() / "store.sqlite3";
  const std::map<std::string, std::string> slots = WriteSlots(file);
  Scribble(file, LastTableLeafPage(file), 64);
  testing::internal::CaptureStderr();
  stairwise::GameScene game(std::string(STAIRWISE_TEST_FIXTURES), data.Path().string());
  platform::Runtime newer;
  newer.Log().SetEcho(false);
  ASSERT_TRUE(game.Load());
  testing::internal::GetCapturedStderr();

  int recovered = 0;
  for (const auto& [key, text] : slots) {
    if (!game.Runtime().Store().HasKey(key)) continue;
    EXPECT_TRUE(game.Runtime().Store().GetString(key, "") == text) << key;
    ++recovered;
  }
  EXPECT_GE(recovered, kSlots - 2);
  for (const auto& [key, text] : slots) EXPECT_FALSE(newer.Store().HasKey(key)) << key;
}

}  // namespace
