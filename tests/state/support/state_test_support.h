// Shared set-up of the state tests: a real SQLite store in a fresh folder, a quiet log, a clean bus.
#pragma once

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "support/temp_folder.h"

#include "framework/message_center.h"
#include "platform/date_time.h"
#include "platform/diagnostic_log.h"
#include "platform/key_value_store.h"
#include "platform/services.h"

namespace state_test {

// The tests' own folders.
class TempFolder : public test_support::TempFolder {
 public:
  TempFolder() : test_support::TempFolder("state") {}
};

// Installs an SQLite store on a file of its own in the test's runtime and silences the log's echo;
// the runtime, its listeners and its pinned clock end with the test.
class StoreTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::DiagnosticLog::SetEcho(false);
    platform::Services::SetStore(std::make_unique<platform::SqliteKeyValueStore>(folder_.Path() / "store.sqlite3"));
  }

  static platform::KeyValueStore& Store() { return platform::Services::Store(); }

  static void PinClock(std::string_view text) { platform::DateTime::PinNow(platform::DateTime::Parse(text).value()); }

  static bool Logged(platform::LogLevel level, std::string_view fragment) {
    return platform::DiagnosticLog::Contains(level, fragment);
  }

 private:
  TempFolder folder_;
};

}  // namespace state_test
