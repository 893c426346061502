// Tests of stairwise check: sound fixture mods pass, each kind of fault is reported at its file and field.
#include "app/content_check.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/game_scene.h"
#include "app/headless_driver.h"
#include "framework/main_game_manager.h"
#include "platform/diagnostic_log.h"
#include "state/game_config_data_manager.h"
#include "platform/png.h"
#include "support/png_header.h"
#include "support/temp_folder.h"

namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Matcher;
using testing::StartsWith;

// The build passes both roots in as macros. `kFixtures` is the source of the files copied by
// SoundCopy and the asset root of the game in AGameAliveMeanwhileIsLeftAsItWas. `kShippedAssets`
// serves only as a second root for the check without mod names.
const std::filesystem::path kFixtures = STAIRWISE_TEST_FIXTURES;
const std::string kShippedAssets = STAIRWISE_ASSET_ROOT_FOR_TESTS;

// The fixture mods meant to be sound, and the pictures and sounds their records name.
const std::vector<std::string> kSoundMods = {"Common", "Tiny", "Second"};
// Names carry no extension, as in the records; SoundCopy adds ".png" and writes the same tiny
// picture for each. A sprite that a fixture record names but this list lacks would be reported as
// missing, so a new sprite in a sound mod needs an entry here too.
const std::vector<std::string> kFixtureSprites = {
    "Sprites/Doors/door_blue",
    "Sprites/Doors/door_red",
    "Sprites/Doors/door_yellow",
    "Sprites/Doors/door_yellow_1",
    "Sprites/Doors/door_yellow_2",
    "Sprites/Hero/hero",
    "Sprites/Hero/walk_0",
    "Sprites/Hero/walk_1",
    "Sprites/Items/key_blue",
    "Sprites/Items/key_red",
    "Sprites/Items/key_yellow",
    "Sprites/Items/potion_red",
    "Sprites/Monsters/bat",
    "Sprites/Monsters/skeleton",
    "Sprites/Monsters/slime_green",
    "Sprites/Monsters/slime_green_0",
    "Sprites/Monsters/slime_green_1",
    "Sprites/Npcs/fairy",
    "Sprites/Npcs/merchant",
    "Sprites/Npcs/old_man",
    "Sprites/Terrain/stairs_down",
    "Sprites/Terrain/stairs_up",
    "Sprites/Terrain/wall",
    "Sprites/Terrain/wall_stone",
};
// SoundCopy writes each of these as a ".wav" file, again below the copy's root and not below
// ModsConfig/.
const std::vector<std::string> kFixtureSounds = {"Audio/BGM/floor_low", "Audio/BGM/floor_top"};

// The smallest useful picture: 2 × 2 pixels of three colour bytes each, hence 12 bytes, all mid
// grey. HugePng also starts from it.
std::vector<std::uint8_t> TinyPng() {
  platform::RgbImage image{2, 2, std::vector<std::uint8_t>(12, 0x80)};
  return platform::EncodePng(image);
}

// A mono 8-bit PCM WAV file of four samples.
std::vector<std::uint8_t> TinyWav() {
  // The header is built field by field, and the order of the calls below is the layout of the
  // file, so none of them can be moved.
  std::vector<std::uint8_t> bytes;
  auto text = [&bytes](std::string_view word) { bytes.insert(bytes.end(), word.begin(), word.end()); };
  // Appends the low `size` bytes of `value`, lowest byte first, as RIFF wants them: 8000 is
  // 0x1F40, so with size 4 it becomes 40 1F 00 00.
  auto number = [&bytes](std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  };
  constexpr std::uint32_t kRate = 8000;
  // At one byte per sample this is also the length of the data chunk. It is even, so the chunk
  // needs no padding byte.
  constexpr std::uint32_t kSamples = 4;
  text("RIFF");
  // The RIFF size counts what follows this field: 4 bytes of "WAVE", 8 + 16 of the format chunk
  // and 8 of the data chunk's header make 36, and the samples bring it to 40.
  number(36 + kSamples, 4);
  text("WAVEfmt ");
  // Length of the plain PCM format chunk: the six numbers that follow take 2 + 2 + 4 + 4 + 2 + 2 =
  // 16 bytes.
  number(16, 4);
  number(1, 2);  // PCM
  number(1, 2);  // one channel
  number(kRate, 4);
  // One channel of one byte per sample gives a block of one byte, so the byte rate equals the
  // sample rate.
  number(kRate, 4);  // bytes per second
  number(1, 2);      // block size
  number(8, 2);      // bits per sample
  text("data");
  number(kSamples, 4);
  // Samples of 8 bits are unsigned in WAV, so 0x80 is the middle of the range: silence.
  bytes.insert(bytes.end(), kSamples, 0x80);
  return bytes;
}

// Creates the missing parent folders first, so an edit may name a file in a folder that the sound
// mods lack. An existing file is cut to nothing before the write, and binary mode keeps each byte
// as given.
void WriteBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Reads the whole file without translating line ends, so that a Replace edit writes back unchanged
// what it does not touch. A file that cannot be opened gives an empty text.
std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// One change to a copy of the sound mods: a file written whole, a text replaced once, a file
// removed, a symbolic link to `text`, a named pipe, a file of `size` bytes (sparse, so cheap).
struct Edit {
  // The kind decides which of the members below count; SoundCopy::Apply reads only those of its
  // own kind and ignores the rest.
  enum class Kind { Write, Replace, Remove, Link, Pipe, Grow };
  Kind kind;
  // The path is joined to ModsConfig/ as it stands, so it may also climb out:
  // "../Audio/SE/zz_long.wav" lands in the Audio folder beside ModsConfig.
  std::string file;  // below ModsConfig/
  // Used by Replace alone: the text to look for, which must be in the file.
  std::string find;
  // Has three roles: the whole content for Write, the new text for Replace and the target for
  // Link.
  std::string text;
  // Used by Grow alone. The default lets the makers of the other kinds leave it out of their
  // braces.
  std::uintmax_t size = 0;
};

// These makers fill the members of Edit by position (kind, file, find, text, size), so a member
// added or moved there means going through all of them.
Edit Write(std::string file, std::string text) { return {Edit::Kind::Write, std::move(file), {}, std::move(text)}; }
Edit Replace(std::string file, std::string find, std::string with) {
  return {Edit::Kind::Replace, std::move(file), std::move(find), std::move(with)};
}
Edit Remove(std::string file) { return {Edit::Kind::Remove, std::move(file), {}, {}}; }
// The target goes into the link as given and is not joined to the copy's folder, so the tests pass
// absolute paths such as /dev/zero.
Edit Link(std::string file, std::string target) { return {Edit::Kind::Link, std::move(file), {}, std::move(target)}; }
Edit Pipe(std::string file) { return {Edit::Kind::Pipe, std::move(file), {}, {}}; }
Edit Grow(std::string file, std::uintmax_t size) { return {Edit::Kind::Grow, std::move(file), {}, {}, size}; }

// A mods folder holding copies of the sound fixture mods and the pictures and sounds they name.
class SoundCopy {
 public:
  // Each SoundCopy is a complete folder of its own, so a test can damage it without touching the
  // fixtures or another copy.
  SoundCopy() : folder_("content-check") {
    // Copying a folder creates only its last level, so ModsConfig must be there before the mods
    // are copied into it.
    std::filesystem::create_directories(folder_.Path() / "ModsConfig");
    for (const std::string& mod : kSoundMods) {
      // Without the recursive option only the files directly in the mod folder would be copied,
      // and the records in folders such as MapElement/ and Layer/ would be left behind.
      std::filesystem::copy(kFixtures / "ModsConfig" / mod, folder_.Path() / "ModsConfig" / mod,
                            std::filesystem::copy_options::recursive);
    }
    // Pictures and sounds go to the copy's root, since the records name them from there:
    // "Sprites/Hero/hero" becomes Sprites/Hero/hero.png beside ModsConfig.
    for (const std::string& sprite : kFixtureSprites) WriteBytes(folder_.Path() / (sprite + ".png"), TinyPng());
    for (const std::string& sound : kFixtureSounds) WriteBytes(folder_.Path() / (sound + ".wav"), TinyWav());
  }

  // The folder that holds ModsConfig, which is what the check takes as its mods folder; the
  // ModsConfig folder itself would be one level too deep.
  std::string Path() const { return folder_.Path().string(); }
  // A file of a mod as the checker names it.
  std::string File(std::string_view relative) const { return fmt::format("{}/ModsConfig/{}", Path(), relative); }

  // A replaced text that is not in its file, or a file to remove that is not there, fails the test.
  void Apply(const Edit& edit) const {
    // A failed ASSERT below returns from Apply only. The calling test is marked as failed but goes
    // on with its next edit, so later mismatches in the same test may merely follow from the
    // first.
    const std::filesystem::path file = folder_.Path() / "ModsConfig" / edit.file;
    switch (edit.kind) {
      case Edit::Kind::Write:
        // The text is copied by its length and not up to a NUL, which the record with a NUL byte
        // in the middle relies on.
        WriteBytes(file, std::vector<std::uint8_t>(edit.text.begin(), edit.text.end()));
        break;
      case Edit::Kind::Replace: {
        std::string text = ReadText(file);
        // Only the first match is changed, so `find` must be long enough to hit the intended place
        // first.
        const std::size_t at = text.find(edit.find);
        // Stops here because replacing at npos would throw. It also tells when a fixture was
        // reworded and the edit no longer breaks anything.
        ASSERT_NE(at, std::string::npos) << edit.find << " is not in " << edit.file;
        text.replace(at, edit.find.size(), edit.text);
        WriteBytes(file, std::vector<std::uint8_t>(text.begin(), text.end()));
        break;
      }
      case Edit::Kind::Remove:
        // remove() returns false for a file that is not there, which would mean that the case
        // tests an unchanged copy.
        ASSERT_TRUE(std::filesystem::remove(file)) << edit.file;
        break;
      case Edit::Kind::Link:
        // A link cannot be made over an existing file. The result is not looked at, because the
        // name may just as well be a new one.
        std::filesystem::remove(file);
        std::filesystem::create_symlink(edit.text, file);
        break;
      case Edit::Kind::Pipe:
        // mkfifo() refuses a name that is taken, so an existing file has to go first.
        std::filesystem::remove(file);
        // Nothing in the tests ever writes into the pipe, so a plain blocking open for reading
        // would wait for good. The check has to look at the kind of file before it opens it.
        ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0) << edit.file;
        break;
      case Edit::Kind::Grow:
        // resize_file() needs an existing file; writing no bytes creates it, along with its
        // folder, and the next line stretches it.
        WriteBytes(file, {});
        std::filesystem::resize_file(file, edit.size);
        break;
    }
  }

 private:
  test_support::TempFolder folder_;
};

// A problem expected at `file` (below ModsConfig/, or a mod folder) and `field` ("" for the
// file itself), whose text holds `fragment`.
struct Expected {
  std::string file;
  std::string field;
  std::string fragment;
};

// Turns an expectation into a matcher for one line of the check. A field gives a prefix such as
// ".../ModsConfig/Tiny/MapElement/zz_wrong_type.element.json: canPass: ". The closing colon
// matters: "ArrivedEvents[0]" does not match a line about "ArrivedEvents[0].Delay". Without a
// field the prefix ends after the file and would fit a line with a field too, so there the
// fragment has to tell them apart.
Matcher<std::string> ProblemAt(const SoundCopy& copy, const Expected& expected) {
  const std::string place = expected.field.empty() ? fmt::format("{}: ", copy.File(expected.file))
                                                   : fmt::format("{}: {}: ", copy.File(expected.file), expected.field);
  return AllOf(StartsWith(place), HasSubstr(expected.fragment));
}

// Puts each line on a row of its own for failure messages. The test of the command also compares
// its standard output with this text, so the newline after the last line counts.
std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// 121 cells as a JSON array, all empty but `cell`, which holds `index`.
std::string Cells(std::size_t count, std::size_t cell = 0, int index = 0) {
  // `count` can differ from 121 to build a floor of the wrong size. Cells(3, 1, 7) gives [0,7,0].
  // With the defaults the chosen cell also gets 0, so Cells(121) is an empty floor.
  std::string cells;
  for (std::size_t i = 0; i < count; ++i) cells += fmt::format("{}{}", i == 0 ? "" : ",", i == cell ? index : 0);
  return "[" + cells + "]";
}

// An element record file holding one element whose ArrivedEvents are `events`.
std::string ElementWithEvents(int tileIndex, std::string_view events) {
  // The tileID is made from the index, 995 giving "测试995", so elements with different indexes
  // never clash by name either. Doubled braces are how fmt writes a single one; `events` goes in
  // as it is, so its own braces stay single.
  return fmt::format(R"({{ "tileID": "测试{}", "tileIndex": {}, "ArrivedEvents": [ {} ] }})", tileIndex, tileIndex,
                     events);
}

class ContentCheckTest : public testing::Test {
 protected:
  // Keeps the log from echoing into the test output. The tests written with plain TEST have no
  // fixture and make the same call themselves.
  void SetUp() override { platform::DiagnosticLog::SetEcho(false); }

  // Returns only the problems; tests that care about warnings call RunContentCheckReport.
  std::vector<std::string> Check(const std::vector<std::string>& mods) const {
    return stairwise::RunContentCheck(mods, copy.Path());
  }

  // googletest builds a new fixture object for each test, so each starts from an undamaged copy
  // and may change it freely.
  SoundCopy copy;
};

// ---- sound content ---------------------------------------------------------------------------

TEST_F(ContentCheckTest, TheSoundFixtureModsHaveNoProblem) {
  // The text after << is evaluated only when the expectation fails, so the second Check runs just
  // to explain a failure.
  EXPECT_THAT(Check({"Tiny", "Second"}), IsEmpty()) << Lines(Check({"Tiny", "Second"}));
  EXPECT_THAT(Check({"Common"}), IsEmpty()) << Lines(Check({"Common"}));
  // The list of problems says nothing about warnings, so the sound mods are checked for these
  // separately, with the shared mod named among the rest.
  EXPECT_THAT(stairwise::RunContentCheckReport({"Tiny", "Second", "Common"}, copy.Path()).warnings, IsEmpty());
}

TEST_F(ContentCheckTest, WithoutNamesEveryModButTheSharedOneIsChecked) {
  // An empty list of names asks the check to find the mods itself, here in two roots.
  const stairwise::ContentCheckReport report = stairwise::CheckContent({}, {copy.Path(), kShippedAssets});
  // A superset and not an exact list, because the shipped assets may bring mods of their own.
  EXPECT_THAT(report.checkedMods, testing::IsSupersetOf({"Tiny", "Second"}));
  EXPECT_THAT(report.checkedMods, testing::Not(testing::Contains("Common")));

  test_support::TempFolder other("content-check-other");
  std::filesystem::create_directories(other.Path() / "ModsConfig" / "Extra");
  // The second root repeats Tiny and adds Extra, both as empty folders. The expected list shows
  // that a folder is enough to be listed, that a name found in two roots appears once, that the
  // names are sorted and that the shared mod given as second argument is left out.
  std::filesystem::create_directories(other.Path() / "ModsConfig" / "Tiny");
  EXPECT_EQ(stairwise::DefaultCheckModNames({copy.Path(), other.Path().string()}, "Common"),
            (std::vector<std::string>{"Extra", "Second", "Tiny"}));
}

TEST_F(ContentCheckTest, TemplatedValuesReadAsNeutralValuesAndAreNotLookedUp) {
  // Brackets hold a text function and a pair of & a formula. Their values exist only in a running
  // game, so the check must neither read "[PlayerLeft]" as a bad cell nor look for a dialogue
  // called "[GetPlayerFlags(shop)]". In the wrapped event the formula stands without quotes, so
  // that text becomes valid JSON only once the formula has been replaced by a value.
  const std::vector<std::string> events = {
      R"({ "eventType": "Insert", "Pos": "[PlayerLeft]", "Str": "黄钥匙" })",
      R"({ "eventType": "Clean", "Pos": "[PlayerPosX],&[PlayerPosY]+1&" })",
      R"({ "eventType": "StartDialogue", "Str": "[GetPlayerFlags(shop)]" })",
      R"({ "eventType": "SetLayer", "Value": "&[GetPlayerFlags(floor)]+1&" })",
      R"({ "eventType": "AddHP", "Value": "&[HP]/[ATK]*2&" })",
      R"({ "eventType": "ShowLog", "Str": "[ToRed([HP])] & more" })",
      R"({ "args": "{\"eventType\":\"AddCoin\",\"Value\":&[BuyCost]*-1&}" })",
      R"({ "eventType": "PlaySE", "Str": "[GetPlayerFlags(bell)]" })",
  };
  std::string list;
  // Joined with commas between the events but none at the end, which JSON would not accept.
  for (const std::string& event : events) list += (list.empty() ? "" : ", ") + event;
  const std::string condition = R"({ "eventType": "LayerDataIs", "Value": "[GetLayerRatio]", "Pos": "[PlayerUp]" })";
  const std::string page = R"({ "Pawn": "老人", "content": "你有[HP]点生命，&[ATK]*2&点双倍攻击。" })";
  // One element carries the templates in three places that are checked: its arrival events, the
  // open conditions of its block and a page of its dialogue.
  copy.Apply(Write("Tiny/MapElement/zz_templates.element.json",
                   fmt::format(R"({{ "tileID": "模板", "tileIndex": 950, "ArrivedEvents": [ {} ],
                                     "blockAttributes": {{ "openConditions": [ {} ] }},
                                     "npcAttributes": {{ "dialogs": [ {{ "dialogItems": [ {} ] }} ] }} }})",
                               list, condition, page)));
  EXPECT_THAT(Check({"Tiny"}), IsEmpty()) << Lines(Check({"Tiny"}));
}

// ---- faults ----------------------------------------------------------------------------------

struct BrokenCase {
  // Shown through SCOPED_TRACE, so a failure names its row of the table.
  std::string name;
  // Applied in this order to the same copy.
  std::vector<Edit> edits;
  // The complete list of problems that the edits cause, in any order. One edit can cause several:
  // renaming the up staircase also loses the floor that draws it, and with that floor the target
  // of a victory event.
  std::vector<Expected> problems;
};

// Below ModsConfig/ like each path in the tables, so the same name serves an edit and the problem
// expected from it.
const std::string kGlobal = "Tiny/Tiny.global.json";
const std::string kDialogs = "Tiny/Dialogs/Dialogs.dialogs.json";

// A PNG file whose header claims 26800 × 26800 pixels.
std::string HugePng() {
  // Only the size in the header changes and the data stays that of 2 × 2 pixels. Decoded as RGB,
  // the claimed size would take 26800 × 26800 × 3 = 2,154,720,000 bytes, more than a signed 32-bit
  // number holds, while the file itself stays tiny.
  const std::vector<std::uint8_t> png = test_support::WithHeaderSize(TinyPng(), 26800, 26800);
  return std::string(png.begin(), png.end());
}

// The rows are used twice: each on a copy of its own, and all together on one copy. A new row
// therefore needs a file name, tileID, tileIndex and floor number that no other row uses, and its
// Replace must find its text after the earlier rows have been applied. Its problems must also stay
// the same, down to indexes such as onGameStart[0], when the other faults are present.
std::vector<BrokenCase> BrokenCases() {
  // Some numbers sit just past a limit: Cells(120) is one short of the 11 × 11 = 121 cells of a
  // floor, and five options are one too many. Others are far past it: 1 << 20 is 1,048,576 open
  // brackets against a limit of 128 levels. The 4 GB size is shifted as std::uintmax_t because 4
  // << 30 does not fit an int. Cells(121, 5, 777) puts the unknown index where mapData[5] is
  // expected.
  return {
      {"unreadable JSON",
       {Write("Tiny/MapElement/zz_unreadable.element.json", R"({ "tileID": "残缺", "tileIndex": 990,)")},
       {{"Tiny/MapElement/zz_unreadable.element.json", "", "unreadable JSON"}}},
      {"a field of the wrong type",
       {Write("Tiny/MapElement/zz_wrong_type.element.json",
              R"({ "tileID": "错类型", "tileIndex": 991, "canPass": "yes" })")},
       {{"Tiny/MapElement/zz_wrong_type.element.json", "canPass", "true or false"}}},
      {"mapData of 120 cells",
       {Write("Tiny/Layer/zz_short.layer.json", fmt::format(R"({{ "layerIndex": 20, "mapData": {} }})", Cells(120)))},
       {{"Tiny/Layer/zz_short.layer.json", "mapData", "mapData"}}},
      {"a cell index that no element has",
       {Write("Tiny/Layer/zz_unknown_index.layer.json",
              fmt::format(R"({{ "layerIndex": 21, "mapData": {} }})", Cells(121, 5, 777)))},
       {{"Tiny/Layer/zz_unknown_index.layer.json", "mapData[5]", "777"}}},
      {"a tileID given twice in one mod",
       {Write("Tiny/MapElement/zz_same_id.element.json", R"({ "tileID": "石墙", "tileIndex": 992 })")},
       {{"Tiny/MapElement/zz_same_id.element.json", "tileID", "also given by"}}},
      {"a tileIndex given twice in one mod",
       {Write("Tiny/MapElement/zz_same_index.element.json", R"({ "tileID": "新墙", "tileIndex": 401 })")},
       {{"Tiny/MapElement/zz_same_index.element.json", "tileIndex", "also given by"}}},
      {"a page without a speaker",
       {Replace(kDialogs, R"({ "dialogStructs": [)",
                R"({ "dialogStructs": [ { "dialogName": "无人说话", "dialogItems": [ { "content": "谁？" } ] },)")},
       {{kDialogs, "dialogStructs[0].dialogItems[0].Pawn", "speaker"}}},
      {"an unknown event type",
       {Replace(kGlobal, R"("onGameStart": [ )", R"("onGameStart": [ { "eventType": "AddHp", "Value": 1 }, )")},
       {{kGlobal, "onGameStart[0]", "\"AddHp\""}}},
      {"an argument that does not read as its kind",
       {Write("Tiny/MapElement/zz_bad_pos.element.json", R"({ "tileID": "坏格", "tileIndex": 993,
                  "EnterEvents": [ { "eventType": "Clean", "Pos": "3" } ] })")},
       {{"Tiny/MapElement/zz_bad_pos.element.json", "EnterEvents[0]", "Pos"}}},
      {"a bad condition",
       {Write("Tiny/MapElement/zz_bad_condition.element.json", R"({ "tileID": "坏门", "tileIndex": 994,
                  "blockAttributes": { "openConditions": [ { "args": "{\"eventType\":\"HasKey\"}" } ] } })")},
       {{"Tiny/MapElement/zz_bad_condition.element.json", "blockAttributes.openConditions[0]", "HasKey"}}},
      {"an unknown text function",
       {Write("Tiny/MapElement/zz_function.element.json",
              ElementWithEvents(995, R"({ "eventType": "AddHP", "Value": "[Hp]" })"))},
       {{"Tiny/MapElement/zz_function.element.json", "ArrivedEvents[0]", "\"Hp\""}}},
      {"a formula that does not evaluate",
       {Write("Tiny/MapElement/zz_formula.element.json",
              ElementWithEvents(996, R"({ "eventType": "AddHP", "Value": "&2*&" })"))},
       {{"Tiny/MapElement/zz_formula.element.json", "ArrivedEvents[0]", "formula"}}},
      {"a dialogue that no mod has",
       {Write("Tiny/MapElement/zz_dialogue.element.json",
              ElementWithEvents(997, R"({ "eventType": "StartDialogue", "Str": "不存在的对话" })"))},
       {{"Tiny/MapElement/zz_dialogue.element.json", "ArrivedEvents[0]", "\"不存在的对话\""}}},
      {"a floor that the mod does not have",
       {Write("Tiny/MapElement/zz_floor.element.json",
              ElementWithEvents(998, R"({ "eventType": "SetLayer", "Value": 42, "Pos": "1,1" })"))},
       {{"Tiny/MapElement/zz_floor.element.json", "ArrivedEvents[0]", "floor 42"}}},
      {"a story that the mod does not have",
       {Write("Tiny/MapElement/zz_story.element.json",
              ElementWithEvents(999, R"({ "eventType": "ShowStory", "Str": "Ending" })"))},
       {{"Tiny/MapElement/zz_story.element.json", "ArrivedEvents[0]", "\"Ending\""}}},
      {"a missing sound effect",
       {Write("Tiny/MapElement/zz_sound.element.json",
              ElementWithEvents(1000, R"({ "eventType": "PlaySE", "Str": "missing_bell" })"))},
       {{"Tiny/MapElement/zz_sound.element.json", "ArrivedEvents[0]", "Audio/SE/missing_bell"}}},
      {"a missing sprite",
       {Write("Tiny/MapElement/zz_sprite.element.json",
              R"({ "tileID": "幽灵", "tileIndex": 1001, "icon": "Sprites/Missing/ghost" })")},
       {{"Tiny/MapElement/zz_sprite.element.json", "icon", "Sprites/Missing/ghost.png"}}},
      {"an element that no mod has",
       {Write("Tiny/MapElement/zz_insert.element.json",
              ElementWithEvents(1002, R"({ "eventType": "Insert", "Pos": "1,1", "Str": "不存在的东西" })"))},
       {{"Tiny/MapElement/zz_insert.element.json", "ArrivedEvents[0]", "\"不存在的东西\""}}},
      {"a bad event of a video reward",
       {Write("Tiny/MapElement/zz_video.element.json", ElementWithEvents(1003, R"({ "eventType": "WatchVideo",
                  "Str": "{\"eventType\":\"AddCoin\",\"Value\":\"5\"}|{\"eventType\":\"AddCion\"}" })"))},
       {{"Tiny/MapElement/zz_video.element.json", "ArrivedEvents[0]", "part 2"}}},
      {"more options than the dialogue panel has",
       {Write("Tiny/MapElement/zz_options.element.json", R"({ "tileID": "多嘴", "tileIndex": 1004,
                  "npcAttributes": { "dialogs": [ { "dialogItems": [ { "Pawn": "老人", "hasOption": true,
                    "playerOptions": [ { "name": "一" }, { "name": "二" }, { "name": "三" }, { "name": "四" },
                                       { "name": "五" } ] } ] } ] } })")},
       {{"Tiny/MapElement/zz_options.element.json", "npcAttributes.dialogs[0].dialogItems[0].playerOptions",
         "5 options"}}},
      {"a candidate taking a dialogue that no mod has",
       {Write("Tiny/MapElement/zz_by_name.element.json", R"({ "tileID": "健忘", "tileIndex": 1005,
                  "npcAttributes": { "dialogs": [ { "dialogName": "失传的话", "findDialogByBame": true } ] } })")},
       {{"Tiny/MapElement/zz_by_name.element.json", "npcAttributes.dialogs[0].dialogName", "\"失传的话\""}}},
      {"no story Die where a lost battle can be fought",
       {Remove("Tiny/Story/Die.scene.json")},
       {{kGlobal, "dodgeCritEnable", "\"Die\""}}},
      {"a start floor that the mod does not have",
       {Replace(kGlobal, R"("layer": 1,)", R"("layer": 9,)")},
       {{kGlobal, "playerAttributes.layer", "floor 9"}}},
      {"no up staircase",
       {Replace("Common/MapElement/terrain.element.json", R"("tileID": "上楼梯")", R"("tileID": "升降梯")")},
       {{"Tiny", "", "\"上楼梯\""},
        // The floor that draws one is left out, and with it the floor a victory writes into.
        {"Tiny/Layer/floors.layer.json", "[1].legend.U", "上楼梯"},
        {"Tiny/MapElement/monsters.element.json", "[1].monsterAttributes.onVictory[0]", "floor 2"}}},
      {"a record file nested a million levels deep",
       {Write("Tiny/MapElement/zz_deep.element.json", std::string(1 << 20, '['))},
       {{"Tiny/MapElement/zz_deep.element.json", "", "nested deeper than 128 levels"}}},
      {"an event text nested a thousand levels deep",
       {Write("Tiny/MapElement/zz_deep_args.element.json",
              ElementWithEvents(1010, fmt::format(R"({{ "args": "{}" }})", std::string(1000, '['))))},
       {{"Tiny/MapElement/zz_deep_args.element.json", "ArrivedEvents[0]", "nested deeper than 128 levels"}}},
      {"a story scene nested a million levels deep",
       {Write("Tiny/Story/zz_deep.scene.json", std::string(1 << 20, '['))},
       {{"Tiny/Story/zz_deep.scene.json", "offset 128", "nested deeper than 128 levels"}}},
      {"story components that are not objects",
       {Write(
           "Tiny/Story/zz_components.scene.json",
           R"({ "name": "Bad", "components": [ 5, "x", null, [], { "type": "Text", "fields": { "text": "好" } } ] })")},
       {{"Tiny/Story/zz_components.scene.json", "Bad", "components[0]: expected an object"},
        {"Tiny/Story/zz_components.scene.json", "Bad", "components[1]: expected an object"},
        {"Tiny/Story/zz_components.scene.json", "Bad", "components[2]: expected an object"},
        {"Tiny/Story/zz_components.scene.json", "Bad", "components[3]: expected an object"}}},
      {"an item that picks itself up",
       {Write("Tiny/MapElement/zz_pick_self.element.json",
              R"({ "tileID": "自拾", "tileIndex": 1011, "elementType": "Prop",
                   "propAttributes": { "pickEvents": [ { "eventType": "AddHP", "Value": 1 },
                                                       { "eventType": "PickProp" } ] } })")},
       {{"Tiny/MapElement/zz_pick_self.element.json", "propAttributes.pickEvents[1]", "picks itself up"}}},
      {"a listener that refills and clears its own cell",
       {Write("Tiny/Layer/zz_loop.layer.json",
              fmt::format(R"({{ "layerIndex": 22, "mapData": {}, "mapChangeEvents": [ {{ "name": "循环",
                  "listenPoss": [ {{ "x": 2, "y": 2 }} ],
                  "events": [ {{ "eventType": "Insert", "Pos": "2,2", "Str": "黄钥匙" }},
                              {{ "eventType": "Clean", "Pos": "2,2" }} ] }} ] }})",
                          Cells(121)))},
       {{"Tiny/Layer/zz_loop.layer.json", "mapChangeEvents[0].events[1]", "without end"}}},
      {"a start cell off the floor",
       {Replace(kGlobal, R"("cellPos": { "x": 5, "y": 1 })", R"("cellPos": { "x": 11, "y": 11 })")},
       {{kGlobal, "playerAttributes.cellPos", "(11, 11), which is off the floor"}}},
      {"negative pre-battle damage",
       {Write("Tiny/MapElement/zz_negative.element.json",
              R"({ "tileID": "负伤", "tileIndex": 1012, "elementType": "Monster",
                   "monsterAttributes": { "hp": 1, "abilities": [ "FixedDamage", "PercentageDamage" ],
                                          "abilitiesArgs": [ "-5", "-1" ] } })")},
       {{"Tiny/MapElement/zz_negative.element.json", "monsterAttributes.abilitiesArgs[0]", "FixedDamage"},
        {"Tiny/MapElement/zz_negative.element.json", "monsterAttributes.abilitiesArgs[1]", "PercentageDamage"}}},
      {"a sprite of 26800 × 26800 pixels",
       {Write("Tiny/zz_huge.png", HugePng()),
        Write("Tiny/MapElement/zz_huge.element.json",
              R"({ "tileID": "巨像", "tileIndex": 1013, "icon": "ModsConfig/Tiny/zz_huge" })")},
       {{"Tiny/MapElement/zz_huge.element.json", "icon", "26800 × 26800 pixels, larger than 4096 × 4096"}}},
      {"a sprite that is a named pipe",
       {Pipe("Tiny/zz_pipe.png"),
        Write("Tiny/MapElement/zz_pipe.element.json",
              R"({ "tileID": "管道", "tileIndex": 1014, "icon": "ModsConfig/Tiny/zz_pipe" })")},
       {{"Tiny/MapElement/zz_pipe.element.json", "icon", "zz_pipe.png is not a regular file"}}},
      {"a sound of 4 GB",
       {Grow("../Audio/SE/zz_long.wav", std::uintmax_t{4} << 30),
        Write("Tiny/MapElement/zz_long.element.json",
              ElementWithEvents(1015, R"({ "eventType": "PlaySE", "Str": "zz_long" })"))},
       {{"Tiny/MapElement/zz_long.element.json", "ArrivedEvents[0]", "more than the 64 MB"}}},
      {"a record followed by a NUL byte and junk",
       {Write("Tiny/MapElement/zz_nul.element.json",
              std::string(R"({ "tileID": "尾巴", "tileIndex": 1016 })") + std::string(1, '\0') + "junk")},
       {{"Tiny/MapElement/zz_nul.element.json", "", "content after the JSON value"}}},
      {"a story event of an unknown type",
       {Write("Tiny/Story/zz_event.scene.json", R"({ "name": "Bye", "children": [ { "name": "Events",
                  "components": [ { "type": "StoryEvent",
                                    "fields": { "storyGameEvent": [ "{\"eventType\":\"LoseGam\"}" ] } } ] } ] })")},
       {{"Tiny/Story/zz_event.scene.json", "Bye/Events#StoryEvent.storyGameEvent[0]", "\"LoseGam\""}}},
      {"a misspelt story field",
       {Write("Tiny/Story/zz_field.scene.json", R"({ "name": "Bye", "children": [ { "name": "Title",
                  "components": [ { "type": "Text", "fields": { "txet": "再见" } } ] } ] })")},
       {{"Tiny/Story/zz_field.scene.json", "Bye/Title#Text.txet", "no such field (did you mean `text`?)"}}},
      {"no dialogue that a button opens",
       {Replace("Common/Dialogs/Dialogs.dialogs.json", R"("dialogName": "精灵强化")", R"("dialogName": "精灵的话")")},
       {{kDialogs, "dialogStructs", "\"精灵强化\""},
        {"Common/MapElement/characters.element.json", "[1].ArrivedEvents[0]", "\"精灵强化\""}}},
  };
}

// The tables hold paths below ModsConfig/ because they are built before any copy exists. Here they
// are tied to the folder of one copy, so the matchers fit only problems found in that copy.
std::vector<Matcher<std::string>> Matchers(const SoundCopy& copy, const std::vector<Expected>& expected) {
  std::vector<Matcher<std::string>> matchers;
  for (const Expected& problem : expected) matchers.push_back(ProblemAt(copy, problem));
  return matchers;
}

TEST(ContentCheckFaultTest, EachFaultIsReportedAloneAtItsFileAndField) {
  platform::DiagnosticLog::SetEcho(false);
  for (const BrokenCase& broken : BrokenCases()) {
    SCOPED_TRACE(broken.name);
    // A new copy for each row, so that no fault of an earlier row is still there.
    SoundCopy copy;
    for (const Edit& edit : broken.edits) copy.Apply(edit);
    // Only Tiny is named, yet faults put into Common are expected as well: the check of a mod
    // takes in the shared records it uses.
    const std::vector<std::string> problems = stairwise::RunContentCheck({"Tiny"}, copy.Path());
    // Each problem must pair with exactly one expectation and none may be left over, so a fault
    // that sets off a further message fails the test. The order of the problems is not tested.
    EXPECT_THAT(problems, testing::UnorderedElementsAreArray(Matchers(copy, broken.problems))) << Lines(problems);
  }
}

TEST(ContentCheckFaultTest, AllFaultsOfOneCopyAreReportedTogether) {
  platform::DiagnosticLog::SetEcho(false);
  // One copy for the whole table, unlike the test above: this shows that no fault stops the check
  // early or hides another.
  SoundCopy copy;
  std::vector<Expected> expected;
  for (const BrokenCase& broken : BrokenCases()) {
    for (const Edit& edit : broken.edits) copy.Apply(edit);
    // The expectations are the plain sum of all the rows, which holds only while no row changes
    // what another one reports.
    expected.insert(expected.end(), broken.problems.begin(), broken.problems.end());
  }
  const std::vector<std::string> problems = stairwise::RunContentCheck({"Tiny"}, copy.Path());
  EXPECT_THAT(problems, testing::UnorderedElementsAreArray(Matchers(copy, expected))) << Lines(problems);
}

// ---- warnings --------------------------------------------------------------------------------

struct WarningCase {
  std::string name;
  std::vector<Edit> edits;
  // The complete list of warnings. An empty one, as for the battle started from an option, says
  // that the check must stay silent.
  std::vector<Expected> warnings;
};

std::vector<WarningCase> WarningCases() {
  // Most rows write this same file and reuse tileIndex 1100. That works because each row gets a
  // copy of its own; these rows could not be applied together as those of BrokenCases are.
  const std::string element = "Tiny/MapElement/zz_warned.element.json";
  // Several rows sit close to a border of their rule. A battle on the first page does not count
  // when the last page starts none, while one behind an option of the last page does. An
  // `itemRatio` that is left out and one given as 0 both warn. For the downPoint row, Cells(121,
  // 3, 1) puts a wall on cell 3, which is x 0, y 3.
  return {
      {"a misspelt member of an element",
       {Write(element, R"({ "tileID": "错字", "tileIndex": 1100, "arrivedEvents": [] })")},
       {{element, "arrivedEvents", "did you mean `ArrivedEvents`?"}}},
      {"a misspelt member of a record inside an element",
       {Write(element, R"({ "tileID": "错字", "tileIndex": 1100, "monsterAttributes": { "hpp": 3 } })")},
       {{element, "monsterAttributes.hpp", "did you mean `hp`?"}}},
      {"a member in the wrong letter case of the hero",
       {Replace(kGlobal, R"("yellowKey")", R"("yellowkey")")},
       {{kGlobal, "playerAttributes.yellowkey", "did you mean `yellowKey`?"}}},
      {"an argument of an event in the wrong letter case",
       {Write(element, ElementWithEvents(1100, R"({ "eventType": "AddHP", "value": 1 })"))},
       {{element, "ArrivedEvents[0]", "did you mean `Value`?"}}},
      {"a misspelt argument inside a wrapped event text",
       {Write(element, ElementWithEvents(1100, R"({ "args": "{\"eventType\":\"AddHP\",\"Vlaue\":1}" })"))},
       {{element, "ArrivedEvents[0]", "did you mean `Value`?"}}},
      {"a member beside the text of a wrapped event",
       {Write(element, ElementWithEvents(1100, R"({ "args": "{\"eventType\":\"AddHP\"}", "Delay": 1 })"))},
       {{element, "ArrivedEvents[0].Delay", "beside \"args\""}}},
      {"a misspelt argument of a condition",
       {Write(element, R"({ "tileID": "错字", "tileIndex": 1100,
                  "blockAttributes": { "openConditions": [ { "eventType": "CoinMoreThan", "Valeu": 3 } ] } })")},
       {{element, "blockAttributes.openConditions[0]", "did you mean `Value`?"}}},
      {"a misspelt member of a dialogue page",
       {Replace(
           kDialogs, R"({ "dialogStructs": [)",
           R"({ "dialogStructs": [ { "dialogName": "错字", "dialogItems": [ { "Pawn": "老人", "contnet": "嗯" } ] },)")},
       {{kDialogs, "dialogStructs[0].dialogItems[0].contnet", "did you mean `content`?"}}},
      {"a floor without down stairs whose downPoint is a wall",
       {Write("Tiny/Layer/zz_point.layer.json",
              fmt::format(R"({{ "layerIndex": 31, "mapData": {}, "downPoint": {{ "x": 0, "y": 3 }} }})",
                          Cells(121, 3, 1)))},
       {{"Tiny/Layer", "floor 31", "downPoint (0, 3) holds \"石墙\", a cell the hero cannot stand in"}}},
      {"a misspelt member of a floor and of its listener",
       {Write("Tiny/Layer/zz_warned.layer.json", fmt::format(R"({{ "layerIndex": 30, "mapData": {}, "itemratio": 1,
                               "mapChangeEvents": [ {{ "name": "听", "listenPos": [] }} ] }})",
                                                             Cells(121)))},
       {{"Tiny/Layer/zz_warned.layer.json", "itemratio", "did you mean `itemRatio`?"},
        {"Tiny/Layer/zz_warned.layer.json", "mapChangeEvents[0].listenPos", "did you mean `listenPoss`?"}}},
      {"a beforeBattle dialogue whose last page starts no battle",
       {Write(element, R"({ "tileID": "拦路", "tileIndex": 1100, "elementType": "Monster",
                  "ArrivedEvents": [ { "eventType": "Battle" } ],
                  "monsterAttributes": { "hp": 5, "beforeBattle": [
                    { "dialogItems": [ { "Pawn": "老人", "content": "站住", "gameEvent": [ { "eventType": "Battle", "Switch": true } ] },
                                       { "Pawn": "老人", "content": "……" } ] } ] } })")},
       {{element, "monsterAttributes.beforeBattle[0]", "starts no battle"}}},
      {"a beforeBattle dialogue that fights from an option of its last page",
       {Write(element, R"({ "tileID": "拦路", "tileIndex": 1100, "elementType": "Monster",
                  "ArrivedEvents": [ { "eventType": "Battle" } ],
                  "monsterAttributes": { "hp": 5, "beforeBattle": [
                    { "dialogItems": [ { "Pawn": "老人", "content": "战？", "hasOption": true, "playerOptions": [
                        { "name": "战", "selectEvents": [ { "eventType": "Battle", "Switch": true } ] },
                        { "name": "走", "selectEvents": [ { "eventType": "EndDialogue" } ] } ] } ] } ] } })")},
       {}},
      {"a floor without an itemRatio whose items give the ratio",
       {Write(element, R"({ "tileID": "比例药", "tileIndex": 1100, "elementType": "Prop", "canPass": true,
                  "propAttributes": { "pickEvents": [ { "eventType": "AddHP", "Value": "&[GetLayerRatio]*50&" } ] } })"),
        Write("Tiny/Layer/zz_ratio.layer.json",
              fmt::format(R"({{ "layerIndex": 31, "mapData": {} }})", Cells(121, 5, 1100)))},
       {{"Tiny/Layer/zz_ratio.layer.json", "itemRatio", "give nothing"}}},
      {"a floor without an itemRatio whose potion is scaled by its Switch",
       {Write(element, R"({ "tileID": "开关药", "tileIndex": 1100, "elementType": "Prop", "canPass": true,
                  "propAttributes": { "pickEvents": [ { "eventType": "AddHP", "Value": 100, "Switch": true } ] } })"),
        Write("Tiny/Layer/zz_ratio.layer.json",
              fmt::format(R"({{ "layerIndex": 31, "itemRatio": 0, "mapData": {} }})", Cells(121, 5, 1100)))},
       {{"Tiny/Layer/zz_ratio.layer.json", "itemRatio", "开关药"}}},
      {"an element taking the tileID of one shared element and the tileIndex of another",
       {Write(element, R"({ "tileID": "红门", "tileIndex": 82, "elementType": "Block" })"),
        Write("Tiny/Layer/zz_doors.layer.json",
              R"({ "layerIndex": 32, "mapRows": [ "...........", "...........", "...........", "...........",
                   "...........", "...........", "...........", "...........", "...........", "...........",
                   ".b.r......." ], "legend": { "b": "蓝门", "r": "红门" } })")},
       {{element, "tileIndex", "every \"蓝门\" (on floors 2, 32) shows as \"红门\""},
        {"Tiny/Layer/zz_doors.layer.json", "legend.r", "the same tileIndex 82"}}},
      {"a member that is near no known name",
       {Write(element, R"({ "tileID": "错字", "tileIndex": 1100, "author": "某人" })")},
       {{element, "author", "does not read, so it is passed over"}}},
  };
}

TEST(ContentCheckWarningTest, EachUnknownMemberIsAWarningWithTheNearestKnownName) {
  platform::DiagnosticLog::SetEcho(false);
  for (const WarningCase& warned : WarningCases()) {
    SCOPED_TRACE(warned.name);
    SoundCopy copy;
    for (const Edit& edit : warned.edits) copy.Apply(edit);
    const stairwise::ContentCheckReport report = stairwise::RunContentCheckReport({"Tiny"}, copy.Path());
    // A warning must not turn up among the problems as well, since these alone decide the exit
    // code of a run without --strict.
    EXPECT_THAT(report.problems, IsEmpty()) << Lines(report.problems);
    // Exact in both directions: a row fails on a missing warning and also on one it does not list.
    EXPECT_THAT(report.warnings, testing::UnorderedElementsAreArray(Matchers(copy, warned.warnings)))
        << Lines(report.warnings);
  }
}

TEST_F(ContentCheckTest, AMisspeltTypeNameIsAProblemWithTheNearestName) {
  // One name differs only in letter case and the other has a letter too many. Event and condition
  // types are tested side by side, as each must be compared with its own set of names.
  copy.Apply(Write("Tiny/MapElement/zz_type.element.json",
                   R"({ "tileID": "错类", "tileIndex": 1101, "ArrivedEvents": [ { "eventType": "AddHp" } ],
                        "blockAttributes": { "openConditions": [ { "eventType": "HaveProps" } ] } })"));
  // Unlike a misspelt argument, which is only a warning, an unknown type is a problem, and it
  // carries the suggestion in the same line.
  EXPECT_THAT(
      Check({"Tiny"}),
      testing::UnorderedElementsAre(
          ProblemAt(copy, {"Tiny/MapElement/zz_type.element.json", "ArrivedEvents[0]", "did you mean `AddHP`?"}),
          ProblemAt(copy, {"Tiny/MapElement/zz_type.element.json", "blockAttributes.openConditions[0]",
                           "did you mean `HaveProp`?"})));
}

// Files the shipped records must have, replaced: each problem says which file and why.
TEST_F(ContentCheckTest, RecordFilesThatAreDevicesAreProblemsOfTheirFile) {
  // Each row has a single edit. Reading /dev/zero never reaches an end, so a check that read the
  // file whole would not return; the test would hang instead of failing.
  const struct {
    const char* name;
    Edit edit;
    // Replacing a file that others refer to brings a second problem where it is missed: the
    // dialogue taken by name, or the story Die that the global record needs.
    std::vector<Expected> problems;
  } cases[] = {
      {"a dialogue file that is /dev/zero",
       Link(kDialogs, "/dev/zero"),
       {{kDialogs, "", "is not a regular file"},
        // The named dialogue it held is missing then.
        {"Tiny/MapElement/old_man.element.json", "npcAttributes.dialogs[0].dialogName", "\"老人的话\""}}},
      {"a story file that is /dev/zero",
       Link("Tiny/Story/Die.scene.json", "/dev/zero"),
       {{"Tiny/Story/Die.scene.json", "", "is not a regular file"}, {kGlobal, "dodgeCritEnable", "cannot be read"}}},
      {"an element file that is a named pipe",
       Pipe("Tiny/MapElement/zz_pipe.element.json"),
       {{"Tiny/MapElement/zz_pipe.element.json", "", "is not a regular file"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A separate copy for each row; the fixture's own `copy` stays unused here.
    SoundCopy edited;
    edited.Apply(c.edit);
    const std::vector<std::string> problems = stairwise::RunContentCheck({"Tiny"}, edited.Path());
    EXPECT_THAT(problems, testing::UnorderedElementsAreArray(Matchers(edited, c.problems))) << Lines(problems);
  }
}

TEST_F(ContentCheckTest, StartCellsOffTheFloorOrInAWallAreProblems) {
  // The cells are picked to catch shortcuts. A cell's number is x * 11 + y, so (0, 11) would give
  // 11, the number of the valid cell (1, 0): each coordinate has to be tested by itself. With x at
  // 2147483647 the product would overflow an int, so the test must come before the arithmetic.
  for (const char* cell : {"{ \"x\": -1, \"y\": 5 }", "{ \"x\": 2147483647, \"y\": 0 }",
                           "{ \"x\": 3, \"y\": -2147483648 }", "{ \"x\": 0, \"y\": 11 }"}) {
    SCOPED_TRACE(cell);
    SoundCopy edited;
    edited.Apply(Replace(kGlobal, R"({ "x": 5, "y": 1 })", cell));
    const std::vector<std::string> problems = stairwise::RunContentCheck({"Tiny"}, edited.Path());
    // Exactly one problem: a start cell off the floor must not also be looked up as a cell of that
    // floor.
    EXPECT_THAT(problems,
                testing::ElementsAre(ProblemAt(edited, {kGlobal, "playerAttributes.cellPos", "off the floor"})))
        << Lines(problems);
  }
  SoundCopy walled;
  // This cell is on the floor but holds a wall, so the message names the floor and the element and
  // does not say "off the floor".
  walled.Apply(Replace(kGlobal, R"({ "x": 5, "y": 1 })", R"({ "x": 0, "y": 0 })"));
  const std::vector<std::string> problems = stairwise::RunContentCheck({"Tiny"}, walled.Path());
  EXPECT_THAT(problems, testing::ElementsAre(ProblemAt(
                            walled, {kGlobal, "playerAttributes.cellPos", "(0, 0) of floor 1, which holds \"石墙\""})))
      << Lines(problems);
  // The opposite case: free cells at the edge pass. (10, 10) is the last cell, number 10 * 11 + 10
  // = 120.
  for (const char* cell : {"{ \"x\": 1, \"y\": 0 }", "{ \"x\": 10, \"y\": 10 }"}) {
    SoundCopy edited;
    edited.Apply(Replace(kGlobal, R"({ "x": 5, "y": 1 })", cell));
    EXPECT_THAT(stairwise::RunContentCheck({"Tiny"}, edited.Path()), IsEmpty()) << cell;
  }
}

// A start floor whose record does not read is missing for that reason: the problem that it is
// missing says so, so that the author looks at the record's own problem first.
TEST_F(ContentCheckTest, AStartFloorLeftOutForItsOwnProblemIsSaidToBeLeftOut) {
  SoundCopy edited;
  // The text "one" is not a number, so the record of the start floor does not read and the floor
  // is left out.
  edited.Apply(Replace("Tiny/Layer/floors.layer.json", R"("itemRatio": 1,)", R"("itemRatio": "one",)"));
  const std::vector<std::string> problems = stairwise::RunContentCheck({"Tiny"}, edited.Path());
  // Contains and not an exact list, because the record's own problem is reported beside this one.
  EXPECT_THAT(problems, testing::Contains(ProblemAt(edited, {kGlobal, "playerAttributes.layer",
                                                             "does not have (a floor record with a problem reported "
                                                             "here is left out)"})))
      << Lines(problems);
  SoundCopy sound;
  // Here no record was dropped; floor 77 was never there, so the message must come without the
  // remark about left-out records.
  sound.Apply(Replace(kGlobal, R"("layer": 1,)", R"("layer": 77,)"));
  EXPECT_THAT(stairwise::RunContentCheck({"Tiny"}, sound.Path()),
              testing::Contains(
                  ProblemAt(sound, {kGlobal, "playerAttributes.layer", "floor 77, which mod Tiny does not have"})));
  EXPECT_THAT(Lines(stairwise::RunContentCheck({"Tiny"}, sound.Path())), testing::Not(HasSubstr("left out")));
}

// Floor 40's up stairs stand on cell 5; what floor 41 holds decides where the hero lands.
TEST_F(ContentCheckTest, StairsThatWouldSetTheHeroDownInAWallAreProblems) {
  struct Case {
    std::string name;
    std::string floor41;  // its mapData
    // Whether the stairs of floor 40 are expected to be a problem; if not, the check must report
    // nothing at all.
    bool reported;
  };
  // Starts with a wall on cell 5, the same as in the first case, so that the two cases differ in
  // the down stairs alone.
  std::string withStairs = Cells(121, 5, 1);
  // The last '0' in the text is that of cell 120, and index 2 is the down stairs. One character
  // replaces another, so the number of cells stays 121.
  withStairs.replace(withStairs.rfind('0'), 1, "2");  // one down stairs on the last cell
  // With a single down stairs on floor 41 the hero arrives there and the wall on cell 5 does not
  // matter. Without one he keeps his cell, so it must be free.
  const Case cases[] = {{"a wall where the hero keeps his cell", Cells(121, 5, 1), true},
                        {"one down stairs to arrive on", withStairs, false},
                        {"a free cell to keep", Cells(121), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SoundCopy stairs;
    // Both floors come from one file holding an array. Index 3 is the up stairs, and cell 5 is x
    // 0, y 5, the (0, 5) in the expected message.
    stairs.Apply(
        Write("Tiny/Layer/zz_stairs.layer.json",
              fmt::format(R"([ {{ "layerIndex": 40, "mapData": {} }}, {{ "layerIndex": 41, "mapData": {} }} ])",
                          Cells(121, 5, 3), c.floor41)));
    const std::vector<std::string> problems = stairwise::RunContentCheck({"Tiny"}, stairs.Path());
    if (c.reported) {
      // The problem is listed at the floor the stairs start from, under the Layer folder and not
      // under a record file.
      EXPECT_THAT(problems,
                  testing::ElementsAre(ProblemAt(stairs, {"Tiny/Layer", "floor 40", "(0, 5) leads to floor 41"})))
          << Lines(problems);
    } else {
      EXPECT_THAT(problems, IsEmpty()) << Lines(problems);
    }
  }
}

// ---- the shared mod --------------------------------------------------------------------------

// Stairs on the floor of the largest and the smallest number lead past the numbers: to no floor.
TEST_F(ContentCheckTest, StairsOnTheFloorsAtTheNumberLimitsLeadToNoFloor) {
  SoundCopy stairs;
  // The largest floor has up stairs (index 3) and the smallest down stairs (index 2), so both lead
  // one past what an int holds. A number that wrapped round would go from one of these floors to
  // the other, which exists, so the next floor must not be worked out by plain int arithmetic.
  stairs.Apply(Write("Tiny/Layer/zz_limits.layer.json", fmt::format(R"([ {{ "layerIndex": 2147483647, "mapData": {} }},
                                      {{ "layerIndex": -2147483648, "mapData": {} }} ])",
                                                                    Cells(121, 5, 3), Cells(121, 5, 2))));
  const std::vector<std::string> problems = stairwise::RunContentCheck({"Tiny"}, stairs.Path());
  EXPECT_THAT(problems, IsEmpty()) << Lines(problems);
}

TEST_F(ContentCheckTest, SharedProblemsAreListedOnceAndThoseOfOneModNameIt) {
  // One shared element with three references: a picture that is nowhere, and a dialogue and a
  // floor that Tiny has and Second lacks.
  copy.Apply(Write("Common/MapElement/zz_shared.element.json",
                   R"({ "tileID": "共享", "tileIndex": 960, "icon": "Sprites/Missing/shared",
                        "ArrivedEvents": [ { "eventType": "StartDialogue", "Str": "老人的话" },
                                           { "eventType": "SetLayer", "Value": 1 } ] })"));
  const std::vector<std::string> problems = Check({"Tiny", "Second"});
  const std::string file = copy.File("Common/MapElement/zz_shared.element.json");
  // The picture is missing for both mods but is listed once and without a mod name. The other two
  // fail for Second only, so their lines have to name it.
  EXPECT_THAT(problems,
              testing::UnorderedElementsAre(
                  AllOf(StartsWith(file + ": icon: "), HasSubstr("Sprites/Missing/shared")),
                  AllOf(StartsWith(file + ": ArrivedEvents[0]: "), HasSubstr("\"老人的话\""), HasSubstr("mod Second")),
                  AllOf(StartsWith(file + ": ArrivedEvents[1]: "), HasSubstr("floor 1"), HasSubstr("mod Second"))))
      << Lines(problems);

  // On its own the shared mod has no floors: the floor is left to the mods that use it.
  const std::vector<std::string> alone = Check({"Common"});
  EXPECT_THAT(alone,
              testing::UnorderedElementsAre(AllOf(StartsWith(file + ": icon: "), HasSubstr("Sprites/Missing/shared")),
                                            AllOf(StartsWith(file + ": ArrivedEvents[0]: "), HasSubstr("\"老人的话\""),
                                                  HasSubstr("shared mod Common"))))
      << Lines(alone);
}

TEST_F(ContentCheckTest, AModThatIsNowhereAndAMissingModsFolderAreProblems) {
  // The folder exists but has no such mod: one problem, and nothing further about the records the
  // mod would have had.
  EXPECT_THAT(Check({"Nowhere"}),
              testing::ElementsAre(AllOf(HasSubstr("ModsConfig/Nowhere"), HasSubstr("no asset root"))));
  // A path below the copy that was never created, so it is certain to be missing.
  const std::string missing = (std::filesystem::path(copy.Path()) / "no-such-folder").string();
  EXPECT_THAT(stairwise::RunContentCheck({"Tiny"}, missing),
              testing::Contains(AllOf(StartsWith(missing + ": "), HasSubstr("does not exist"))));
}

TEST_F(ContentCheckTest, AModsFolderPointedAtTheWrongLevelSaysWhereItLookedAndWhatToPass) {
  // One level too deep, and `modFolder` below is two levels too deep. In both cases the message
  // must suggest the same right folder, the root of the copy.
  const std::string modsConfig = copy.Path() + "/ModsConfig";
  const std::string modFolder = modsConfig + "/Tiny";
  // MOD stands literally in the message in place of a mod name; the test expects the pattern that
  // was looked for and not the path of a certain mod.
  const std::string looked = "/ModsConfig/MOD/MOD.global.json";
  EXPECT_THAT(stairwise::RunContentCheck({"Tiny"}, modsConfig),
              testing::Contains(AllOf(StartsWith(modsConfig + ": "), HasSubstr(modsConfig + looked),
                                      HasSubstr("is a ModsConfig folder"), HasSubstr("--mods " + copy.Path()))));
  EXPECT_THAT(stairwise::RunContentCheck({"Tiny"}, modFolder),
              testing::Contains(AllOf(StartsWith(modFolder + ": "), HasSubstr("is a mod folder itself"),
                                      HasSubstr("--mods " + copy.Path()))));
  // The right level this time, with a ModsConfig folder that is empty. No better folder can be
  // suggested, so the message shows the layout with DIR as well.
  test_support::TempFolder empty("content-check-no-mods");
  std::filesystem::create_directories(empty.Path() / "ModsConfig");
  EXPECT_THAT(stairwise::RunContentCheck({"Tiny"}, empty.Path().string()),
              testing::Contains(AllOf(HasSubstr("holds no mod"), HasSubstr("DIR/ModsConfig/MOD/MOD.global.json"))));
}

// ---- the command -----------------------------------------------------------------------------

struct CommandRun {
  // Is -1 when the command could not be started at all, a value that the tests never expect.
  int exitCode;
  std::string out;
  std::string err;
};

// Runs the built program through the shell and returns what it wrote. popen() hands over standard
// output only, so standard error goes to a file in a temporary folder.
CommandRun RunExecutable(const std::string& arguments) {
  test_support::TempFolder errors("content-check-stderr");
  const std::filesystem::path errFile = errors.Path() / "stderr.txt";
  const std::string command = fmt::format("{} {} 2>{}", STAIRWISE_EXECUTABLE, arguments, errFile.string());
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return {-1, {}, {}};
  std::string out;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
  // pclose() waits for the program to end, so its error file is complete when it is read in the
  // next line. The result is a wait status and not the exit code itself, which WEXITSTATUS takes
  // out of it.
  const int status = ::pclose(pipe);
  return {WEXITSTATUS(status), out, ReadText(errFile)};
}

// The check runs on a runtime of its own: a game alive meanwhile keeps its assets, its loaded
// mod, its registry and its log, and plays on.
TEST_F(ContentCheckTest, AGameAliveMeanwhileIsLeftAsItWas) {
  test_support::TempFolder data("content-check-beside-a-game");
  // The game runs on the fixtures themselves and the check on `copy`, so a check that replaced the
  // game's asset roots would show below.
  stairwise::GameScene game(std::string(kFixtures), data.Path().string());
  ASSERT_TRUE(game.Load());
  game.Runtime().Log().SetEcho(false);
  stairwise::HeadlessDriver driver(game);
  std::ostringstream output;
  std::ostringstream errors;
  std::istringstream start("start Tiny\nsettle\n");
  // An ASSERT, because without a running game the comparisons below would prove nothing.
  ASSERT_EQ(driver.Run(start, output, errors), 0) << errors.str();
  // The state to compare is taken after the game has started and settled and before the check
  // runs; nothing else touches the game in between.
  const std::vector<std::string> roots = game.Runtime().Assets().Roots();
  const std::size_t managers = game.ManagerCount();
  const std::size_t logLines = game.Runtime().Log().Lines().size();

  // Breaks the mod of the same name as the one being played. Were the loaded mod or the log
  // shared, the failed records would leave their mark on the game.
  copy.Apply(Write("Tiny/MapElement/zz_unreadable.element.json", R"({ "tileID": "残缺", "tileIndex": 990,)"));
  // Makes sure that the check did run into the fault; an empty result would make the comparisons
  // below pass too easily.
  EXPECT_THAT(Check({"Tiny"}), testing::Not(IsEmpty()));

  EXPECT_EQ(game.Runtime().Assets().Roots(), roots);
  EXPECT_EQ(QFrame::MainGameManager::GetIn<GameConfigDataManager>(game.Runtime()).currentModName, "Tiny");
  EXPECT_EQ(game.ManagerCount(), managers);
  EXPECT_EQ(game.Runtime().Log().Lines().size(), logLines);
  // Equal counts are not enough, so the same driver goes on with a move in the game.
  std::istringstream play("tap 7 3\nsettle\n");
  EXPECT_EQ(driver.Run(play, output, errors), 0) << errors.str();
}

TEST_F(ContentCheckTest, TheCommandPrintsEachProblemAndExitsByWhetherAnyWasFound) {
  const CommandRun sound = RunExecutable(fmt::format("check --mods {} Tiny Second", copy.Path()));
  EXPECT_EQ(sound.exitCode, 0) << sound.out << sound.err;
  // Standard output is kept for findings, so a run that finds nothing leaves it empty. The summary
  // goes to standard error.
  EXPECT_EQ(sound.out, "");
  EXPECT_THAT(sound.err, AllOf(HasSubstr("no problems"), HasSubstr("Tiny, Second")));

  // The two edits give one problem each: a story that does not exist and a record that does not
  // read.
  copy.Apply(Write("Tiny/MapElement/zz_story.element.json",
                   ElementWithEvents(999, R"({ "eventType": "ShowStory", "Str": "Ending" })")));
  copy.Apply(Write("Tiny/MapElement/zz_unreadable.element.json", "{"));
  const CommandRun broken = RunExecutable(fmt::format("check --mods {} Tiny", copy.Path()));
  EXPECT_EQ(broken.exitCode, 1) << broken.err;
  // The command must print exactly what the library call returns, in the same order and with a
  // newline after each line.
  EXPECT_EQ(broken.out, Lines(Check({"Tiny"})));
  EXPECT_THAT(broken.err, HasSubstr("2 problems"));

  // The folder after --mods is missing. Wrong usage has its own exit code, 2, apart from the 1 for
  // problems found.
  EXPECT_EQ(RunExecutable("check --mods").exitCode, 2);
}

// What the report printer writes to its two streams, and the exit code it chose.
CommandRun PrintReport(const stairwise::ContentCheckReport& report) {
  // The printer takes C streams, so temporary files stand in for standard output and standard
  // error and can be read back afterwards.
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  const int exitCode = stairwise::PrintCheckReport(report, out, err);
  // Goes back to the start of the file, which a stream needs between writing and reading, and
  // closes it at the end, so it can be used only once for each file. The character is kept as an
  // int so that EOF stays apart from the byte 0xFF.
  const auto read = [](std::FILE* file) {
    std::string text;
    std::rewind(file);
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) text += static_cast<char>(c);
    std::fclose(file);
    return text;
  };
  return {exitCode, read(out), read(err)};
}

TEST_F(ContentCheckTest, NoModToCheckIsSaidAndFailsWhateverTheProblems) {
  test_support::TempFolder empty("content-check-empty");
  // No names are given and the root holds no mods, so the search comes back empty.
  const stairwise::ContentCheckReport nothing = stairwise::CheckContent({}, {empty.Path().string()});
  EXPECT_THAT(nothing.checkedMods, testing::IsEmpty());
  const CommandRun found = PrintReport(nothing);
  EXPECT_EQ(found.exitCode, 1);
  // Only the start is compared, since a count of problems may follow the sentence.
  EXPECT_THAT(found.err, StartsWith("stairwise check: no mod to check"));

  // A report with no mods and no problems must still fail; otherwise a wrong folder could pass for
  // a successful check.
  const CommandRun quiet = PrintReport({});
  EXPECT_EQ(quiet.exitCode, 1);
  EXPECT_EQ(quiet.out, "");
  EXPECT_EQ(quiet.err, "stairwise check: no mod to check\n");

  // The members are filled by position: first the checked mods, then the problems. A problem is
  // still printed when no mod was checked, and the count is added to the summary.
  const CommandRun noisy = PrintReport({{}, {"x: y: z"}, {}});
  EXPECT_EQ(noisy.exitCode, 1);
  EXPECT_EQ(noisy.out, "x: y: z\n");
  EXPECT_EQ(noisy.err, "stairwise check: no mod to check (1 problem)\n");

  // One checked mod and nothing found is the case that exits with 0, which shows that the failures
  // above come from the empty list of mods.
  const CommandRun clean = PrintReport({{"Tiny"}, {}, {}});
  EXPECT_EQ(clean.exitCode, 0);
  EXPECT_EQ(clean.err, "stairwise check: no problems (Tiny)\n");
}

TEST_F(ContentCheckTest, WarningsFailTheCommandOnlyUnderStrict) {
  copy.Apply(Write("Tiny/MapElement/zz_warned.element.json",
                   R"({ "tileID": "错字", "tileIndex": 1100, "arrivedEvents": [] })"));
  // Warnings go to standard output like problems, marked by this word in front; the rest has the
  // same shape of file, field and text.
  const std::string warning =
      fmt::format("warning: {}: arrivedEvents: ", copy.File("Tiny/MapElement/zz_warned.element.json"));
  const CommandRun lenient = RunExecutable(fmt::format("check --mods {} Tiny", copy.Path()));
  EXPECT_EQ(lenient.exitCode, 0) << lenient.err;
  EXPECT_THAT(lenient.out, StartsWith(warning));
  // The summary counts both kinds, so a run that passes still shows that there was a warning.
  EXPECT_THAT(lenient.err, HasSubstr("0 problems, 1 warning"));

  const CommandRun strict = RunExecutable(fmt::format("check --strict --mods {} Tiny", copy.Path()));
  EXPECT_EQ(strict.exitCode, 1) << strict.err;
  // --strict changes the verdict but not the findings: the output is the same, and only the exit
  // code and the summary differ.
  EXPECT_EQ(strict.out, lenient.out);
  EXPECT_THAT(strict.err, HasSubstr("failures under --strict"));

  // The fixture's copy now holds the warned element, so a new one is needed to show that --strict
  // passes when there is nothing to warn about.
  SoundCopy clean;
  EXPECT_EQ(RunExecutable(fmt::format("check --strict --mods {} Tiny Second", clean.Path())).exitCode, 0);
}

}  // namespace
