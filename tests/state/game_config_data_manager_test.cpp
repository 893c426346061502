// Tests of GameConfigDataManager on the fixture mods: layering, reloads, conveniences, problems, shadowing.
#include "state/game_config_data_manager.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "map/vk_game_manager.h"
#include "platform/component_registry.h"
#include "platform/diagnostic_log.h"
#include "platform/scene.h"
#include "platform/scene_loader.h"
#include "platform/services.h"
#include "platform/support/temp_asset_root.h"

namespace model {

// Failure messages show a problem as "file: field: problem".
[[maybe_unused]] static void PrintTo(const RecordProblem& problem, std::ostream* out) {
  *out << GameConfigDataManager::ProblemText(problem);
}

}  // namespace model

namespace {

using platform::LogLevel;
using testing::ElementsAre;
using testing::IsEmpty;
using PathType = GameConfigDataManager::PathType;

// The macro has to expand to a string literal, because the broken-content test also joins it to
// neighbouring literals when it spells out an expected message.
const std::string kFixtures = STAIRWISE_TEST_FIXTURES;
// Built from kFixtures, so it must stay below it: globals of one source file are initialised in
// the order they are defined.
const std::string kShadowRoot = kFixtures + "/ShadowRoot";

// Problems inside a file are reported with the full path under the asset root, so expected paths
// are built with this. A mod folder that cannot be found is reported by its relative path,
// "ModsConfig/" plus the name, and does not go through here.
std::string FixtureFile(std::string_view relative) { return fmt::format("{}/ModsConfig/{}", kFixtures, relative); }

// 121 cells, all empty: a valid floor for generated mods.
std::string EmptyFloor(std::int32_t layerIndex) {
  // The first cell is written without a comma and the loop adds 120 more as ",0", which gives 11 x
  // 11 = 121 values and no trailing comma.
  std::string cells = "0";
  for (int i = 1; i < 121; ++i) cells += ",0";
  // Doubled braces are fmt's way to write literal ones. Floor 4 becomes
  // {"layerIndex":4,"mapData":[0,0,...]}.
  return fmt::format(R"({{"layerIndex":{},"mapData":[{}]}})", layerIndex, cells);
}

// Joins the problems one per line, to be streamed after an assertion so that a failed load shows
// what went wrong.
std::string Problems(const std::vector<model::RecordProblem>& problems) {
  std::string text;
  for (const model::RecordProblem& problem : problems) text += GameConfigDataManager::ProblemText(problem) + "\n";
  return text;
}

// Holds one scene with the manager under test. SetUp points the asset loader at the fixtures and
// names the shared mod, but loads nothing; each test picks its mod through LoadCleanly, or through
// ChangeMod when problems are expected.
class GameConfigDataManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::DiagnosticLog::SetEcho(false);
    // The log is reached through static calls and so is shared between tests. Without clearing it,
    // a line logged by an earlier test could satisfy a later Contains check.
    platform::DiagnosticLog::Clear();
    UseRoots({kFixtures});
    // The tests set by hand what a scene file would supply. It has to be in place before the first
    // ChangeMod, which layers the chosen mod over this one.
    manager.baseModName = "Common";
    // The manager is already in the scene here, as the member initialisers run before SetUp.
    // InitSelf empties currentModName, so this step also has to come before a mod is chosen.
    scene.Root().CreateChild("Registry").AddComponent<VKGameManager>();  // runs InitSelf
  }

  // Replaces the loader for the whole process. The order of the roots matters: for each mod, the
  // first root that has its folder supplies the whole folder. Call it before the load that should
  // see the new roots.
  static void UseRoots(std::vector<std::string> roots) {
    platform::Services::SetAssets(platform::AssetLoader(std::move(roots)));
  }

  // Loads `mod` and fails the test on any problem.
  void LoadCleanly(const std::string& mod) {
    manager.ChangeMod(mod);
    // A fatal gtest assertion needs a function returning void. On failure it leaves this helper
    // and marks the test as failed, while the caller goes on with its next line.
    ASSERT_THAT(manager.LoadProblems(), IsEmpty()) << Problems(manager.LoadProblems());
  }

  // Dereferences an optional that is empty until a load has filled it, so call it after
  // LoadCleanly or ChangeMod.
  const model::DialogStruct& Dialog(const std::string& name) const { return manager.dialogsModel->At(name); }
  const model::MapElementModel& Element(const std::string& tileID) const {
    return *manager.mapElementConfigDic.At(tileID);
  }
  // Cells are stored column by column, with y counted from the bottom row. Cell (5,10) is at 5 *
  // 11 + 10 = 65, the top of the sixth column. The floor must be loaded, since LayerModelOf gives
  // null for an unknown index.
  std::int32_t Cell(std::int32_t layer, std::int32_t x, std::int32_t y) const {
    return manager.LayerModelOf(layer)->mapData.at(static_cast<std::size_t>(x * 11 + y));
  }

  // Must be declared before `manager`: members are initialised in declaration order, and the
  // reference below is bound to a component created inside this scene.
  platform::Scene scene;
  GameConfigDataManager& manager =
      *scene.Root().CreateChild("GameConfigDataManager").AddComponent<GameConfigDataManager>();
};

// ---- Paths and set-up ------------------------------------------------------------------------

TEST(GameConfigDataManagerPaths, GetModPathGivesEachFolderAndNothingOutsideTheEnumeration) {
  // The dialogue entry differs from the others: it names a file without its ".dialogs.json"
  // ending, not a folder. Values outside the enumeration give an empty string.
  struct Case {
    PathType type;
    const char* expected;
  };
  const Case cases[] = {
      {PathType::MapElement, "ModsConfig/Base/MapElement"},
      {PathType::All, "ModsConfig/Base"},
      {PathType::Layer, "ModsConfig/Base/Layer"},
      {PathType::Dialog, "ModsConfig/Base/Dialogs/Dialogs"},
      {PathType::Story, "ModsConfig/Base/Story"},
      {static_cast<PathType>(5), ""},
      {static_cast<PathType>(-1), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    EXPECT_EQ(GameConfigDataManager::GetModPath(c.type, "Base"), c.expected);
  }
}

// Does without the fixture, whose SetUp would already have run InitSelf. Here the mod name must be
// set between creating the manager and adding VKGameManager, or there would be nothing to forget.
TEST(GameConfigDataManagerStart, InitSelfForgetsTheModNameAndNothingIsLoaded) {
  platform::Scene scene;
  auto& fresh = *scene.Root().CreateChild("Config").AddComponent<GameConfigDataManager>();
  fresh.currentModName = "Tiny";

  scene.Root().CreateChild("Registry").AddComponent<VKGameManager>();

  EXPECT_EQ(fresh.currentModName, "");
  EXPECT_FALSE(fresh.globalConfigModel.has_value());
  EXPECT_FALSE(fresh.dialogsModel.has_value());
  EXPECT_TRUE(fresh.mapElementConfigDic.Empty());
  EXPECT_TRUE(fresh.layerModels.Empty());
}

TEST_F(GameConfigDataManagerTest, TheSceneFileNamesTheSharedMod) {
  // The scene text names the component type as a string, so the type has to be registered under
  // that same string before the file is loaded.
  platform::ComponentRegistry::Register<GameConfigDataManager>("GameConfigDataManager");
  platform::Scene loaded;
  platform::SceneLoader loader;
  const auto file = loader.Parse(R"({"name":"Game","children":[{"name":"Config","components":[)"
                                 R"({"type":"GameConfigDataManager","fields":{"baseModName":"Common"}}]}]})",
                                 "test scene");
  ASSERT_NE(file, nullptr);
  loader.LoadInto(loaded, *file);
  // The streamed message is evaluated only when the assertion fails, so front() is not called on
  // an empty list.
  ASSERT_TRUE(loader.Problems().empty()) << loader.Problems().front().ToString();

  auto* config = loaded.FindFirstComponent<GameConfigDataManager>();
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(config->baseModName, "Common");
}

// ---- Layering the current mod over the shared one ---------------------------------------------

TEST_F(GameConfigDataManagerTest, ElementsComeFromBothModsInFileThenArrayOrder) {
  LoadCleanly("Tiny");

  // Common's files in byte order, each file in array order, then Tiny's new names; Tiny's
  // "绿色史莱姆" replaced Common's in its place.
  EXPECT_THAT(manager.mapElementConfigDic.Keys(),
              ElementsAre("商人", "精灵", "黄钥匙", "蓝钥匙", "红钥匙", "黄门", "蓝门", "红门", "红药水", "绿色史莱姆",
                          "墙", "下楼梯", "上楼梯", "骷髅", "老人", "石墙"));
  EXPECT_EQ(Element("绿色史莱姆").showName, "大史莱姆");
  EXPECT_EQ(Element("绿色史莱姆").monsterAttributes.hp, 50);
  // Compares addresses: the index lookup and the name lookup must lead to the same record. After
  // the override both have to give Tiny's slime, not one of each mod's.
  EXPECT_EQ(manager.GetElementByIndex(201), &Element("绿色史莱姆"));
}

TEST_F(GameConfigDataManagerTest, AnIndexOverrideKeepsTheSharedElementReachableByName) {
  // Common's "墙" and Tiny's "石墙" both have tileIndex 1. The index lookup gives the current mod's
  // record, while the table by name keeps both. LoadCleanly also shows that such an override
  // between two mods is not reported as a problem.
  LoadCleanly("Tiny");

  ASSERT_NE(manager.GetElementByIndex(1), nullptr);
  EXPECT_EQ(manager.GetElementByIndex(1)->tileID, "石墙");
  ASSERT_NE(manager.GetElementById("墙"), nullptr);
  EXPECT_EQ(manager.GetElementById("墙")->tileIndex, 1);
  EXPECT_EQ(manager.GetElementById("墙")->icon, "Sprites/Terrain/wall");
  // Lookups of an unknown name, index or floor give null, so callers have to check before they
  // dereference.
  EXPECT_EQ(manager.GetElementById("没有这个"), nullptr);
  EXPECT_EQ(manager.GetElementByIndex(999), nullptr);
  EXPECT_EQ(manager.LayerModelOf(99), nullptr);
}

TEST_F(GameConfigDataManagerTest, GlobalRecordAndDialoguesOfTheCurrentModOverTheSharedOnes) {
  LoadCleanly("Tiny");

  ASSERT_TRUE(manager.globalConfigModel.has_value());
  const model::PlayerAttributes& hero = manager.globalConfigModel->playerAttributes;
  EXPECT_EQ(hero.hp, 1000);
  EXPECT_EQ(hero.cellPos, platform::Vector2Int(5, 1));
  EXPECT_THAT(hero.abilities, ElementsAre(model::PlayerAbilitiesType::Combo, model::PlayerAbilitiesType::InjuryFree));
  EXPECT_TRUE(manager.globalConfigModel->dodgeCritEnable);
  EXPECT_THAT(manager.globalConfigModel->playerInfo.moveSprites,
              ElementsAre("Sprites/Hero/walk_0", "Sprites/Hero/walk_1"));

  ASSERT_TRUE(manager.dialogsModel.has_value());
  // Dialogues merge as elements do. Tiny's "快速商店" takes the place of Common's at the front, "精灵强化"
  // stays from Common, and Tiny's new "老人的话" is added at the end.
  EXPECT_THAT(manager.dialogsModel->Keys(), ElementsAre("快速商店", "精灵强化", "老人的话"));
  EXPECT_EQ(Dialog("快速商店").dialogItems.at(0).content, "小塔的商店还没开门。");
}

TEST_F(GameConfigDataManagerTest, SpeakersPointAtTheRecordsOfTheMergedTable) {
  LoadCleanly("Tiny");

  const auto& oldMan = Dialog("老人的话").dialogItems;
  ASSERT_EQ(oldMan.size(), 2u);
  // These checks compare addresses, not contents. A page must point at the very record in the
  // merged table, as a copy or a replaced record would miss later changes.
  EXPECT_EQ(oldMan[0].Pawn.model, &Element("老人"));
  EXPECT_EQ(oldMan[1].Pawn.model, &Element("绿色史莱姆"));  // Tiny's record, not Common's
  EXPECT_EQ(oldMan[1].Pawn.model->showName, "大史莱姆");
  // The page was written in Tiny while its speaker is defined in Common, so speakers have to be
  // resolved after both mods' elements are merged.
  EXPECT_EQ(Dialog("快速商店").dialogItems[0].Pawn.model, &Element("商人"));
  EXPECT_EQ(Dialog("精灵强化").dialogItems[0].Pawn.model, &Element("精灵"));

  // Speakers inside element records: a monster's dialogue before battle, a character's own.
  EXPECT_EQ(Element("骷髅").monsterAttributes.beforeBattle.at(0).dialogItems.at(0).Pawn.model, &Element("骷髅"));
  EXPECT_EQ(Element("老人").npcAttributes.dialogs.at(1).dialogItems.at(0).Pawn.model, &Element("老人"));
}

TEST_F(GameConfigDataManagerTest, ReloadingTheElementsAloneRepointsTheDialogueSpeakers) {
  LoadCleanly("Tiny");
  // Holding the old record keeps it alive, so the new one cannot be given the same address and the
  // inequality below really shows a reload.
  const GameConfigDataManager::ElementRecord before = manager.mapElementConfigDic.At("老人");

  // Replaces the element table without reading the dialogue file again. The dialogue pages kept
  // from before must be pointed at the new records, or they would go on naming the old ones.
  manager.LoadElementConfig();

  const GameConfigDataManager::ElementRecord after = manager.mapElementConfigDic.At("老人");
  EXPECT_NE(after, before);
  EXPECT_EQ(Dialog("老人的话").dialogItems[0].Pawn.model, after.get());
}

// ---- Floors ---------------------------------------------------------------------------------

TEST_F(GameConfigDataManagerTest, FloorsComeFromTheWholeModFolderInFileOrder) {
  LoadCleanly("Tiny");

  // "Attic/top" sorts before "Layer/floors", whose array holds floors 1 and 2.
  EXPECT_THAT(manager.layerModels.Keys(), ElementsAre(3, 1, 2));
  // The lowest floor is 1, yet the bound is 0, because both bounds start at 0 and floors can only
  // widen them.
  EXPECT_EQ(manager.minLayerIndex, 0);
  EXPECT_EQ(manager.maxLayerIndex, 3);
  const model::LayerModel& first = *manager.LayerModelOf(1);
  EXPECT_EQ(first.layerName, "第一层");
  EXPECT_EQ(first.upPoint, platform::Vector2Int(5, 9));
  EXPECT_EQ(first.bgm, "Audio/BGM/floor_low");
  EXPECT_TRUE(first.canNormalIn);  // absent: its default
  EXPECT_TRUE(manager.LayerModelOf(2)->banJump);
}

TEST_F(GameConfigDataManagerTest, AFloorDrawnAsRowsIsStoredAsMapData) {
  LoadCleanly("Tiny");

  struct Case {
    std::int32_t layer, x, y, expected;
  };
  // Rows are drawn from the top down, so the first row is y = 10 and the second is y = 9, while x
  // is the position within the row. The legend turns each character into a tileID, whose tileIndex
  // is what gets stored.
  const Case cases[] = {
      {2, 0, 0, 1},    // '#' is "石墙", tileIndex 1
      {2, 1, 9, 2},    // 'D' in the second row from the top: y = 9
      {2, 1, 1, 3},    // 'U' in the second row from the bottom
      {2, 3, 7, 201},  // 's': Tiny's slime
      {2, 5, 5, 202},  // 'k'
      {2, 4, 3, 82},   // '门', a legend key outside ASCII
      {2, 9, 2, 31},   // 'r'
      {2, 5, 6, 0},    // '.'
      {3, 4, 8, 401},  // '老'
      {3, 5, 1, 2},    // 'D'
      {1, 5, 10, 3},   // floor 1 was given as mapData
      {1, 5, 5, 201},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(fmt::format("floor {} cell ({}, {})", c.layer, c.x, c.y));
    EXPECT_EQ(Cell(c.layer, c.x, c.y), c.expected);
  }
  // After loading, floors drawn as rows and floors given as numbers look alike: 121 cells in
  // mapData and no mapRows left, so readers need to know just one form.
  for (std::int32_t layer : {1, 2, 3}) {
    EXPECT_EQ(manager.LayerModelOf(layer)->mapData.size(), 121u);
    EXPECT_FALSE(manager.LayerModelOf(layer)->mapRows.has_value());
  }
}

// The name serves three times: as the folder of the generated mod, in its file names and as the
// suffix of the test name. It therefore has to be unique and made of letters and digits.
struct RangeCase {
  const char* name;
  std::vector<std::int32_t> floors;
  std::int32_t min;
  std::int32_t max;
};

class FloorRangeTest : public GameConfigDataManagerTest, public testing::WithParamInterface<RangeCase> {};

// Expects the smaller of 0 and the lowest floor, and the larger of 0 and the highest. Floors -3 to
// -1 give -3 and 0; a mod without floors gives 0 and 0.
TEST_P(FloorRangeTest, BothBoundsStartAtZero) {
  platform_test::TempAssetRoot root;
  const std::string mod = GetParam().name;
  // Empty objects are enough for a global record and a dialogue file, so the generated mod passes
  // the demand of LoadCleanly for no problems at all.
  root.Put(fmt::format("ModsConfig/{}/{}.global.json", mod, mod), "{}");
  root.Put(fmt::format("ModsConfig/{}/Dialogs/Dialogs.dialogs.json", mod), "{}");
  for (std::int32_t floor : GetParam().floors) {
    // One file per floor means they load in file name order, not in number order: "floor_10" sorts
    // before "floor_2". The bounds must not depend on that order.
    root.Put(fmt::format("ModsConfig/{}/Layer/floor_{}.layer.json", mod, floor), EmptyFloor(floor));
  }
  // The generated mod comes from the temporary root; the fixtures stay behind it because the
  // shared mod "Common" is found there.
  UseRoots({root.Path(), kFixtures});

  LoadCleanly(mod);

  EXPECT_EQ(manager.layerModels.Count(), GetParam().floors.size());
  EXPECT_EQ(manager.minLayerIndex, GetParam().min);
  EXPECT_EQ(manager.maxLayerIndex, GetParam().max);
}

// Both ends are included, so FloorsFrom(-3, -1) gives three floors. If `first` is greater than
// `last`, the list is empty.
std::vector<std::int32_t> FloorsFrom(std::int32_t first, std::int32_t last) {
  std::vector<std::int32_t> floors;
  for (std::int32_t floor = first; floor <= last; ++floor) floors.push_back(floor);
  return floors;
}

INSTANTIATE_TEST_SUITE_P(Cases, FloorRangeTest,
                         testing::Values(RangeCase{"OneToThree", FloorsFrom(1, 3), 0, 3},
                                         RangeCase{"ZeroToFifty", FloorsFrom(0, 50), 0, 50},
                                         RangeCase{"Underground", FloorsFrom(-3, -1), -3, 0},
                                         RangeCase{"BothSides", {-2, 4}, -2, 4}, RangeCase{"NoFloors", {}, 0, 0}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// ---- The initial save record ----------------------------------------------------------------

TEST_F(GameConfigDataManagerTest, TheInitialSaveRecordCopiesTheHeroAndEveryFloor) {
  LoadCleanly("Tiny");

  SaveDataModel record = manager.GetRunTiimeDataByConfig();

  ASSERT_TRUE(record.mapDatas.has_value());
  // Save records key floors by text, and they keep the order in which the floors were loaded
  // rather than sorting them.
  EXPECT_THAT(record.mapDatas->Keys(), ElementsAre("3", "1", "2"));
  for (const auto& [key, floor] : *record.mapDatas) {
    ASSERT_NE(floor, nullptr);
    // Compares the cells behind the pointer; the null check above has to come first.
    EXPECT_EQ(*floor, manager.LayerModelOf(std::stoi(key))->mapData) << "floor " << key;
  }
  EXPECT_EQ(record.playerAttributes, manager.globalConfigModel->playerAttributes);
  // A new game has a flag set that exists but is empty, whereas date and photo are absent
  // altogether. Code reading the record may rely on that difference.
  ASSERT_TRUE(record.vkPlayerFlags.has_value());
  EXPECT_TRUE(record.vkPlayerFlags->Empty());
  EXPECT_FALSE(record.saveDate.has_value());
  EXPECT_FALSE(record.photo.has_value());

  // Play changes the copies, never the records, and each new game gets arrays of its own.
  (*record.mapDatas->At("1"))[5 * 11 + 5] = 0;
  // The line above emptied index 5 * 11 + 5 = 60 of floor 1, the cell (5,5) with the slime 201.
  // Changing the hero's lists too shows that they are copied in depth, since the checks below
  // still find both lists at two entries.
  record.playerAttributes.abilities.clear();
  record.playerAttributes.abilitiesArgs.push_back("9");
  EXPECT_EQ(Cell(1, 5, 5), 201);
  EXPECT_EQ(manager.globalConfigModel->playerAttributes.abilities.size(), 2u);
  EXPECT_EQ(manager.globalConfigModel->playerAttributes.abilitiesArgs.size(), 2u);
  const SaveDataModel again = manager.GetRunTiimeDataByConfig();
  // Compares the pointers, not the cells: two records sharing one array would let one game change
  // the floors of another. The first record is still alive, so the addresses cannot match by
  // chance.
  EXPECT_NE(again.mapDatas->At("1"), record.mapDatas->At("1"));
  EXPECT_EQ((*again.mapDatas->At("1"))[5 * 11 + 5], 201);
}

TEST_F(GameConfigDataManagerTest, NegativeFloorsAreKeyedByTheirSignedText) {
  LoadCleanly("Second");

  const SaveDataModel record = manager.GetRunTiimeDataByConfig();

  EXPECT_THAT(record.mapDatas->Keys(), ElementsAre("-3", "-2", "-1"));
  // Turning the text keys back into numbers must keep both sign and order, so "-3" becomes -3 and
  // stays first.
  EXPECT_THAT(record.ConvertMapDatasToIntKeys().Keys(), ElementsAre(-3, -2, -1));
}

// ---- Changing mods --------------------------------------------------------------------------

TEST_F(GameConfigDataManagerTest, SwitchingModsLeavesNothingOfTheOldOne) {
  // Tiny goes first so that it leaves something behind to look for: own elements, an index
  // override, replaced names, floors 1 to 3 and a story.
  LoadCleanly("Tiny");
  LoadCleanly("Second");

  EXPECT_EQ(manager.currentModName, "Second");
  for (const char* tinyOnly : {"石墙", "骷髅", "老人"})
    EXPECT_EQ(manager.GetElementById(tinyOnly), nullptr) << tinyOnly;
  for (std::int32_t tinyOnly : {202, 401}) EXPECT_EQ(manager.GetElementByIndex(tinyOnly), nullptr) << tinyOnly;
  // With Tiny gone, index 1 leads to Common's "墙" again, which shows that the index table is
  // rebuilt along with the table by name.
  EXPECT_EQ(manager.GetElementByIndex(1)->tileID, "墙");
  EXPECT_EQ(manager.GetElementById("绿色史莱姆")->showName, "绿色史莱姆");
  EXPECT_NE(manager.GetElementById("蝙蝠"), nullptr);
  EXPECT_THAT(manager.layerModels.Keys(), ElementsAre(-3, -2, -1));
  EXPECT_EQ(manager.minLayerIndex, -3);
  // Tiny had raised this to 3. Second has floors -3 to -1, so the bound is 0 again only if it is
  // reset before the new floors are counted.
  EXPECT_EQ(manager.maxLayerIndex, 0);
  EXPECT_EQ(manager.globalConfigModel->topUiName, "Ember");
  EXPECT_THAT(manager.dialogsModel->Keys(), ElementsAre("快速商店", "精灵强化", "蝙蝠的歌"));
  EXPECT_EQ(Dialog("快速商店").dialogItems[0].content, "给我 25 个金币，任选一项：");
  EXPECT_EQ(manager.LoadStory("Die"), nullptr);
}

// Works on a copy of the fixtures whose files the test rewrites between loads.
class ReloadTest : public GameConfigDataManagerTest {
 protected:
  void SetUp() override {
    GameConfigDataManagerTest::SetUp();
    // The tests overwrite files, so they work on a copy and leave the fixtures unchanged for other
    // tests.
    std::filesystem::copy(kFixtures + "/ModsConfig", root.Path() + "/ModsConfig",
                          std::filesystem::copy_options::recursive);
    // Has to follow the base SetUp, which selects the original fixtures. They are left out here,
    // so what the manager reads can come only from the copy.
    UseRoots({root.Path()});
  }

  // Rewrites one record of each kind of Tiny and of Common.
  void RewriteTiny() {
    root.Put("ModsConfig/Tiny/Tiny.global.json", R"({"topUiName":"Rewritten","playerAttributes":{"hp":2}})");
    root.Put("ModsConfig/Tiny/MapElement/terrain.element.json", R"({"tileID":"石墙","tileIndex":1,"showName":"新墙"})");
    root.Put("ModsConfig/Tiny/Attic/top.layer.json", EmptyFloor(4));
    // Leaves Tiny without dialogues of its own, so after a real reload Common's "快速商店" shows
    // through and "老人的话" is gone.
    root.Put("ModsConfig/Tiny/Dialogs/Dialogs.dialogs.json", R"({"dialogStructs":[]})");
    // Common is changed as well, to tell whether a reload reads the shared mod again or just the
    // current one.
    root.Put("ModsConfig/Common/MapElement/potion.element.json",
             R"({"tileID":"红药水","tileIndex":31,"showName":"新药水"})");
  }

  platform_test::TempAssetRoot root;
};

TEST_F(ReloadTest, TheSameModAgainReloadsNothing) {
  LoadCleanly("Tiny");
  const GameConfigDataManager::ElementRecord wall = manager.mapElementConfigDic.At("墙");
  RewriteTiny();

  // Asking for the mod that is already current does nothing. The files on disk differ by now, so
  // the old values and the same record address below prove that none were read.
  manager.ChangeMod("Tiny");

  EXPECT_EQ(manager.mapElementConfigDic.At("墙"), wall);
  EXPECT_EQ(manager.globalConfigModel->playerAttributes.hp, 1000);
  EXPECT_EQ(Element("石墙").showName, "石墙");
  EXPECT_EQ(Element("红药水").showName, "红药水");
  EXPECT_THAT(manager.layerModels.Keys(), ElementsAre(3, 1, 2));
  EXPECT_TRUE(manager.dialogsModel->Contains("老人的话"));
}

TEST_F(ReloadTest, AnotherModInBetweenReloadsAllFourKindsOfRecords) {
  LoadCleanly("Tiny");
  const GameConfigDataManager::ElementRecord wall = manager.mapElementConfigDic.At("墙");
  RewriteTiny();

  // Loading another mod in between is what makes the next request for Tiny a real change, and with
  // it a full reload of both Tiny and Common.
  LoadCleanly("Second");
  LoadCleanly("Tiny");

  EXPECT_NE(manager.mapElementConfigDic.At("墙"), wall);
  EXPECT_EQ(manager.globalConfigModel->topUiName, "Rewritten");
  EXPECT_EQ(Element("石墙").showName, "新墙");
  EXPECT_EQ(Element("红药水").showName, "新药水");
  EXPECT_THAT(manager.layerModels.Keys(), ElementsAre(4, 1, 2));  // floor 3 became floor 4
  EXPECT_FALSE(manager.dialogsModel->Contains("老人的话"));
  EXPECT_TRUE(manager.dialogsModel->Contains("快速商店"));  // Common's again
}

// ---- The authoring conveniences -------------------------------------------------------------

TEST_F(GameConfigDataManagerTest, ScriptObjectsAreStoredAsScriptTextAndArgsAsWritten) {
  LoadCleanly("Tiny");
  const model::LayerModel& first = *manager.LayerModelOf(1);
  const model::ConditionsAndEvents& listener = first.mapChangeEvents.at(0);

  struct Case {
    const char* where;
    std::string actual;
    const char* expected;
  };
  // Script values are stored as text, whatever they stand for: numbers and booleans appear in
  // quotes, such as "Value":"1" and "Switch":"false". The comparison is on the whole string, so
  // the order of the keys counts too.
  const Case cases[] = {
      {"element event", Element("骷髅").ArrivedEvents.at(0).args, R"({"eventType":"Battle","Switch":"false"})"},
      {"victory event", Element("骷髅").monsterAttributes.onVictory.at(0).args,
       R"({"eventType":"ChangeLayerData","Value":"2","Pos":"4,3","Value2":"0"})"},
      {"open condition", Element("黄门").blockAttributes.openConditions.at(0).args,
       R"({"eventType":"YellowKeyMoreThan","Value":"1"})"},
      {"args form", Element("红药水").propAttributes.pickEvents.at(0).args,
       R"({"eventType":"AddHP","Value":"200","Switch":"true"})"},
      {"floor condition", listener.conditions.at(0).args, R"({"eventType":"PosNoME","Pos":"5,3"})"},
      {"floor event", listener.events.at(0).args,
       R"({"eventType":"Insert","Pos":"5,4","Str":"黄钥匙","Value":"0","Switch":"true"})"},
      {"floor event as args", listener.events.at(1).args, R"({"eventType":"ShowLog","Str":"钥匙出现了"})"},
      {"start event", manager.globalConfigModel->onGameStart.at(0).args,
       R"({"eventType":"ShowLog","Str":"欢迎来到小塔"})"},
      {"page event", Dialog("精灵强化").dialogItems.at(0).gameEvent.at(0).args,
       R"({"eventType":"AddATK","Value":"2","Switch2":"true"})"},
      {"start condition", Element("老人").npcAttributes.dialogs.at(1).startConditions.at(0).args,
       R"({"eventType":"ContainsPlayerFlags","Str":"metOldMan"})"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.where;
}

// ---- Broken content -------------------------------------------------------------------------

TEST_F(GameConfigDataManagerTest, EachBrokenRecordIsReportedWithFileAndFieldAndTheGoodOnesLoad) {
  // Broken content must never throw out of ChangeMod. Each bad record is left out and reported,
  // and loading goes on with the rest.
  ASSERT_NO_THROW(manager.ChangeMod("Broken"));

  struct Expected {
    const char* file;
    const char* field;
    const char* problem;
  };
  // Files are relative to ModsConfig and get their full path below. An index into mapData maps
  // back to a cell by dividing by 11: entry 12 is 1 * 11 + 1, hence "cell 1,1" in the message.
  const Expected expected[] = {
      {"Broken/MapElement/good.element.json", "[1].tileIndex", "expected a 32-bit integer, found a string"},
      {"Broken/MapElement/more_gems.element.json", "tileIndex",
       "tileIndex 51 is also given by " STAIRWISE_TEST_FIXTURES
       "/ModsConfig/Broken/MapElement/good.element.json [0]; this record replaces it"},
      {"Broken/MapElement/no_index.element.json", "tileIndex", "an element needs a tileIndex other than 0"},
      {"Broken/MapElement/unreadable.element.json", "",
       "unreadable JSON at line 3, column 1: Missing a comma or '}' after an object member."},
      {"Broken/MapElement/wrong_type.element.json", "canPass", "expected true or false, found a string"},
      {"Broken/MapElement/guides.element.json", "[0].npcAttributes.dialogs[0].dialogItems[0].Pawn",
       "unknown tileID \"不存在的人\""},
      // Left out because its speaker was left out.
      {"Broken/MapElement/guides.element.json", "[1].npcAttributes.dialogs[0].dialogItems[0].Pawn",
       "unknown tileID \"坏向导\""},
      {"Broken/Layer/bad_cell.layer.json", "mapData[12]", "no element has tileIndex 999 (cell 1,1)"},
      {"Broken/Layer/bad_script.layer.json", "mapChangeEvents[0].events[0].Pos",
       "a script value must be a string, a number or a boolean"},
      {"Broken/Layer/unknown_legend.layer.json", "legend.?", "unknown tileID \"幽灵\""},
      {"Broken/Dialogs/Dialogs.dialogs.json", "dialogStructs[1].dialogItems[0].Pawn", "unknown tileID \"鬼魂\""},
      {"Broken/Dialogs/Dialogs.dialogs.json", "dialogStructs[2].dialogItems[0].Pawn", "a page needs a speaker"},
      {"Broken/Dialogs/Dialogs.dialogs.json", "dialogStructs[3].dialogItems[0].showDelay",
       "expected a number, found a string"},
  };
  std::vector<model::RecordProblem> wanted;
  for (const Expected& e : expected) wanted.push_back({FixtureFile(e.file), e.field, e.problem});
  const std::vector<model::RecordProblem> problems = manager.LoadProblems();
  // The order of the problems is left open, but the list must match exactly, so an unexpected
  // extra problem fails the test as well.
  EXPECT_THAT(problems, testing::UnorderedElementsAreArray(wanted)) << Problems(problems);
  for (const model::RecordProblem& problem : wanted) {
    const std::string line = GameConfigDataManager::ProblemText(problem);
    // Problems are both returned and logged. The log line has to be the same text as ProblemText
    // gives, at error level.
    EXPECT_TRUE(platform::DiagnosticLog::Contains(LogLevel::Error, line)) << line;
  }

  for (const char* good : {"宝石", "蓝宝石", "向导", "墙"}) EXPECT_NE(manager.GetElementById(good), nullptr) << good;
  for (const char* bad : {"坏索引", "残缺", "错类型", "无号", "坏向导", "跟班"}) {
    EXPECT_EQ(manager.GetElementById(bad), nullptr) << bad;
  }
  // Two records of the same mod share index 51, which is reported, unlike an override between
  // mods. "宝石" loses the index but, as checked above, can still be found by name.
  EXPECT_EQ(manager.GetElementByIndex(51)->tileID, "蓝宝石");  // the later record of the mod wins
  EXPECT_THAT(manager.layerModels.Keys(), ElementsAre(1));
  EXPECT_EQ(Cell(1, 4, 4), 51);
  EXPECT_THAT(manager.dialogsModel->Keys(), ElementsAre("快速商店", "精灵强化", "好的对话"));
  EXPECT_EQ(manager.globalConfigModel->playerAttributes.hp, 100);
}

TEST_F(GameConfigDataManagerTest, AModThatCannotBeFoundIsReportedAndStartsEmpty) {
  struct Case {
    std::string mod;
    const char* problem;
  };
  // "Tiny/Layer" is a folder that exists in the fixtures and is refused all the same: the name is
  // judged by its form, before the question of whether a root has it.
  const Case cases[] = {
      {"Nowhere", "no asset root has this mod folder"},
      {"../Tiny", "a mod name is the name of one folder"},
      {"Tiny/Layer", "a mod name is the name of one folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mod);
    ASSERT_NO_THROW(manager.ChangeMod(c.mod));
    // Exactly one problem in each round, so ChangeMod must drop the problems of the load before
    // it. The path is relative because no root was chosen for the mod.
    EXPECT_THAT(manager.LoadProblems(), ElementsAre(model::RecordProblem{"ModsConfig/" + c.mod, "", c.problem}))
        << Problems(manager.LoadProblems());
    EXPECT_FALSE(manager.globalConfigModel.has_value());
    EXPECT_TRUE(manager.layerModels.Empty());
    EXPECT_NE(manager.GetElementById("上楼梯"), nullptr);  // the shared mod still loads
    // A save record can be made even without a global record or floors. It then holds a default
    // hero and a floor table that is present but empty.
    const SaveDataModel record = manager.GetRunTiimeDataByConfig();
    EXPECT_EQ(record.playerAttributes, model::PlayerAttributes{});
    EXPECT_TRUE(record.mapDatas->Empty());
  }
}

TEST_F(GameConfigDataManagerTest, AMissingSharedModIsReportedOnce) {
  manager.baseModName = "Gone";

  // ChangeMod is called directly because problems are expected: the missing folder, and the floors
  // whose legends name Common's stairs. Contains with Times(1) allows the others but not a second
  // report of the folder.
  manager.ChangeMod("Second");

  EXPECT_THAT(
      manager.LoadProblems(),
      testing::Contains(model::RecordProblem{"ModsConfig/Gone", "", "no asset root has this mod folder"}).Times(1));
  EXPECT_EQ(manager.GetElementById("上楼梯"), nullptr);
  EXPECT_NE(manager.GetElementById("蝙蝠"), nullptr);
  // Second's floors name Common's stairs, which are missing now.
  EXPECT_THAT(manager.layerModels.Keys(), IsEmpty());
}

// ---- Asset roots ----------------------------------------------------------------------------

TEST_F(GameConfigDataManagerTest, AModFolderInAnEarlierRootHidesTheWholeFolderOfLaterRoots) {
  UseRoots({kShadowRoot, kFixtures});

  LoadCleanly("Tiny");

  // Nothing of the later roots' Tiny or Common folders, not even files the earlier ones lack.
  EXPECT_EQ(manager.globalConfigModel->topUiName, "Shadow");
  EXPECT_EQ(manager.globalConfigModel->playerAttributes.hp, 1);
  // Common comes from the earlier root too, with "上楼梯" as its one element. A merge by file would
  // have brought in the fixtures' keys, doors and potions.
  EXPECT_THAT(manager.mapElementConfigDic.Keys(), ElementsAre("影墙", "上楼梯"));
  EXPECT_EQ(Element("上楼梯").showName, "影子楼梯");
  EXPECT_THAT(manager.layerModels.Keys(), ElementsAre(7));
  EXPECT_EQ(Cell(7, 0, 0), 1);
  EXPECT_THAT(manager.dialogsModel->Keys(), ElementsAre("快速商店"));
  // The fixtures' Tiny does have "Die", so null shows that stories follow the same choice of
  // folder as the records.
  EXPECT_EQ(manager.LoadStory("Die"), nullptr);
}

TEST_F(GameConfigDataManagerTest, EachModTakesTheFirstRootThatHasItsFolder) {
  UseRoots({kShadowRoot, kFixtures});

  // Not LoadCleanly: the mix of roots leaves Second's floors naming down stairs that the chosen
  // Common lacks, and the two resulting problems are checked below.
  manager.ChangeMod("Second");

  // Second comes from the fixtures, Common from the earlier root, which has no down stairs.
  EXPECT_EQ(manager.globalConfigModel->topUiName, "Ember");
  EXPECT_NE(manager.GetElementById("蝙蝠"), nullptr);
  EXPECT_EQ(Element("上楼梯").showName, "影子楼梯");
  EXPECT_EQ(manager.GetElementById("下楼梯"), nullptr);
  EXPECT_THAT(manager.LoadProblems(),
              ElementsAre(model::RecordProblem{FixtureFile("Second/Layer/floors.layer.json"), "[1].legend.D",
                                               "unknown tileID \"下楼梯\" (did you mean `上楼梯`?)"},
                          model::RecordProblem{FixtureFile("Second/Layer/floors.layer.json"), "[2].legend.D",
                                               "unknown tileID \"下楼梯\" (did you mean `上楼梯`?)"}))
      << Problems(manager.LoadProblems());
  // Of the three floors in the one file, entries [1] and [2] fail on their legend and are left
  // out. Entry [0], floor -3, still loads, so one bad floor does not cost the whole array.
  EXPECT_THAT(manager.layerModels.Keys(), ElementsAre(-3));
}

TEST_F(GameConfigDataManagerTest, RootOrderDecidesWhichFolderIsUsed) {
  // The same two roots as above, the other way round: now the fixtures win and nothing of the
  // shadow folders is seen.
  UseRoots({kFixtures, kShadowRoot});

  LoadCleanly("Tiny");

  EXPECT_EQ(manager.globalConfigModel->playerAttributes.hp, 1000);
  EXPECT_EQ(manager.GetElementById("影墙"), nullptr);
  EXPECT_THAT(manager.layerModels.Keys(), ElementsAre(3, 1, 2));
}

// ---- Stories --------------------------------------------------------------------------------

TEST_F(GameConfigDataManagerTest, LoadStoryGivesTheSceneOrNothing) {
  LoadCleanly("Tiny");
  struct Case {
    const char* name;
    bool found;
    bool logsError;
  };
  // A story that does not exist is an ordinary answer and stays silent. A name that is empty or
  // leads out of the story folder also gives null, but is logged as an error.
  const Case cases[] = {
      {"Die", true, false},
      {"Missing", false, false},
      {"../../Common/MapElement/slime", false, true},
      {"", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared in each round, or the error of one case would count for the next.
    platform::DiagnosticLog::Clear();
    const auto story = manager.LoadStory(c.name);
    EXPECT_EQ(story != nullptr, c.found);
    EXPECT_EQ(platform::DiagnosticLog::Contains(LogLevel::Error, "story"), c.logsError);
    if (story) {
      EXPECT_STREQ(story->document["name"].GetString(), "Die");
    }
  }
}

TEST_F(GameConfigDataManagerTest, AStoryThatIsNotJsonIsNothingAndALogLine) {
  platform_test::TempAssetRoot root;
  // The temporary Tiny hides the whole fixture folder of that name, so it needs its own global and
  // dialogue files for LoadCleanly to pass.
  root.Put("ModsConfig/Tiny/Tiny.global.json", "{}");
  root.Put("ModsConfig/Tiny/Dialogs/Dialogs.dialogs.json", "{}");
  root.Put("ModsConfig/Tiny/Story/Broken.scene.json", "{ not json");
  UseRoots({root.Path(), kFixtures});
  LoadCleanly("Tiny");

  // Loading the mod found no problem with this story, since stories are parsed when they are asked
  // for. The bad text then gives null, with the file name in the log to tell it from a missing
  // story.
  EXPECT_EQ(manager.LoadStory("Broken"), nullptr);
  EXPECT_TRUE(platform::DiagnosticLog::Contains(LogLevel::Error, "Broken.scene.json"));
}

}  // namespace
