// Tests of GameRunTimeData: the save-format wipe, the change watch, save records, slots and flag reads.
#include "state/game_run_time_data.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "map/vk_game_manager.h"
#include "model/number_text.h"
#include "platform/base64.h"
#include "platform/component_registry.h"
#include "platform/scene.h"
#include "platform/scene_loader.h"
#include "state/save_json.h"
#include "state/support/small_game.h"
#include "state/support/state_test_support.h"

namespace {

using platform::LogLevel;
using testing::ElementsAre;

// Exercises GameRunTimeData as a component inside a small scene, against the key-value store and
// log that the StoreTest base provides. Tests fill the component's public fields directly or
// through SetData, then check the live state, the generated save text, the stored slots or the
// messages sent. Those that need InitSelf call StartRegistry, and they prepare the store first
// because InitSelf reads it at once. FloorOf copies a cell list into a new shared array, so a test
// can change a floor without touching the shared constants.
SaveDataModel::FloorData FloorOf(const std::vector<std::int32_t>& cells) {
  return std::make_shared<std::vector<std::int32_t>>(cells);
}

// Members are initialised in declaration order: the scene must come first because the managers
// object and the component are created inside it and are held here only by reference.
class GameRunTimeDataTest : public state_test::StoreTest {
 protected:
  platform::Scene scene;
  platform::SceneObject& managers = scene.Root().CreateChild("Managers");
  GameRunTimeData& data = *managers.CreateChild("GameRunTimeData").AddComponent<GameRunTimeData>();

  // The registry, created after the managers, runs every InitSelf.
  void StartRegistry() { scene.Root().CreateChild("Registry").AddComponent<VKGameManager>(); }

  // Fills the live fields directly instead of going through SetData, so tests of SetData and of
  // saving start from a state that does not depend on it.
  void LoadSmallGame() {
    data.mapDatas.Add(1, FloorOf(state_test::kFloor1));
    data.mapDatas.Add(2, FloorOf(state_test::kFloor2));
    data.playerAttributes = state_test::SmallGameHero();
    data.vkPlayerFlags.Add("bossDown", "1");
  }

  // Holds one copied hero per message in order of arrival, so its size is the number of
  // announcements.
  std::vector<model::PlayerAttributes> heard;
  // Tests call this after StartRegistry, so only what is sent from then on is counted.
  void ListenToHero() {
    QFrame::MessageCenter::AddListener(QFrame::MessageType::OnPlayerAttributesChange,
                                       QFrame::Action<model::PlayerAttributes>(
                                           [this](const model::PlayerAttributes& hero) { heard.push_back(hero); }));
  }
};

// ---- InitSelf: the save-format level --------------------------------------------------------

struct SaveLevelCase {
  const char* name;
  // No value means that no "saveLevel" key is written at all. Otherwise the type held, float or
  // string, decides how the key is stored.
  std::optional<platform::StoredValue> storedLevel;
  // Whether InitSelf is expected to clear the store; the log line and the loss of both other keys
  // must all agree with it.
  bool wipes;
};

// Adds the parameter to the existing fixture through WithParamInterface, since TestWithParam would
// bring in a second testing::Test base.
class SaveLevelTest : public GameRunTimeDataTest, public testing::WithParamInterface<SaveLevelCase> {};

TEST_P(SaveLevelTest, WipesTheStoreOnceWhenTheLevelDiffers) {
  const SaveLevelCase& param = GetParam();
  // Two keys with nothing to do with the level serve as witnesses: a wipe must take the settings
  // as well as the save slot.
  Store().SetString("BaseSaveData1", "{}");
  Store().SetString("GameSettings", "{}");
  if (param.storedLevel) {
    // get_if gives null for a type that is not held, so at most one of these two setters runs.
    if (const auto* level = std::get_if<float>(&*param.storedLevel)) Store().SetFloat("saveLevel", *level);
    if (const auto* level = std::get_if<std::string>(&*param.storedLevel)) Store().SetString("saveLevel", *level);
  }

  // The store has to be complete before this call, because InitSelf runs inside it and compares
  // the level there.
  StartRegistry();

  EXPECT_EQ(Logged(LogLevel::Info, "清理过期存档"), param.wipes);
  EXPECT_EQ(Store().HasKey("BaseSaveData1"), !param.wipes);
  EXPECT_EQ(Store().HasKey("GameSettings"), !param.wipes);
  // Holds for every case: after a wipe the level is written again as the float 1, and without a
  // wipe it is still there.
  EXPECT_EQ(Store().FindFloat("saveLevel"), 1.0f);
}

// The level must match in type as well as in value: the text "1" is not the float 1, so
// LevelAsText wipes just as 0.5 and a missing level do.
INSTANTIATE_TEST_SUITE_P(Cases, SaveLevelTest,
                         testing::Values(SaveLevelCase{"FirstStart", std::nullopt, true},
                                         SaveLevelCase{"SameLevel", platform::StoredValue(1.0f), false},
                                         SaveLevelCase{"OlderLevel", platform::StoredValue(0.5f), true},
                                         SaveLevelCase{"LevelAsText", platform::StoredValue(std::string("1")), true}),
                         [](const testing::TestParamInfo<SaveLevelCase>& testCase) {
                           // The name becomes part of the test's name, so googletest needs it to
                           // be unique and made of letters and digits.
                           return std::string(testCase.param.name);
                         });

TEST_F(GameRunTimeDataTest, FirstStartLeavesOnlyTheLevel) {
  StartRegistry();
  EXPECT_EQ(Store().FindFloat("saveLevel"), 1.0f);
  // Drops the message of the first start; otherwise the last check would find that one and fail
  // although the second InitSelf wiped nothing.
  platform::DiagnosticLog::Clear();
  data.InitSelf();  // the stored level now matches
  EXPECT_FALSE(Logged(LogLevel::Info, "清理过期存档"));
}

// ---- The change watch ----------------------------------------------------------------------

TEST_F(GameRunTimeDataTest, AnnouncesEachChangeOfTheHeroOnceInTheNextFrame) {
  data.playerAttributes = state_test::SmallGameHero();
  StartRegistry();  // records the scene's hero, so nothing is announced for it
  ListenToHero();

  // Frames without a change must stay silent, which also shows that the starting hero is not
  // announced late.
  scene.RunFrames(2);
  EXPECT_TRUE(heard.empty());

  // A plain field write with no notification call: the change is found by the component itself
  // when the next frame runs.
  data.playerAttributes.toward = 1;
  EXPECT_TRUE(heard.empty());  // not before the frame
  scene.RunFrames(1);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].toward, 1);
  EXPECT_EQ(heard[0], data.playerAttributes);

  // The hero starts with 1000 hp, so the message must carry 990. The inventory is changed through
  // its pointer before the same frame.
  data.playerAttributes.hp -= 10;
  data.playerAttributes.inventory->Set("幸运金币", 3);
  // Running three frames shows that an announced state becomes the new basis for comparison;
  // otherwise the later frames would send it again.
  scene.RunFrames(3);
  ASSERT_EQ(heard.size(), 2u);  // two changes in one frame, one message
  EXPECT_EQ(heard[1].hp, 990);
  EXPECT_EQ(heard[1].inventory->At("幸运金币"), 3);
}

// ---- SetData, ReplaceData -------------------------------------------------------------------

TEST_F(GameRunTimeDataTest, SetDataMakesTheRecordLive) {
  // Floors "-1" and "3", no inventory and no flags.
  SaveDataModel record;
  // The floor table is optional in a record and has to be created before floors can be added.
  record.mapDatas.emplace();
  record.mapDatas->Add("-1", FloorOf(state_test::kFloor2));
  record.mapDatas->Add("3", FloorOf(state_test::kFloor1));
  record.playerAttributes.hp = 50;
  // Kept to compare pointers later, which tells a shared array from a copy with equal cells.
  const SaveDataModel::FloorData floorThree = record.mapDatas->At("3");
  // A leftover flag, so that the empty table at the end proves that flags are replaced and not
  // merged.
  data.vkPlayerFlags.Add("old", "1");

  data.SetData(record);

  // The record's text names become integers in the same order, "-1" to -1 and "3" to 3.
  EXPECT_EQ(data.mapDatas.Keys(), (std::vector<std::int32_t>{-1, 3}));
  EXPECT_EQ(data.mapDatas.At(3), floorThree);  // the record's array is the live floor
  EXPECT_EQ(data.playerAttributes.hp, 50);
  // A record without an inventory still yields a live, empty one, so the pointer is set after
  // SetData.
  ASSERT_TRUE(data.playerAttributes.inventory);
  EXPECT_TRUE(data.playerAttributes.inventory->Empty());
  EXPECT_TRUE(data.vkPlayerFlags.Empty());
}

// All floor names have to be converted before any live field is assigned, or a failure halfway
// would leave a mixture of two games.
TEST_F(GameRunTimeDataTest, SetDataWithABadFloorNameChangesNothing) {
  LoadSmallGame();
  SaveDataModel record;
  record.mapDatas.emplace();
  // The good name comes before the bad one: code that moved floors over one at a time would
  // already have added floor 7 when "top" throws.
  record.mapDatas->Add("7", FloorOf(state_test::kFloor1));
  record.mapDatas->Add("top", FloorOf(state_test::kFloor1));
  // Differs from the small game's hero, so an early assignment of the hero would show in the
  // comparison below.
  record.playerAttributes.hp = 1;

  EXPECT_THROW(data.SetData(record), model::FormatError);
  EXPECT_EQ(data.playerAttributes, state_test::SmallGameHero());
  EXPECT_EQ(data.mapDatas.Keys(), (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(data.vkPlayerFlags.Count(), 1u);
}

TEST_F(GameRunTimeDataTest, ReplaceDataChangesEveryFloorInPlace) {
  LoadSmallGame();
  // Taken before the call, to check afterwards that the table still holds the same array and only
  // its cells were rewritten.
  const SaveDataModel::FloorData floorTwo = data.mapDatas.At(2);
  data.ReplaceData(201, 0);
  EXPECT_EQ(data.mapDatas.At(1)->at(60), 0);
  EXPECT_EQ(data.mapDatas.At(2)->at(40), 0);
  EXPECT_EQ(data.mapDatas.At(2), floorTwo);
  EXPECT_EQ(data.mapDatas.At(1)->at(65), 3);  // other elements stay
  // Counting the cells of value 1 guards against a replacement that touches values other than 201.
  EXPECT_EQ(std::count(data.mapDatas.At(1)->begin(), data.mapDatas.At(1)->end(), 1), 11);
}

// ---- Save JSON of the live state -----------------------------------------------------------

TEST_F(GameRunTimeDataTest, GeneratesTheSmallGameSaveExactly) {
  LoadSmallGame();
  // The save text contains the current date, so an exact comparison is possible only with a fixed
  // clock.
  PinClock(state_test::kSmallGameSaveDate);
  EXPECT_EQ(data.GenerateSaveDataJson(false), state_test::kSmallGameSave);
}

TEST_F(GameRunTimeDataTest, NewGameSaveHasEveryFloorNoPhotoAndTheDate) {
  for (std::int32_t floor = 0; floor < 5; ++floor) data.mapDatas.Add(floor, FloorOf(state_test::kFloor2));
  // The provider would deliver bytes, so the null photo below results from the false argument and
  // not from a lack of data.
  data.captureProvider = [] { return std::vector<std::uint8_t>{1, 2, 3}; };
  const std::string text = data.GenerateSaveDataJson(false);

  EXPECT_NE(text.find(R"("photo":null)"), std::string::npos);
  const state::JsonReadResult<SaveDataModel> read = state::ReadSaveJson(text);
  ASSERT_TRUE(read) << read.error;
  EXPECT_EQ(read.value->mapDatas->Keys(), (std::vector<std::string>{"0", "1", "2", "3", "4"}));
  ASSERT_TRUE(read.value->saveDate);
  // The clock is not pinned here, so only the length of the date and its ability to be parsed are
  // checked.
  EXPECT_EQ(read.value->saveDate->size(), 19u);
  EXPECT_TRUE(platform::DateTime::Parse(*read.value->saveDate));
}

TEST_F(GameRunTimeDataTest, PhotoIsTheCapturedPngInBase64) {
  LoadSmallGame();
  // Eight bytes make two full groups of three and a rest of two, which is 4 + 4 + 4 = 12 Base64
  // characters, the last one "=".
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  int captures = 0;
  // Counts its calls, so the test can tell that one save takes one capture.
  data.captureProvider = [&] {
    ++captures;
    return png;
  };
  const state::JsonReadResult<SaveDataModel> read = state::ReadSaveJson(data.GenerateSaveDataJson(true));
  ASSERT_TRUE(read);
  EXPECT_EQ(read.value->photo, "iVBORw0KGgo=");
  EXPECT_EQ(platform::Base64Decode(*read.value->photo), png);
  EXPECT_EQ(captures, 1);

  // A capture without bytes gives an absent photo rather than an empty text, and so does a missing
  // provider below.
  data.captureProvider = [] { return std::vector<std::uint8_t>{}; };
  EXPECT_EQ(state::ReadSaveJson(data.GenerateSaveDataJson(true)).value->photo, std::nullopt);
  data.captureProvider = nullptr;
  EXPECT_EQ(state::ReadSaveJson(data.GenerateSaveDataJson(true)).value->photo, std::nullopt);
}

// ---- Slots -----------------------------------------------------------------------------------

TEST_F(GameRunTimeDataTest, SaveLoadAndSaveAgainGivesTheSameText) {
  LoadSmallGame();
  // Text outside ASCII is escaped when written, so this also covers the way back from the escapes.
  data.playerAttributes.profession = "剑士";
  // Both saves must carry the same date, or the texts could differ by the time that passed between
  // them.
  PinClock(state_test::kSmallGameSaveDate);
  const std::string key = GameRunTimeData::SaveSlotKey("Base", 3);
  EXPECT_EQ(key, "BaseSaveData3");
  const std::string saved = data.GenerateSaveDataJson(false);
  data.Save(key, saved);

  // Clears the live state first, so everything in the second text must have come from the store.
  data.SetData(SaveDataModel{});
  data.SetData(data.Load(key));
  EXPECT_EQ(data.GenerateSaveDataJson(false), saved);
  EXPECT_EQ(data.playerAttributes.profession, "剑士");
}

TEST_F(GameRunTimeDataTest, AbsentOrEmptySlotsReadAsTheEmptyRecord) {
  EXPECT_TRUE(data.Load("BaseSaveData1").IsEmpty());
  EXPECT_EQ(data.ReadSlot("BaseSaveData1").state, SaveSlotState::Empty);
  data.Save("BaseSaveData1", "");
  EXPECT_TRUE(data.Load("BaseSaveData1").IsEmpty());
  EXPECT_EQ(data.ReadSlot("BaseSaveData1").state, SaveSlotState::Empty);
  // A slot that holds an object without members counts as Saved: the state follows from what is
  // stored, not from whether the record has content.
  data.Save("BaseSaveData1", "{}");
  EXPECT_EQ(data.ReadSlot("BaseSaveData1").state, SaveSlotState::Saved);
}

TEST_F(GameRunTimeDataTest, UnreadableSlotIsReportedAndKept) {
  // The first 100 characters of a valid save, so the JSON breaks off in the middle.
  const std::string broken = state_test::kSmallGameSave.substr(0, 100);
  Store().SetString("BaseSaveData2", broken);
  // A number under a slot key is a second kind of damage: the value exists but is not text, and
  // must not pass for an empty slot.
  Store().SetFloat("BaseSaveData4", 2.0f);

  // ReadSlot reports the damage in its result and in the log, while Load throws for the same slot.
  const SaveSlotRead slot = data.ReadSlot("BaseSaveData2");
  EXPECT_EQ(slot.state, SaveSlotState::Unreadable);
  EXPECT_TRUE(slot.record.IsEmpty());
  EXPECT_THAT(slot.problem, testing::HasSubstr("not JSON"));
  EXPECT_TRUE(Logged(LogLevel::Error, "save slot \"BaseSaveData2\" cannot be read"));

  try {
    data.Load("BaseSaveData2");
    // Reached only if Load returns. The try block is used instead of EXPECT_THROW because the
    // error's source and problem are examined too.
    ADD_FAILURE() << "Load of an unreadable slot returned";
  } catch (const UnreadableSaveError& error) {
    EXPECT_EQ(error.Source(), "BaseSaveData2");
    EXPECT_EQ(error.Problem(), slot.problem);
  }
  EXPECT_EQ(data.ReadSlot("BaseSaveData4").state, SaveSlotState::Unreadable);
  // Reading must leave the damaged values as they were, so nothing is lost by looking at a slot.
  EXPECT_EQ(Store().GetString("BaseSaveData2"), broken);
  EXPECT_EQ(Store().FindFloat("BaseSaveData4"), 2.0f);
}

// ---- Flag reads ------------------------------------------------------------------------------

TEST_F(GameRunTimeDataTest, TypedFlagReadsFallBackToTheDefault) {
  // Flags are stored as text and parsed on each typed read. Case and surrounding spaces do not
  // matter for booleans, as "tRUE" and " False " show.
  data.vkPlayerFlags.Add("count", "12");
  data.vkPlayerFlags.Add("word", "abc");
  data.vkPlayerFlags.Add("yes", "tRUE");
  data.vkPlayerFlags.Add("no", " False ");
  data.vkPlayerFlags.Add("ratio", "2.5");
  data.vkPlayerFlags.Add("negative", "-7");
  // Above the 32-bit maximum of 2147483647, so the integer read falls back to its default while
  // the float read still succeeds.
  data.vkPlayerFlags.Add("huge", "99999999999");

  struct Case {
    const char* key;
    std::int32_t asInt;
    float asFloat;
    bool asBool;
    std::string asString;
  };
  // Expected results with the defaults -1, -1.0, true and "default". "ratio" is no integer, so it
  // gives -1 as int but 2.5 as float; "no" is the row whose boolean differs from the default.
  const Case cases[] = {
      {"count", 12, 12.0f, true, "12"},
      {"word", -1, -1.0f, true, "abc"},
      {"yes", -1, -1.0f, true, "tRUE"},
      {"no", -1, -1.0f, false, " False "},
      {"ratio", -1, 2.5f, true, "2.5"},
      {"negative", -7, -7.0f, true, "-7"},
      {"huge", -1, 99999999999.0f, true, "99999999999"},
      {"absent", -1, -1.0f, true, "default"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(data.GetPrefsInt(c.key, -1), c.asInt);
    EXPECT_EQ(data.GetPrefsFloat(c.key, -1.0f), c.asFloat);
    EXPECT_EQ(data.GetPrefsBool(c.key, true), c.asBool);
    // The text read returns the flag untouched, including the spaces around " False ".
    EXPECT_EQ(data.GetPrefsString(c.key, "default"), c.asString);
  }
}

// ---- Scene fields ----------------------------------------------------------------------------

TEST_F(GameRunTimeDataTest, SceneSetsTheCapacityAndRaisesItToTwo) {
  // The scene file names its component by this text, so the type has to be registered before the
  // file is loaded.
  platform::ComponentRegistry::Register<GameRunTimeData>("GameRunTimeData");
  platform::Scene loaded;
  platform::SceneLoader loader;
  // Dotted field names such as "playerInfo.icon" reach into a nested struct of the component.
  const auto file =
      loader.Parse(R"({"name":"Game","children":[{"name":"Data","components":[{"type":"GameRunTimeData","fields":{)"
                   R"("maxAutoSaveCount":1,"playerInfo.icon":"Sprites/Hero/hero","playerInfo.name":"勇者",)"
                   R"("playerInfo.moveSprites":["Sprites/Hero/walk_0","Sprites/Hero/walk_1"]}}]}]})",
                   "test scene");
  ASSERT_NE(file, nullptr);
  loader.LoadInto(loaded, *file);
  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(loader.Problems().empty()) << loader.Problems().front().ToString();

  auto* loadedData = loaded.FindFirstComponent<GameRunTimeData>();
  ASSERT_NE(loadedData, nullptr);
  // The file says 1, which is raised to 2 and logged as an error, yet it is not among the loader's
  // problems.
  EXPECT_EQ(loadedData->maxAutoSaveCount, 2);
  EXPECT_TRUE(Logged(LogLevel::Error, "maxAutoSaveCount 1 is below 2"));
  EXPECT_EQ(loadedData->playerInfo.icon, "Sprites/Hero/hero");
  EXPECT_EQ(loadedData->playerInfo.name, "勇者");
  EXPECT_THAT(loadedData->playerInfo.moveSprites, ElementsAre("Sprites/Hero/walk_0", "Sprites/Hero/walk_1"));
}

}  // namespace
