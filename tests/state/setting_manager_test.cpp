// Tests of SettingManager: changes and their messages, the stored text, expiry and unreadable texts.
#include "state/setting_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/scene.h"
#include "state/support/state_test_support.h"
#include "state/value_text.h"

namespace {

using platform::LogLevel;
using testing::ElementsAre;

class SettingManagerTest : public state_test::StoreTest {
 protected:
  platform::Scene scene;
  // Created by a member initializer, so the manager exists before SetUp runs. It must be declared
  // after the scene, which owns it.
  SettingManager& settings = *scene.Root().CreateChild("SettingManager").AddComponent<SettingManager>();
  // Counts the setting messages of the current test, whichever manager sends them.
  int changes = 0;

  void SetUp() override {
    StoreTest::SetUp();
    QFrame::MessageCenter::AddListener(QFrame::MessageType::OnSettingChange, QFrame::Action<>([this] { ++changes; }));
  }

  // The marker tells a missing key apart from a key that holds an empty text.
  static std::string StoredText() { return Store().GetString(SettingManager::kStoreKey, "<absent>"); }

  // A new manager, as after a restart; it has loaded nothing yet.
  SettingManager& Restart() { return *scene.Root().CreateChild("Restarted").AddComponent<SettingManager>(); }

  // What a restarted game reads for the key.
  SettingManager& Reloaded() {
    // The new manager shares only the store with the first one. A change that was made in memory
    // but never written would therefore be missing here.
    SettingManager& restarted = Restart();
    restarted.LoadSettings();
    return restarted;
  }

  // The main screen's damage toggle.
  void PressDamageToggle() {
    // A setting that was never stored reads as false, so the first press stores True. The time is
    // left out because ChangeSetting stamps it, and 0 hours means that the setting does not
    // expire.
    const bool shown = settings.GetSettingBool("ShowDanmage", false);
    settings.ChangeSetting("ShowDanmage", GameSettingItem{std::string(state::FlagText(!shown)), std::nullopt, 0});
  }
  // The main screen's battle-mode button.
  void PressBattleMode() {
    // The modes run 0, 1, 2 and then back to 0. An absent setting counts as 0, so the first press
    // stores 1.
    const std::int32_t mode = (settings.GetSettingInt("SkipBattle", 0) + 1) % 3;
    settings.ChangeSetting("SkipBattle", GameSettingItem{std::to_string(mode), std::nullopt, 0});
  }
};

TEST_F(SettingManagerTest, TogglePressesStoreTrueThenFalseWithOneMessageEach) {
  PinClock("2024-03-09 10:00:00");
  PressDamageToggle();
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(StoredText(), R"({"ShowDanmage":{"value":"True","saveTime":"2024-03-09 10:00:00","saveHour":0}})");
  // Moving the clock between the presses shows that the second change gets a new time and does not
  // keep the first one.
  PinClock("2024-03-09 10:00:05");
  PressDamageToggle();
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(StoredText(), R"({"ShowDanmage":{"value":"False","saveTime":"2024-03-09 10:00:05","saveHour":0}})");
}

TEST_F(SettingManagerTest, BattleModeCyclesThroughThreeValues) {
  EXPECT_FALSE(settings.ContainsKey("SkipBattle"));
  std::vector<std::string> stored;
  for (int press = 0; press < 4; ++press) {
    PressBattleMode();
    // Each press is read back through a new manager, so the values come from the store. The fourth
    // press is there to go past the wrap: 1, 2, 0, 1.
    stored.push_back(Reloaded().GetSettingString("SkipBattle", "?"));
  }
  EXPECT_THAT(stored, ElementsAre("1", "2", "0", "1"));
  EXPECT_TRUE(settings.ContainsKey("SkipBattle"));
}

TEST_F(SettingManagerTest, ChangeStampsTheTimeAndKeepsTheSettingsOrder) {
  PinClock("2024-03-09 10:00:00");
  // The time given here must be ignored: ChangeSetting writes its own over whatever the caller
  // passes in.
  settings.ChangeSetting("Shop", GameSettingItem{"True", "1999-01-01 00:00:00", 24});
  settings.ChangeSetting("试用", GameSettingItem{"开", std::nullopt, 0});
  PinClock("2024-03-09 11:00:00");
  // Changing an existing setting replaces the whole item, so the value becomes null and the
  // lifetime 5 hours. The setting keeps its first place in the table, and the other one keeps its
  // 10:00 stamp.
  settings.ChangeSetting("Shop", GameSettingItem{std::nullopt, std::nullopt, 5});
  EXPECT_EQ(StoredText(), R"({"Shop":{"value":null,"saveTime":"2024-03-09 11:00:00","saveHour":5},)"
                          R"("\u8BD5\u7528":{"value":"\u5F00","saveTime":"2024-03-09 10:00:00","saveHour":0}})");
}

TEST_F(SettingManagerTest, ListenersRunBeforeTheStoreIsWritten) {
  std::vector<std::string> seen;
  // This listener is added next to the fixture's counter and records what the store holds when the
  // message arrives. A listener that needs the new value must ask the manager, because the stored
  // text is still the old one.
  QFrame::MessageCenter::AddListener(QFrame::MessageType::OnSettingChange,
                                     QFrame::Action<>([&] { seen.push_back(StoredText()); }));
  settings.ChangeSetting("ShowCritical", GameSettingItem{"True", std::nullopt, 0});
  EXPECT_THAT(seen, ElementsAre("<absent>"));
  EXPECT_NE(StoredText(), "<absent>");
}

TEST_F(SettingManagerTest, AFailingListenerDoesNotLeaveTheChangeUnsaved) {
  QFrame::MessageCenter::AddListener(QFrame::MessageType::OnSettingChange,
                                     QFrame::Action<>([] { throw std::runtime_error("panel failed"); }));
  // The exception reaches the caller, but the store must be written on the way out. Otherwise the
  // change would exist in memory and be lost at the next start.
  EXPECT_THROW(settings.ChangeSetting("ShowCritical", GameSettingItem{"True", std::nullopt, 0}), std::runtime_error);
  EXPECT_TRUE(Reloaded().GetSettingBool("ShowCritical", false));
}

TEST_F(SettingManagerTest, ADeviceWithoutSettingsUsesTheDefaults) {
  // The message is sent even when nothing was stored, so listeners can set themselves up from the
  // defaults. Loading must not create the key either.
  settings.InitSettings();
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(settings.Settings().Empty());
  EXPECT_FALSE(settings.ContainsKey("SkipBattle"));
  EXPECT_FALSE(settings.GetSettingBool("ShowDanmage", false));
  EXPECT_EQ(settings.GetSettingInt("SkipBattle", 0), 0);
  EXPECT_FALSE(Store().HasKey(SettingManager::kStoreKey));
}

TEST_F(SettingManagerTest, LoadingWithoutAStoredTextKeepsTheTableInMemory) {
  settings.ChangeSetting("Shop", GameSettingItem{"True", std::nullopt, 0});
  // Only the stored text is removed, while the manager still holds its table. Loading without a
  // key leaves that table as it is and does not clear it.
  Store().DeleteKey(SettingManager::kStoreKey);
  settings.LoadSettings();
  EXPECT_TRUE(settings.ContainsKey("Shop"));
}

TEST_F(SettingManagerTest, TypedGettersFallBackToTheDefault) {
  // Written straight to the store, because the cases need texts that the getters may refuse. The
  // missing saveTime and saveHour members are accepted.
  Store().SetString(SettingManager::kStoreKey,
                    R"({"SkipBattle":{"value":"True"},"ShowDanmage":{"value":"TRUE"},"ratio":{"value":"0.25"},)"
                    R"("count":{"value":" 2 "},"none":{"value":null}})");
  settings.LoadSettings();
  // "True" is not an integer, so the default comes back, while the bool getter accepts it and also
  // "TRUE".
  EXPECT_EQ(settings.GetSettingInt("SkipBattle", 0), 0);
  EXPECT_TRUE(settings.GetSettingBool("SkipBattle", false));
  EXPECT_TRUE(settings.GetSettingBool("ShowDanmage", false));
  // 0.25 has an exact binary form, so comparing the floats for equality works. The integer getter
  // refuses the same text and does not round it to 0.
  EXPECT_EQ(settings.GetSettingFloat("ratio", 1.0f), 0.25f);
  EXPECT_EQ(settings.GetSettingInt("ratio", -1), -1);
  // Spaces around a number are ignored by both number getters.
  EXPECT_EQ(settings.GetSettingInt("count", -1), 2);
  EXPECT_EQ(settings.GetSettingFloat("count", -1.0f), 2.0f);
  // A null value gives the default from the typed getters, but the string getter returns an empty
  // text because the key exists. Only an absent key gives the string default.
  EXPECT_TRUE(settings.GetSettingBool("none", true));
  EXPECT_EQ(settings.GetSettingInt("none", 4), 4);
  EXPECT_EQ(settings.GetSettingString("none", "default"), "");
  EXPECT_EQ(settings.GetSettingString("absent", "default"), "default");
}

// ---- Expiry ---------------------------------------------------------------------------------

struct ExpiryCase {
  // Each case saves at 10:00:00 on 2024-03-09 and moves the clock to loadedAt before the restart.
  const char* name;
  std::int32_t saveHour;
  const char* loadedAt;
  bool kept;
};

class SettingExpiryTest : public SettingManagerTest, public testing::WithParamInterface<ExpiryCase> {};

TEST_P(SettingExpiryTest, ASettingLivesSaveHourHoursAndNotASecondMore) {
  PinClock("2024-03-09 10:00:00");
  settings.ChangeSetting("Trial", GameSettingItem{"True", std::nullopt, GetParam().saveHour});
  // This setting has no lifetime and must survive every case, which shows that expiry removes
  // single settings and not the table.
  settings.ChangeSetting("ShowDanmage", GameSettingItem{"True", std::nullopt, 0});

  // The clock has to move before InitSettings, because lifetimes are checked during loading.
  PinClock(GetParam().loadedAt);
  SettingManager& restarted = Restart();
  restarted.InitSettings();

  EXPECT_EQ(restarted.ContainsKey("Trial"), GetParam().kept);
  EXPECT_TRUE(restarted.ContainsKey("ShowDanmage"));
  // The expected text keeps the original saveTime. Loading must not stamp a setting again, or each
  // start would extend its life.
  const std::string trial = R"("Trial":{"value":"True","saveTime":"2024-03-09 10:00:00","saveHour":)" +
                            std::to_string(GetParam().saveHour) + "},";
  const std::string danmage = R"("ShowDanmage":{"value":"True","saveTime":"2024-03-09 10:00:00","saveHour":0})";
  // An expired setting is gone from the store as well as from memory, so loading writes the
  // shortened table back.
  EXPECT_EQ(StoredText(), "{" + (GetParam().kept ? trial : "") + danmage + "}");
}

// The limit itself still counts as alive: 10:00:00 plus 2 hours keeps the setting at 12:00:00 and
// drops it at 12:00:01. A clock set back to before the save gives a negative age, which also keeps
// it.
INSTANTIATE_TEST_SUITE_P(Cases, SettingExpiryTest,
                         testing::Values(ExpiryCase{"ExactlyTwoHours", 2, "2024-03-09 12:00:00", true},
                                         ExpiryCase{"TwoHoursAndASecond", 2, "2024-03-09 12:00:01", false},
                                         ExpiryCase{"ClockSetBack", 2, "2024-03-09 09:00:00", true},
                                         ExpiryCase{"NextDay", 24, "2024-03-10 10:00:01", false},
                                         ExpiryCase{"NeverExpires", 0, "2031-01-01 00:00:00", true}),
                         [](const testing::TestParamInfo<ExpiryCase>& testCase) {
                           return std::string(testCase.param.name);
                         });

TEST_F(SettingManagerTest, ALifetimeWithoutAReadableTimeIsDropped) {
  PinClock("2024-03-09 10:00:00");
  // "a" has a lifetime but no time and "b" has a time that cannot be parsed, so their age is
  // unknown and both are dropped. "c" has no saveHour and "d" has 0, so neither needs a readable
  // time.
  Store().SetString(
      SettingManager::kStoreKey,
      R"({"a":{"value":"1","saveHour":2},"b":{"value":"2","saveTime":"yesterday","saveHour":2},)"
      R"("c":{"value":"3","saveTime":"2024-03-09 09:59:59"},"d":{"value":"4","saveTime":null,"saveHour":0}})");
  settings.LoadSettings();
  EXPECT_EQ(settings.Settings().Keys(), (std::vector<std::string>{"c", "d"}));
  EXPECT_TRUE(Logged(LogLevel::Info, "setting \"a\" dropped"));
  EXPECT_TRUE(Logged(LogLevel::Info, "setting \"b\" dropped"));
  // Since two settings were dropped, the table is written back. "c" now has the saveHour 0 that
  // its stored text left out.
  EXPECT_EQ(StoredText(), R"({"c":{"value":"3","saveTime":"2024-03-09 09:59:59","saveHour":0},)"
                          R"("d":{"value":"4","saveTime":null,"saveHour":0}})");
}

// ---- Unreadable stored texts -----------------------------------------------------------------

class UnreadableSettingsTest : public SettingManagerTest, public testing::WithParamInterface<std::string> {};

TEST_P(UnreadableSettingsTest, StartsWithNoSettingsAndKeepsTheTextUntilAChange) {
  Store().SetString(SettingManager::kStoreKey, GetParam());
  // A text that cannot be read must not stop the start: the table stays empty, the error is logged
  // and the message is still sent.
  settings.InitSettings();

  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(settings.Settings().Empty());
  EXPECT_TRUE(Logged(LogLevel::Error, "GameSettings cannot be read"));
  // Loading leaves the unreadable text in the store, so it is not lost just because the game was
  // started.
  EXPECT_EQ(StoredText(), GetParam());

  PinClock("2024-03-09 10:00:00");
  // The first change writes the whole table, which replaces the unreadable text for good. That
  // replacement is logged as a separate error.
  settings.ChangeSetting("ShowDanmage", GameSettingItem{"True", std::nullopt, 0});
  EXPECT_TRUE(Logged(LogLevel::Error, "unreadable stored settings are replaced"));
  EXPECT_EQ(StoredText(), R"({"ShowDanmage":{"value":"True","saveTime":"2024-03-09 10:00:00","saveHour":0}})");
}

// One fault anywhere makes the whole text unreadable: an item that is not an object, a value or
// lifetime of the wrong kind, or the same name given twice.
INSTANTIATE_TEST_SUITE_P(Texts, UnreadableSettingsTest,
                         testing::Values("", "{\"ShowDanmage\":", "[]", R"({"ShowDanmage":"True"})",
                                         R"({"ShowDanmage":{"value":true}})", R"({"SkipBattle":{"saveHour":"2"}})",
                                         R"({"a":{},"a":{}})"));

TEST_F(SettingManagerTest, ANumberUnderTheKeyIsUnreadableToo) {
  // The store can hold a number under a key as well as a text. Loading must report this as
  // unreadable, not as absent, and leave the number where it is.
  Store().SetFloat(SettingManager::kStoreKey, 3.0f);
  settings.LoadSettings();
  EXPECT_TRUE(settings.Settings().Empty());
  EXPECT_TRUE(Logged(LogLevel::Error, "GameSettings cannot be read (the key holds a number"));
  EXPECT_EQ(Store().FindFloat(SettingManager::kStoreKey), 3.0f);
}

}  // namespace
