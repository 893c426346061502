// Tests of reading each record kind from JSON: defaults, every field, enumerations, conveniences.
#include "model/record_reader.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/support/json_text.h"

namespace model {
namespace {

using test::ParseJson;

// Everything but the name keeps its default, so comparing with the result also checks that the
// reader filled in nothing else.
DialogStruct NamedDialog(std::string name) {
  DialogStruct dialog;
  dialog.dialogName = std::move(name);
  return dialog;
}

// Reads text that is expected to have no problems, so the tests below can go straight to the
// values. A problem or a missing record fails the test without ending it, since these are EXPECT
// and not ASSERT checks.
template <typename Record>
Record ReadClean(std::string_view text) {
  rapidjson::Document json = ParseJson(text);
  std::vector<RecordProblem> problems;
  std::optional<Record> record = ReadRecord<Record>(json, "test.json", problems);
  // The streamed message is evaluated only when the check fails, so `front()` is not called on an
  // empty list.
  EXPECT_TRUE(problems.empty()) << problems.front().path << ": " << problems.front().problem;
  EXPECT_TRUE(record.has_value());
  // Falls back to a default record after a failure, because the calling test goes on and uses the
  // result.
  return record.value_or(Record{});
}

// Comparing with a default-made record shows that the reader changes nothing by itself, but it
// would still pass if a default in the struct changed. The checks after it therefore pin the
// defaults that are not simply zero or empty, such as `showAlpha` 1 and `topUiName` "Default",
// along with a few that are.
TEST(RecordReaderTest, EmptyObjectsGiveTheDefaults) {
  EXPECT_EQ(ReadClean<MapElementModel>("{}"), MapElementModel{});
  EXPECT_EQ(ReadClean<LayerModel>("{}"), LayerModel{});
  EXPECT_EQ(ReadClean<GlobalConfigModel>("{}"), GlobalConfigModel{});
  EXPECT_EQ(ReadClean<DialogsModel>("{}"), DialogsModel{});

  const MapElementModel element = ReadClean<MapElementModel>("{}");
  EXPECT_EQ(element.showAlpha, 1.0f);
  EXPECT_EQ(element.elementType, ElementType::Terrain);
  EXPECT_EQ(element.tileIndex, 0);
  EXPECT_EQ(ReadClean<LayerModel>("{}").canNormalIn, true);
  EXPECT_EQ(ReadClean<GlobalConfigModel>("{}").topUiName, "Default");
  const PlayerAttributes hero = ReadClean<PlayerAttributes>("{}");
  // Absent is a state of its own for these two fields; an empty text or an empty inventory counts
  // as present.
  EXPECT_FALSE(hero.profession.has_value());
  EXPECT_FALSE(hero.inventory.has_value());
}

// A null field reads like one that is not there, for a text, a list and the optional fields alike,
// and also inside a nested record.
TEST(RecordReaderTest, NullFieldsKeepTheirDefaults) {
  const GlobalConfigModel global = ReadClean<GlobalConfigModel>(
      R"({"topUiName": null, "onGameStart": null, "playerAttributes": {"profession": null, "inventory": null}})");
  EXPECT_EQ(global, GlobalConfigModel{});
}

TEST(RecordReaderTest, ElementOfTheModdingGuide) {
  const MapElementModel slime = ReadClean<MapElementModel>(R"({
    "tileID": "绿色史莱姆", "tileIndex": 201, "showName": "绿色史莱姆",
    "icon": "Sprites/Monsters/slime_green", "elementType": "Monster",
    "ArrivedEvents": [ { "eventType": "Battle" } ],
    "monsterAttributes": { "hp": 35, "atk": 18, "def": 1, "coin": 1, "exp": 1,
                           "abilities": [], "abilitiesArgs": [] } })");
  EXPECT_EQ(slime.tileID, "绿色史莱姆");
  EXPECT_EQ(slime.tileIndex, 201);
  EXPECT_EQ(slime.showName, "绿色史莱姆");
  EXPECT_EQ(slime.icon, "Sprites/Monsters/slime_green");
  EXPECT_EQ(slime.elementType, ElementType::Monster);
  // The script was written as an object with spaces; what is stored is its compact text, without
  // them.
  EXPECT_EQ(slime.ArrivedEvents, (std::vector<EventConfig>{{R"({"eventType":"Battle"})"}}));
  EXPECT_EQ(slime.monsterAttributes.hp, 35);
  EXPECT_EQ(slime.monsterAttributes.atk, 18);
  EXPECT_EQ(slime.monsterAttributes.def, 1);
  EXPECT_EQ(slime.monsterAttributes.coin, 1);
  EXPECT_EQ(slime.monsterAttributes.exp, 1);
  EXPECT_TRUE(slime.monsterAttributes.abilities.empty());
}

// Gives fields values that differ from their defaults and, where the type allows, from each other,
// so that a value that is lost or lands in the wrong field makes the comparison fail. Some forms
// are mixed on purpose of coverage: `elementType` is the number 3, `abilities` holds a name and a
// number, and `interval` is 4000000000, which is above the signed 32-bit limit of 2147483647 but
// fits an unsigned integer.
TEST(RecordReaderTest, ElementWithEveryField) {
  const MapElementModel door = ReadClean<MapElementModel>(R"({
    "icon": "Sprites/Doors/yellow", "tileID": "黄门", "tileIndex": 81, "showName": "黄色的门", "tag": "door",
    "animSprites": ["Sprites/Doors/yellow_0", "Sprites/Doors/yellow_1"],
    "disappearSprites": ["Sprites/Doors/open_0"],
    "canPass": true, "passWeight": 7, "showAlpha": 0.5, "toward": 3, "elementType": 3,
    "ArrivedEvents": [{"args": "{\"eventType\":\"OpenBlock\"}"}],
    "EnterEvents": [{"args": "{\"eventType\":\"PlayStop\"}"}],
    "monsterAttributes": {"hp": 1, "atk": 2, "def": 3, "coin": 4, "exp": 5, "crit": 6, "dodge": 7,
                          "CannotSpeedKill": true,
                          "beforeBattle": [{"dialogName": "before"}], "afterBattle": [{"dialogName": "after"}],
                          "onVictory": [{"args": "v"}],
                          "abilities": ["Combo", 11], "abilitiesArgs": ["3", ""]},
    "propAttributes": {"pickNotice": "p", "propType": "Constant", "pickEvents": [{"args": "pe"}],
                       "showInPackage": true, "discribe": "d", "useEvents": [{"args": "ue"}],
                       "useConditions": [{"args": "uc"}], "cannotUseNotice": "c", "useNotice": "u"},
    "blockAttributes": {"cannotPassNotice": "需要黄钥匙", "openEvents": [{"args": "oe"}],
                        "openConditions": [{"args": "oc"}]},
    "npcAttributes": {"dialogs": [{"dialogName": "talk", "startConditions": [{"args": "sc"}],
                                   "findDialogByBame": true,
                                   "dialogItems": [{"Pawn": "老人", "Icon": "Sprites/Npc/old", "content": "你好",
                                                    "hasOption": true, "hasEvent": true, "showDelay": 0.5,
                                                    "mute": true, "gameEvent": [{"args": "ge"}],
                                                    "playerOptions": [{"name": "好", "selectEvents": [{"args": "se"}],
                                                                       "selectConditions": [{"args": "so"}],
                                                                       "notice": "n", "next": true,
                                                                       "icon": "Sprites/ok", "mute": true}]}]}]},
    "effectAttributes": {"scale": 1.5, "interval": 4000000000}
  })");

  // Built by hand instead of by a second reading, so that the reader is not checked against
  // itself.
  MapElementModel expected;
  expected.icon = "Sprites/Doors/yellow";
  expected.tileID = "黄门";
  expected.tileIndex = 81;
  expected.showName = "黄色的门";
  expected.tag = "door";
  expected.animSprites = {"Sprites/Doors/yellow_0", "Sprites/Doors/yellow_1"};
  expected.disappearSprites = {"Sprites/Doors/open_0"};
  expected.canPass = true;
  expected.passWeight = 7;
  // 0.5 and 1.5 are exact in binary, so the floats read from JSON can be compared with == here.
  expected.showAlpha = 0.5f;
  expected.toward = 3;
  expected.elementType = ElementType::Block;
  // In the JSON these scripts are strings with escaped quotes; the stored text is the unescaped
  // string.
  expected.ArrivedEvents = {{R"({"eventType":"OpenBlock"})"}};
  expected.EnterEvents = {{R"({"eventType":"PlayStop"})"}};

  MonsterAttributes& monster = expected.monsterAttributes;
  monster.hp = 1;
  monster.atk = 2;
  monster.def = 3;
  monster.coin = 4;
  monster.exp = 5;
  monster.crit = 6;
  monster.dodge = 7;
  monster.CannotSpeedKill = true;
  monster.beforeBattle = {NamedDialog("before")};
  monster.afterBattle = {NamedDialog("after")};
  monster.onVictory = {{"v"}};
  // The 11 in the JSON is `Solid`. `Combo` needs an integer as its argument, hence the "3", while
  // `Solid` accepts the empty text.
  monster.abilities = {MonsterAbilitiesType::Combo, MonsterAbilitiesType::Solid};
  monster.abilitiesArgs = {"3", ""};

  PropAttributes& prop = expected.propAttributes;
  prop.pickNotice = "p";
  prop.propType = PropType::Constant;
  prop.pickEvents = {{"pe"}};
  prop.showInPackage = true;
  prop.discribe = "d";
  prop.useEvents = {{"ue"}};
  prop.useConditions = {{"uc"}};
  prop.cannotUseNotice = "c";
  prop.useNotice = "u";

  // Positional initialisation, here and for the option, page and dialogue below, follows the order
  // of the members in the struct. Reordering members of the same type there would silently swap
  // these values.
  expected.blockAttributes = {"需要黄钥匙", {{"oe"}}, {{"oc"}}};

  PlayerOptionModel option{"好", {{"se"}}, {{"so"}}, "n", true, "Sprites/ok", true};
  // The reader knows a speaker just by its tile ID, so the expected reference has a null model.
  DialogItem page{ElementRef{"老人", nullptr}, "Sprites/Npc/old", "你好", true, true, 0.5f, true, {{"ge"}}, {option}};
  // `findDialogByBame` comes last here although the JSON gives it before the pages: the order of
  // keys in the JSON does not matter.
  expected.npcAttributes.dialogs = {DialogStruct{"talk", {{"sc"}}, {page}, true}};

  expected.effectAttributes = {1.5f, 4000000000u};
  EXPECT_EQ(door, expected);
}

struct EnumCase {
  std::string json;
  ElementType elementType;
  PropType propType;
};

TEST(RecordReaderTest, EnumerationsByNameOrNumber) {
  // Names and numbers are mixed within a case to show that each field is read on its own: `Npc`
  // and 4 give the same element type, `Tool` and 1 the same prop type. 0 is a valid number, not a
  // sign for "unset".
  const EnumCase cases[] = {
      {R"({"elementType": "Npc", "propAttributes": {"propType": "Tool"}})", ElementType::Npc, PropType::Tool},
      {R"({"elementType": 4, "propAttributes": {"propType": 1}})", ElementType::Npc, PropType::Tool},
      {R"({"elementType": "Effect", "propAttributes": {"propType": 3}})", ElementType::Effect, PropType::Equip},
      {R"({"elementType": 0, "propAttributes": {"propType": "Item"}})", ElementType::Terrain, PropType::Item},
  };
  for (const EnumCase& c : cases) {
    const MapElementModel element = ReadClean<MapElementModel>(c.json);
    EXPECT_EQ(element.elementType, c.elementType) << c.json;
    EXPECT_EQ(element.propAttributes.propType, c.propType) << c.json;
  }
  // One list may mix both forms; the 9 comes out as `DEFCache`. The arguments have to satisfy
  // their abilities for the reading to stay free of problems: "0.5" is a number for `GrowDEF`, and
  // "150" an integer for `AtkMultiplier`.
  const PlayerAttributes hero = ReadClean<PlayerAttributes>(
      R"({"abilities": ["GrowDEF", 9, "AtkMultiplier"], "abilitiesArgs": ["0.5", "0.25", "150"]})");
  EXPECT_EQ(hero.abilities,
            (std::vector<PlayerAbilitiesType>{PlayerAbilitiesType::GrowDEF, PlayerAbilitiesType::DEFCache,
                                              PlayerAbilitiesType::AtkMultiplier}));
}

struct ScriptCase {
  // The script as an object in the JSON.
  std::string written;
  // The text expected in `args` after reading.
  std::string stored;
};

TEST(RecordReaderTest, ScriptObjectsBecomeTheirTextWithStringValues) {
  // Values that are not strings become strings: 200 gives "200" and true gives "true". A number is
  // written in its shortest form, so 2.0 becomes "2", and 3000000000 passes although it is beyond
  // a 32-bit integer. An `eventType` given as 0 stays "0" and is not replaced by its name. Quotes
  // and backslashes are escaped again, which keeps a script nested in `Str` intact. Keys stay in
  // the order written, as the last case shows.
  const ScriptCase cases[] = {
      {R"({"eventType": "AddHP", "Value": 200, "Switch2": true})",
       R"({"eventType":"AddHP","Value":"200","Switch2":"true"})"},
      {R"({"eventType": 0, "Value": -5, "Switch": false})", R"({"eventType":"0","Value":"-5","Switch":"false"})"},
      {R"({"eventType": "AddHP", "FloatValue": 0.5, "Delay": 1.25})",
       R"({"eventType":"AddHP","FloatValue":"0.5","Delay":"1.25"})"},
      {R"({"eventType": "AddHP", "FloatValue": 2.0})", R"({"eventType":"AddHP","FloatValue":"2"})"},
      {R"({"eventType": "AddCoin", "Value": 3000000000})", R"({"eventType":"AddCoin","Value":"3000000000"})"},
      {R"({"eventType": "Insert", "Pos": "3,4", "Str": "黄钥匙"})",
       R"({"eventType":"Insert","Pos":"3,4","Str":"黄钥匙"})"},
      {R"({"eventType": "ShowLog", "Str": "a \"quoted\" \\ word"})",
       R"({"eventType":"ShowLog","Str":"a \"quoted\" \\ word"})"},
      {R"({"eventType": "WatchVideo", "Str": "{\"eventType\":\"AddCoin\",\"Value\":\"10\"}|"})",
       R"({"eventType":"WatchVideo","Str":"{\"eventType\":\"AddCoin\",\"Value\":\"10\"}|"})"},
      {R"({"Value": 1, "eventType": "AddExp"})", R"({"Value":"1","eventType":"AddExp"})"},
  };
  for (const ScriptCase& c : cases) {
    // The same script goes in as an event and as a condition, since both kinds of entry must be
    // stored alike.
    const std::string element =
        R"({"EnterEvents": [)" + c.written + R"(], "blockAttributes": {"openConditions": [)" + c.written + "]}}";
    const MapElementModel read = ReadClean<MapElementModel>(element);
    // ASSERT rather than EXPECT, because the next line indexes the list and must not run when it
    // is empty.
    ASSERT_EQ(read.EnterEvents.size(), 1u);
    EXPECT_EQ(read.EnterEvents[0].args, c.stored) << c.written;
    ASSERT_EQ(read.blockAttributes.openConditions.size(), 1u);
    EXPECT_EQ(read.blockAttributes.openConditions[0].args, c.stored) << c.written;
  }
}

TEST(RecordReaderTest, StoredScriptTextIsKeptAsWritten) {
  // `args` wins when `eventType` is given as well, and its text is taken over with its spaces
  // instead of being rewritten in compact form. An empty `args` is also valid: the key being there
  // is what counts.
  const EventConfig event = ReadClean<EventConfig>(R"({"args": "{ \"eventType\" : \"Battle\" }", "eventType": "x"})");
  EXPECT_EQ(event.args, R"({ "eventType" : "Battle" })");
  EXPECT_EQ(ReadClean<ConditionConfig>(R"({"args": ""})").args, "");
}

TEST(RecordReaderTest, FloorWithEveryField) {
  // Builds 121 entries: the 5, then 119 zeros for i from 1 to 119, then the 9 at i = 120. The
  // distinct ends show that neither the first nor the last cell is dropped or moved.
  std::string mapData = "[5";
  for (int i = 1; i < 121; ++i) mapData += i == 120 ? ",9" : ",0";
  mapData += "]";
  const LayerModel floor = ReadClean<LayerModel>(R"({
    "layerIndex": -2, "layerName": "地下2层", "upPoint": {"x": 1, "y": 9}, "downPoint": {"x": 10, "y": 0},
    "canNormalIn": false, "banQuickShop": true, "banJump": true, "itemRatio": 3, "bgm": "Audio/BGM/cave",
    "mapChangeEvents": [{"name": "guards", "listenPoss": [{"x": 4, "y": 5}, {"x": 6, "y": 5}],
                         "conditions": [{"eventType": "PosNoME", "Pos": "4,5"}],
                         "events": [{"eventType": "Clean", "Pos": "5,6"}]}],
    "mapData": )" + mapData + "}");
  EXPECT_EQ(floor.layerIndex, -2);
  EXPECT_EQ(floor.layerName, "地下2层");
  EXPECT_EQ(floor.upPoint, platform::Vector2Int(1, 9));
  EXPECT_EQ(floor.downPoint, platform::Vector2Int(10, 0));
  EXPECT_FALSE(floor.canNormalIn);
  EXPECT_TRUE(floor.banQuickShop);
  EXPECT_TRUE(floor.banJump);
  EXPECT_EQ(floor.itemRatio, 3);
  EXPECT_EQ(floor.bgm, "Audio/BGM/cave");
  // Members in order: the name, the cells listened to, the conditions and the events. The scripts
  // are expected as compact text, like those of an element.
  ConditionsAndEvents listener{"guards",
                               {{4, 5}, {6, 5}},
                               {{R"({"eventType":"PosNoME","Pos":"4,5"})"}},
                               {{R"({"eventType":"Clean","Pos":"5,6"})"}}};
  EXPECT_EQ(floor.mapChangeEvents, std::vector<ConditionsAndEvents>{listener});
  // Ends the test on a wrong size, since `front()` and `back()` need a list that is not empty.
  ASSERT_EQ(floor.mapData.size(), 121u);
  EXPECT_EQ(floor.mapData.front(), 5);
  EXPECT_EQ(floor.mapData.back(), 9);
  // A floor given as numbers has no drawing; the reader accepts one of the two forms, not both.
  EXPECT_FALSE(floor.mapRows.has_value());
}

// The reader checks a drawing but does not turn it into numbers: `mapData` stays empty, and the
// rows and legend are kept as written. The legend leads from a character to a name, and the reader
// leaves that name as text. Its entries keep the order of the JSON, which the comparison relies
// on.
TEST(RecordReaderTest, FloorDrawingIsKeptUntilResolved) {
  const LayerModel floor = ReadClean<LayerModel>(R"({"layerIndex": 1,
    "mapRows": ["W..........", "...........", "...........", "...........", "...........", "...........",
                "...........", "...........", "...........", "...........", "..........墙"],
    "legend": {"W": "黄墙", "墙": "红墙"}})");
  EXPECT_TRUE(floor.mapData.empty());
  ASSERT_TRUE(floor.mapRows.has_value());
  EXPECT_EQ(floor.mapRows->rows.front(), "W..........");
  EXPECT_EQ(floor.mapRows->legend, (std::vector<MapLegendEntry>{{"W", "黄墙"}, {"墙", "红墙"}}));
}

TEST(RecordReaderTest, GlobalRecordWithTheHero) {
  const GlobalConfigModel global = ReadClean<GlobalConfigModel>(R"({
    "showExp": true, "hasShopBtn": true, "jumpNeedNotStairs": true, "dodgeCritEnable": true,
    "topUiName": "Profession", "onGameStart": [{"eventType": "ShowStory", "Str": "Start"}],
    "playerAttributes": {"hp": 1000, "atk": 10, "def": 10, "crit": 5, "dodge": 6, "level": 1, "coin": 2,
                         "exp": 3, "yellowKey": 1, "blueKey": 2, "redKey": 3, "profession": "剑士",
                         "layer": 1, "cellPos": {"x": 5, "y": 0}, "toward": 3, "buyTime": 4,
                         "weaponLevel": 5, "armorLevel": 6, "maxLayer": 7, "minLayer": -1,
                         "inventory": {"幸运金币": 1, "怪物图鉴": 2},
                         "abilities": ["InjuryFree", "GrowDEF"], "abilitiesArgs": ["3", "0.5"]},
    "playerInfo": {"icon": "Sprites/Hero/idle", "name": "勇者",
                   "moveSprites": ["Sprites/Hero/walk_0", "Sprites/Hero/walk_1"]}})");
  EXPECT_TRUE(global.showExp);
  EXPECT_TRUE(global.hasShopBtn);
  EXPECT_TRUE(global.jumpNeedNotStairs);
  EXPECT_TRUE(global.dodgeCritEnable);
  EXPECT_EQ(global.topUiName, "Profession");
  EXPECT_EQ(global.onGameStart, (std::vector<EventConfig>{{R"({"eventType":"ShowStory","Str":"Start"})"}}));

  // Filled field by field so that each value stands beside its name; with so many neighbouring
  // integers, a swapped pair would be hard to see in a positional list.
  PlayerAttributes hero;
  hero.hp = 1000;
  hero.atk = 10;
  hero.def = 10;
  hero.crit = 5;
  hero.dodge = 6;
  hero.level = 1;
  hero.coin = 2;
  hero.exp = 3;
  hero.yellowKey = 1;
  hero.blueKey = 2;
  hero.redKey = 3;
  hero.profession = "剑士";
  hero.layer = 1;
  hero.cellPos = {5, 0};
  hero.toward = 3;
  hero.buyTime = 4;
  hero.weaponLevel = 5;
  hero.armorLevel = 6;
  hero.maxLayer = 7;
  hero.minLayer = -1;
  // The inventory is optional and starts out absent, so it must be created before anything can be
  // added through `->`.
  hero.inventory.emplace();
  hero.inventory->Add("幸运金币", 1);
  hero.inventory->Add("怪物图鉴", 2);
  // Both arguments fit their abilities: "3" is an integer for `InjuryFree`, and "0.5" a number for
  // `GrowDEF`.
  hero.abilities = {PlayerAbilitiesType::InjuryFree, PlayerAbilitiesType::GrowDEF};
  hero.abilitiesArgs = {"3", "0.5"};
  EXPECT_EQ(global.playerAttributes, hero);
  EXPECT_EQ(global.playerInfo,
            (PlayerInfo{"Sprites/Hero/idle", "勇者", {"Sprites/Hero/walk_0", "Sprites/Hero/walk_1"}}));
}

// The counterpart of the defaults test: a key with an empty value makes the field present, and
// equality tells that apart from an absent one.
TEST(RecordReaderTest, EmptyProfessionAndInventoryArePresent) {
  const PlayerAttributes hero = ReadClean<PlayerAttributes>(R"({"profession": "", "inventory": {}})");
  EXPECT_EQ(hero.profession, std::optional<std::string>(""));
  ASSERT_TRUE(hero.inventory.has_value());
  EXPECT_EQ(hero.inventory->Count(), 0u);
}

TEST(RecordReaderTest, DialogueRecordKeepsSpeakersAsTileIDs) {
  const DialogsModel dialogs = ReadClean<DialogsModel>(R"({"dialogStructs": [
    {"dialogName": "快速商店", "dialogItems": [{"Pawn": "商人", "content": "买点什么？"}]},
    {"dialogName": "精灵强化"}]})");
  ASSERT_EQ(dialogs.dialogStructs.size(), 2u);
  EXPECT_EQ(dialogs.dialogStructs[0].dialogName, "快速商店");
  ASSERT_EQ(dialogs.dialogStructs[0].dialogItems.size(), 1u);
  const DialogItem& page = dialogs.dialogStructs[0].dialogItems[0];
  EXPECT_EQ(page.Pawn.tileID, "商人");
  // Reading leaves the link to the speaker's element unset; the tile ID is all that comes from the
  // JSON.
  EXPECT_EQ(page.Pawn.model, nullptr);
  EXPECT_EQ(page.content, "买点什么？");
  // A dialogue with just a name has no pages and otherwise holds defaults.
  EXPECT_EQ(dialogs.dialogStructs[1], NamedDialog("精灵强化"));
}

// Each entry of the file is read by its own call, all adding to one problem list. The broken
// second entry gives no record and one problem, and the third is read as if nothing had happened.
TEST(RecordReaderTest, ReadingGoesOnAfterABrokenRecordOfAFile) {
  rapidjson::Document file = ParseJson(R"([{"tileID": "a", "tileIndex": 1},
                                           {"tileID": "b", "tileIndex": "two"},
                                           {"tileID": "c", "tileIndex": 3}])");
  std::vector<RecordProblem> problems;
  std::vector<std::string> read;
  for (rapidjson::SizeType i = 0; i < file.Size(); ++i) {
    // Tells the reader where the record stands in the file, so the problem of entry 1 comes out as
    // "[1].tileIndex".
    const std::string path = "[" + std::to_string(i) + "]";
    // The result decides whether a record is kept, not the problem list, which is no longer empty
    // after entry 1 although entry 2 reads well.
    if (auto element = ReadRecord<MapElementModel>(file[i], "MapElement/all.element.json", problems, path)) {
      read.push_back(element->tileID);
    }
  }
  EXPECT_EQ(read, (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(problems, (std::vector<RecordProblem>{{"MapElement/all.element.json", "[1].tileIndex",
                                                   "expected a 32-bit integer, found a string"}}));
}

}  // namespace
}  // namespace model
