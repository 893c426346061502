// stairwise new: the starting mod's files, with the mod's name put in, written to a mods folder.
#include "app/new_mod.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <fmt/format.h>

#include "platform/vector.h"

namespace stairwise {
namespace {

namespace fs = std::filesystem;

// "{mod}" in a text stands for the mod's name.
std::string WithName(std::string text, const std::string& name) {
  // The search resumes behind the inserted name, so inserted text is not searched again and the
  // loop ends even if a name held the mark itself. With the name "abc", "{mod}守卫" matches at 0,
  // becomes "abc守卫", and the next search starts at 3.
  for (std::size_t at = text.find("{mod}"); at != std::string::npos; at = text.find("{mod}", at + name.size())) {
    // 5 is the length of "{mod}": a mark of another length needs another count here.
    text.replace(at, 5, name);
  }
  return text;
}

// The hero starts on layer 1 at x 5, y 1, the free cell that kFloors also gives as that floor's
// downPoint. Redrawing the floor means keeping that cell free for both.
constexpr const char* kGlobal = R"({
  "hasShopBtn": true,
  "topUiName": "Default",
  "onGameStart": [
    { "eventType": "ShowLog", "Str": "欢迎来到 {mod}：去和向导说说话，然后一路往上。" } ],
  "playerAttributes": {
    "hp": 1000, "atk": 10, "def": 10, "coin": 0, "yellowKey": 1,
    "layer": 1, "cellPos": { "x": 5, "y": 1 }, "toward": 3, "maxLayer": 1, "minLayer": 1,
    "abilities": [], "abilitiesArgs": [] },
  "playerInfo": { "name": "勇者", "icon": "Sprites/Hero/hero" }
}
)";

// A floor of the starting mod. Its rows are drawn from the top row (y = 10) down; '.' is empty.
// Its arrival points (where the hero is set down when a floor has not exactly one staircase of
// the kind he arrives by) are free cells beside the stairs.
// The legend names the elements of the shared mod and of this mod by their tileID.
struct StartingFloor {
  int index;
  // Without its folder: FloorRecord puts "Audio/BGM/" in front.
  const char* bgm;
  platform::Vector2Int upPoint;
  platform::Vector2Int downPoint;
  // rows[i] is the row y = 10 - i, and x counts from 0 at the left. On floor 1 the 'U' in rows[1]
  // stands at (5, 9), and the '.' below it in rows[2] is the upPoint (5, 8). A symbol such as 导 is
  // one cell but several bytes, so widths are counted in characters.
  std::array<const char*, 11> rows;
  const char* legend;  // the members of "legend", as they are to be written
};

// A legend holds for its own floor only: 'p' is 红药水 on floor 1 and 蓝药水 on floor 2. A symbol added
// to a drawing therefore goes into that floor's legend too.
constexpr StartingFloor kFloors[] = {
    {1,
     "floors_low",
     {5, 8},
     {5, 1},
     {
         "###########",
         "#####U#####",
         "#####.#####",
         "#a..#Y#..p#",
         "#...1.2...#",
         "####...####",
         "#y..#.#..d#",
         "#...#.#...#",
         "#...导.....#",
         "#.........#",
         "###########",
     },
     R"("#": "石墙", "U": "上楼梯", "Y": "黄门", "y": "黄钥匙", "1": "绿色史莱姆", "2": "红色史莱姆",
                "a": "红宝石", "d": "蓝宝石", "p": "红药水", "导": "{mod}向导")"},
    {2,
     "floors_low",
     {2, 9},
     {8, 9},
     {
         "###########",
         "#U.Y..3..D#",
         "#######.###",
         "#a.d..2..p#",
         "#####.#####",
         "#商........#",
         "###########",
         "###########",
         "###########",
         "###########",
         "###########",
     },
     R"("#": "石墙", "U": "上楼梯", "D": "下楼梯", "Y": "黄门", "3": "小蝙蝠", "2": "红色史莱姆",
                "a": "红宝石", "d": "蓝宝石", "p": "蓝药水", "商": "商店")"},
    {3,
     "boss",
     {2, 9},
     {2, 9},
     {
         "###########",
         "#D..1.王...#",
         "###########",
         "###########",
         "###########",
         "###########",
         "###########",
         "###########",
         "###########",
         "###########",
         "###########",
     },
     R"("#": "石墙", "D": "下楼梯", "1": "绿色史莱姆", "王": "{mod}守卫")"},
};

// One floor's record, as the floors file holds it.
std::string FloorRecord(const StartingFloor& floor) {
  std::string rows;
  // The comma goes before a row, and only once something is in `rows`, so the array gets no
  // trailing comma, which JSON does not allow.
  for (const char* row : floor.rows) rows += fmt::format("{}\n      \"{}\"", rows.empty() ? "" : ",", row);
  // Doubled braces come out as single ones. Only this format string is parsed for fields, so a
  // "{mod}" inside the legend argument passes through untouched and is still there for WithName to
  // replace.
  return fmt::format(
      "  {{ \"layerIndex\": {0}, \"layerName\": \"第{0}层\", \"itemRatio\": 1, \"bgm\": \"Audio/BGM/{1}\",\n"
      "    \"upPoint\": {{ \"x\": {2}, \"y\": {3} }}, \"downPoint\": {{ \"x\": {4}, \"y\": {5} }},\n"
      "    \"mapRows\": [{6} ],\n"
      "    \"legend\": {{ {7} }} }}",
      floor.index, floor.bgm, floor.upPoint.x, floor.upPoint.y, floor.downPoint.x, floor.downPoint.y, rows,
      floor.legend);
}

// The floors file: every floor's record in one array.
std::string FloorsFile() {
  std::string records;
  for (const StartingFloor& floor : kFloors) records += (records.empty() ? "" : ",\n") + FloorRecord(floor);
  return "[\n" + records + "\n]\n";
}

// The mod's own elements: a character whose dialogue has options, and the boss, whose dialogue
// ends in the fight and whose defeat opens the story that wins the game.
constexpr const char* kElements = R"([
  { "tileID": "{mod}向导", "tileIndex": 1001, "showName": "向导", "icon": "Sprites/Npcs/old_man",
    "elementType": "Npc", "passWeight": 100,
    "ArrivedEvents": [ { "eventType": "DialogueNpc" } ],
    "npcAttributes": { "dialogs": [ { "dialogName": "{mod}向导的话", "findDialogByBame": true } ] } },
  { "tileID": "{mod}守卫", "tileIndex": 1002, "showName": "塔顶守卫", "icon": "Sprites/Monsters/skeleton_captain",
    "elementType": "Monster", "passWeight": 100,
    "ArrivedEvents": [ { "eventType": "Battle" } ],
    "monsterAttributes": {
      "hp": 150, "atk": 30, "def": 8, "coin": 10, "exp": 5,
      "beforeBattle": [ { "dialogName": "{mod}守卫的挑战", "dialogItems": [
        { "Pawn": "{mod}守卫", "content": "你竟然爬到了塔顶。" },
        { "Pawn": "{mod}守卫", "content": "来吧！",
          "gameEvent": [ { "eventType": "Battle", "Switch": true } ] } ] } ],
      "onVictory": [ { "eventType": "ShowStory", "Str": "Win", "Delay": 1 } ],
      "abilities": [], "abilitiesArgs": [] } }
]
)";

// The dialogName has to equal the one under npcAttributes in kElements. Both carry "{mod}" and
// both go through WithName, so they still match once the name is in.
constexpr const char* kDialogs = R"({ "dialogStructs": [
  { "dialogName": "{mod}向导的话", "dialogItems": [
    { "Pawn": "{mod}向导", "content": "塔顶的守卫不好对付。先把宝石都拿上。" },
    { "Pawn": "{mod}向导", "content": "要我帮你吗？", "hasOption": true, "playerOptions": [
      { "name": "给我一把黄钥匙", "selectEvents": [
          { "eventType": "AddYellowKey", "Value": 1 },
          { "eventType": "ShowLog", "Str": "向导给了你一把黄钥匙" },
          { "eventType": "Clean", "Pos": "-1,-1" },
          { "eventType": "EndDialogue" } ] },
      { "name": "不用了", "mute": true, "selectEvents": [ { "eventType": "EndDialogue" } ] } ] } ] }
] }
)";

// The name "Win" is what the boss's onVictory event in kElements asks for with ShowStory. The
// entries of storyGameEvent are JSON objects written as strings, so their inner quotes need the
// backslashes, which the raw literal keeps as they are.
constexpr const char* kWinStory = R"({
  "name": "Win",
  "children": [
    { "name": "Title", "rect": { "position": [0, 120], "size": [460, 60] },
      "components": [ { "type": "Text", "fields": { "text": "{mod} 通关", "fontSize": 40,
                                                     "alignment": "MiddleCenter", "color": "#E8B84AFF" } } ] },
    { "name": "Words", "rect": { "position": [0, 20], "size": [460, 60] },
      "components": [ { "type": "Text", "fields": { "text": "塔顶的守卫倒下了。", "fontSize": 22,
                                                     "alignment": "MiddleCenter", "color": "#F2EEDFFF" } } ] },
    { "name": "Events",
      "components": [ { "type": "StoryEvent", "fields": {
        "storyGameEvent": [ "{\"eventType\":\"PlaySE\",\"Str\":\"game_won\"}", "{\"eventType\":\"FinishGame\"}" ] } } ] }
  ]
}
)";

}  // namespace

bool IsModName(const std::string& name) {
  // The empty test comes first because front() may not be called on an empty string. The length
  // limit is 64 bytes.
  if (name.empty() || name.size() > 64 || name.front() == '.' || name.front() == '-') return false;
  for (const char c : name) {
    // Spelled-out ranges do not depend on the locale, and the bytes of non-ASCII letters fall
    // outside them. "my_mod-2" passes; "a b", "a/b" and "塔" do not. The name can thus go unescaped
    // into paths, JSON strings and the printed commands.
    const bool plain =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!plain) return false;
  }
  return true;
}

// Builds texts only, without checking the name or touching the disk; RunNewCommand does both. The
// floors are assembled first and named afterwards, so one WithName pass covers all their legends.
std::vector<ModFile> StartingModFiles(const std::string& name) {
  const std::string folder = "ModsConfig/" + name;
  return {
      {folder + "/" + name + ".global.json", WithName(kGlobal, name)},
      {folder + "/Layer/floors.layer.json", WithName(FloorsFile(), name)},
      {folder + "/MapElement/" + name + ".element.json", WithName(kElements, name)},
      {folder + "/Dialogs/Dialogs.dialogs.json", WithName(kDialogs, name)},
      {folder + "/Story/Win.scene.json", WithName(kWinStory, name)},
  };
}

int RunNewCommand(const std::string& name, const std::optional<std::string>& modsFolder) {
  if (!IsModName(name)) {
    std::fprintf(stderr, "stairwise new: \"%s\" cannot be a mod name (letters, digits, '_' and '-')\n", name.c_str());
    return 2;
  }
  const fs::path root = modsFolder.value_or("mods");
  const fs::path modFolder = root / "ModsConfig" / name;
  std::error_code error;
  // Tested before the first write, so an existing mod keeps its files. Passing `error` makes the
  // test report through it instead of throwing.
  if (fs::exists(modFolder, error)) {
    std::fprintf(stderr, "stairwise new: %s exists already; nothing was written\n", modFolder.string().c_str());
    return 1;
  }
  for (const ModFile& file : StartingModFiles(name)) {
    const fs::path path = root / file.path;
    // Makes all missing parents, the mods folder included. If it fails, the stream below cannot
    // open, and the test after the write reports that.
    fs::create_directories(path.parent_path(), error);
    // Binary mode keeps line ends as '\n' on Windows too, so the files are the same on each
    // platform.
    std::ofstream out(path, std::ios::binary);
    out << file.text;
    if (!out) {
      std::fprintf(stderr, "stairwise new: cannot write %s\n", path.string().c_str());
      return 1;
    }
    std::printf("wrote %s\n", path.string().c_str());
  }
  const std::string mods = root.string();
  // The finished text is printed through "%s", so a '%' in the folder's path is not taken for a
  // conversion. With the default folder and the name "abc", the second line reads "stairwise solve
  // abc --mods mods".
  std::printf("%s", fmt::format("next: stairwise check --strict --mods {0} {1}\n"
                                "      stairwise solve {1} --mods {0}\n"
                                "      stairwise play --mods {0} --mod {1}\n",
                                mods, name)
                        .c_str());
  return 0;
}

}  // namespace stairwise
