// A writer of saves and settings killed at random moments: the store reads, and every save reported complete is intact.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "platform/key_value_store.h"
#include "state/game_run_time_data.h"
#include "state/game_setting_item.h"
#include "state/save_json.h"
#include "support/temp_folder.h"

namespace {

// The keys the writer rotates through: two save slots, the automatic slot and the settings.
const std::string kKeys[] = {GameRunTimeData::SaveSlotKey("Trial", 1), GameRunTimeData::SaveSlotKey("Trial", 2),
                             GameRunTimeData::SaveSlotKey("Trial", 0), "GameSettings"};
constexpr std::int64_t kKeyCount = std::ssize(kKeys);

const std::string& KeyOfWrite(std::int64_t n) { return kKeys[n % kKeyCount]; }

// Write number `n` goes to KeyOfWrite(n) and holds this text, so that any stored text
// tells which write it came from and whether it is whole.
std::string TextOfWrite(std::int64_t n) {
  if (n % kKeyCount == kKeyCount - 1) {
    GameSettings settings;
    GameSettingItem item;
    item.value = std::to_string(n);
    settings.Set("SkipBattle", item);
    return state::WriteSettingsJson(settings);
  }
  SaveDataModel save;
  save.playerAttributes.coin = static_cast<std::int32_t>(n);
  save.playerAttributes.hp = static_cast<std::int32_t>(n % 1000);
  save.mapDatas.emplace();
  for (int floor = 1; floor <= 10; ++floor) {
    save.mapDatas->Add(std::to_string(floor),
                       std::make_shared<std::vector<std::int32_t>>(121, static_cast<std::int32_t>(n % 500 + floor)));
  }
  save.saveDate = "2026-12-24 12:00:00";
  return state::WriteSaveJson(save);
}

// The number of the write that made the text stored under `key`, or nothing for a text no
// write makes.
std::optional<std::int64_t> WriteOf(const std::string& key, const std::string& text) {
  if (key != "GameSettings") {
    const state::JsonReadResult<SaveDataModel> save = state::ReadSaveJson(text);
    if (!save) return std::nullopt;
    return save.value->playerAttributes.coin;
  }
  const state::JsonReadResult<GameSettings> settings = state::ReadSettingsJson(text);
  if (!settings || !settings.value->Contains("SkipBattle")) return std::nullopt;
  const std::optional<std::string>& value = settings.value->At("SkipBattle").value;
  if (!value) return std::nullopt;
  return std::stoll(*value);
}

// The child: writes from `first` on without end, and after each write returns (the write is
// committed) sends its number down `report`.
[[noreturn]] void WriteForever(const std::filesystem::path& file, std::int64_t first, int report) {
  platform::SqliteKeyValueStore store(file);
  for (std::int64_t n = first;; ++n) {
    store.SetString(KeyOfWrite(n), TextOfWrite(n));
    if (::write(report, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) ::_exit(3);
  }
}

TEST(StoreKillTest, EverySaveReportedCompleteSurvivesAKillAtAnyMoment) {
  test_support::TempFolder folder("kill");
  const std::filesystem::path file = folder.Path() / "store.sqlite3";
  std::mt19937 random(20261224);
  // The last write of each key reported complete, over all rounds.
  std::map<std::string, std::int64_t> reported;
  constexpr int kRounds = 100;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(fmt::format("round {}", round));
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const std::int64_t first = static_cast<std::int64_t>(round) * 1'000'000;
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      ::close(pipe[0]);
      WriteForever(file, first, pipe[1]);
    }
    ::close(pipe[1]);
    std::int64_t last = first - 1;
    auto takeReport = [&]() {
      std::int64_t n = 0;
      if (::read(pipe[0], &n, sizeof n) != static_cast<ssize_t>(sizeof n)) return false;
      EXPECT_EQ(n, last + 1);
      last = n;
      reported[KeyOfWrite(n)] = n;
      return true;
    };
    // A random moment, however fast the machine: after 0 to 12 writes (none: while the store
    // opens), then up to 3 ms more into the next ones.
    const int writesFirst = std::uniform_int_distribution<int>(0, 12)(random);
    for (int i = 0; i < writesFirst && takeReport(); ++i) {}
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(random)));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself";
    while (takeReport()) {}
    ::close(pipe[0]);

    // The store opens (its integrity check passes) and each key holds its last reported write,
    // or the one write in flight when the writer died, whole.
    platform::SqliteKeyValueStore store(file);
    const std::int64_t inFlight = last + 1;
    for (const std::string& key : kKeys) {
      const std::optional<std::string> stored = store.FindString(key);
      const auto expected = reported.find(key);
      if (!stored) {
        EXPECT_EQ(expected, reported.end()) << key << " lost its write " << expected->second;
        continue;
      }
      const std::optional<std::int64_t> write = WriteOf(key, *stored);
      ASSERT_TRUE(write && *stored == TextOfWrite(*write)) << key << " holds a text no write made whole";
      const bool lastReported = expected != reported.end() && *write == expected->second;
      // Committed before the kill but not yet said so (now, or in an earlier round).
      const bool unreported =
          KeyOfWrite(*write) == key && *write <= inFlight && (expected == reported.end() || *write > expected->second);
      EXPECT_TRUE(lastReported || unreported)
          << key << " holds write " << *write << " instead of " << (expected == reported.end() ? -1 : expected->second);
      reported[key] = *write;
    }
  }
  EXPECT_EQ(std::ssize(reported), kKeyCount) << "the writer never got through all its keys";
}

}  // namespace
