// The pictures and sounds the build made from the recipes: present, of the recipe's size and length, and found by the
// game.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "app/content_check.h"
#include "app/game_scene.h"
#include "platform/asset_loader.h"
#include "platform/diagnostic_log.h"
#include "support/asset_recipes.h"
#include "support/temp_folder.h"

namespace {

using test_support::RecipePicture;

// Checks the pictures and sounds that the build has already made, without running a generator
// itself. The first tests go from the recipes under the shipped assets to the files under the
// generated root, measuring them with SDL and sox. Later ones start from the names used by the
// game, its scenes and mods, and look for the files, or compare the modding guide with the
// recipes. The last test writes a small mod of its own and runs the content check on it.
const std::filesystem::path kShippedAssets = STAIRWISE_ASSET_ROOT_FOR_TESTS;
const std::filesystem::path kGenerated = STAIRWISE_GENERATED_ASSET_ROOT;

std::filesystem::path SoundFile(const std::string& asset) { return kGenerated / (asset + ".ogg"); }

TEST(GeneratedPicturesTest, EveryRecipePictureExistsWithTheRecipeSize) {
  const std::vector<RecipePicture> pictures = test_support::RecipePictures(kShippedAssets / "art");
  // The loop below would pass without checking anything if the recipes were not found, so a floor
  // on their number comes first.
  ASSERT_GE(pictures.size(), 200u);
  for (const RecipePicture& picture : pictures) {
    const auto size = test_support::PngSize(kGenerated / (picture.asset + ".png"));
    // The size is dereferenced next, so a missing file has to end the test here.
    ASSERT_TRUE(size.has_value()) << picture.asset << ".png is missing or not a PNG";
    EXPECT_EQ((*size)[0], picture.width) << picture.asset;
    EXPECT_EQ((*size)[1], picture.height) << picture.asset;
  }
}

TEST(GeneratedPicturesTest, TheRecipesMakeWhatTheGameAndItsModsNeed) {
  const std::vector<RecipePicture> pictures = test_support::RecipePictures(kShippedAssets / "art");
  // With the default empty suffix, ends_with is true for every name, so only the prefix counts.
  auto count = [&pictures](const std::string& prefix, const std::string& suffix = "") {
    return std::count_if(pictures.begin(), pictures.end(), [&](const RecipePicture& p) {
      return p.asset.starts_with(prefix) && p.asset.ends_with(suffix);
    });
  };
  // Each monster kind is a picture and its two idle frames.
  EXPECT_GE(count("Sprites/Monsters/", "_1"), 30);
  // 30 kinds would have to give exactly 90 pictures. A kind lacking a frame breaks the equality,
  // and so would a picture whose own name ends in _1.
  EXPECT_EQ(count("Sprites/Monsters/"), 3 * count("Sprites/Monsters/", "_1"));
  // The trailing underscore keeps the plain Sprites/Hero/hero picture out of the count.
  EXPECT_EQ(count("Sprites/Hero/hero_"), 16);
  EXPECT_GE(count("Sprites/Terrain/wall"), 3);
  EXPECT_GE(count("Sprites/Terrain/floor_"), 3);
  for (const std::string door : {"yellow", "blue", "red", "iron"}) {
    EXPECT_EQ(count("Sprites/Doors/door_" + door), 4) << door << ": the door and three opening frames";
  }
}

// The alpha of a picture's four corners, and how many of its pixels are at least half opaque.
struct Coverage {
  // In the order top left, top right, bottom left, bottom right.
  std::array<int, 4> corners{};
  long visible = 0;
  long total = 0;
};

// Loads the picture, converts it to one known pixel layout and reads the alpha bytes directly. It
// returns nothing when the file cannot be loaded or converted, so callers must test the result
// before using it.
std::optional<Coverage> MeasureCoverage(const std::filesystem::path& file) {
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  if (loaded == nullptr) return std::nullopt;
  // RGBA32 puts the bytes in the order R, G, B, A on any machine, which is why alpha is read at
  // offset 3. The conversion makes a new surface, so the loaded one can be freed before the result
  // is tested, and neither path leaks it.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (rgba == nullptr) return std::nullopt;
  // Rows lie pitch bytes apart, which can be more than the width times 4. The lambda reads the
  // converted surface, so that surface must not be freed before the last call.
  auto alpha = [rgba](int x, int y) { return static_cast<const Uint8*>(rgba->pixels)[y * rgba->pitch + x * 4 + 3]; };
  Coverage coverage;
  const int w = rgba->w;
  const int h = rgba->h;
  coverage.corners = {alpha(0, 0), alpha(w - 1, 0), alpha(0, h - 1), alpha(w - 1, h - 1)};
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) coverage.visible += alpha(x, y) >= 128 ? 1 : 0;
  }
  // The cast comes before the multiplication so that the product is worked out as a long.
  coverage.total = static_cast<long>(w) * h;
  SDL_FreeSurface(rgba);
  return coverage;
}

TEST(GeneratedPicturesTest, TilesFillTheirCellAndThingsOnACellStandOnATransparentGround) {
  // The first rule whose prefix fits decides how a picture is judged. The percentage is read only
  // for rules that do not fill the cell.
  struct Rule {
    std::string prefix;
    bool fillsCell;
    int minimumPercentShown;  // effect frames fade out to almost nothing
  };
  const std::vector<Rule> rules = {{"Sprites/Terrain/", true, 100}, {"Sprites/Doors/", true, 100},
                                   {"Sprites/Monsters/", false, 3}, {"Sprites/Items/", false, 3},
                                   {"Sprites/Npcs/", false, 3},     {"Sprites/Hero/", false, 3},
                                   {"Sprites/Icons/", false, 3},    {"Sprites/Effects/", false, 0}};
  for (const RecipePicture& picture : test_support::RecipePictures(kShippedAssets / "art")) {
    const auto rule =
        std::find_if(rules.begin(), rules.end(), [&](const Rule& r) { return picture.asset.starts_with(r.prefix); });
    // Pictures outside the listed folders have no rule and are passed over.
    if (rule == rules.end()) continue;
    const std::optional<Coverage> coverage = MeasureCoverage(kGenerated / (picture.asset + ".png"));
    ASSERT_TRUE(coverage.has_value()) << picture.asset;
    if (rule->fillsCell) {
      EXPECT_THAT(coverage->corners, testing::Each(255)) << picture.asset << " leaves its corners see-through";
      // Only the corners must be fully opaque; the other pixels count as shown from an alpha of
      // 128 up.
      EXPECT_EQ(coverage->visible, coverage->total) << picture.asset;
    } else {
      EXPECT_THAT(coverage->corners, testing::Each(0)) << picture.asset << " hides the floor under it";
      // Multiplying both sides avoids a rounded division. A 64 by 64 picture has 4096 pixels, so 3
      // percent asks for 12288 / 100, that is at least 123 shown pixels. At 0 percent the check
      // passes even for an empty frame.
      EXPECT_GE(coverage->visible * 100, coverage->total * rule->minimumPercentShown)
          << picture.asset << " is nearly empty";
    }
  }
}

TEST(GeneratedSoundsTest, EveryEffectIsUnderOneSecondAndEveryLoopAtLeastTwentyAndSeamless) {
  const std::vector<std::string> sounds = test_support::RecipeSounds(kShippedAssets / "audio");
  ASSERT_FALSE(sounds.empty());
  for (const std::string& asset : sounds) {
    const std::filesystem::path file = SoundFile(asset);
    ASSERT_TRUE(std::filesystem::is_regular_file(file)) << file;
    const std::optional<double> seconds = test_support::SoxStat(file, "", "Length (seconds):");
    ASSERT_TRUE(seconds.has_value()) << file << " is not a sound sox can read";
    if (asset.starts_with("Audio/SE/")) {
      EXPECT_GT(*seconds, 0.0) << asset;
      EXPECT_LT(*seconds, 1.0) << asset;
    } else {
      // A sound that is not an effect has to be music, so a recipe in a new folder fails here
      // until it is given a rule of its own.
      ASSERT_TRUE(asset.starts_with("Audio/BGM/")) << asset;
      EXPECT_GE(*seconds, 20.0) << asset;
      // Both readings cover a single sample, since "1s" counts samples in sox. The reversed one is
      // the last sample of the file.
      const std::optional<double> first = test_support::SoxStat(file, "trim 0 1s", "Mean    amplitude:");
      const std::optional<double> last = test_support::SoxStat(file, "reverse trim 0 1s", "Mean    amplitude:");
      ASSERT_TRUE(first && last) << asset;
      // The loop's end runs into its start: what rings past the end is laid over the start, so
      // the two sides of the seam meet within a step no louder than about -34 dBFS.
      EXPECT_NEAR(*first, *last, 0.02) << asset;
    }
  }
}

TEST(GeneratedSoundsTest, MusicAndEffectsHaveTheirLoudnessAndPeakWellBelowFullScale) {
  for (const std::string& asset : test_support::RecipeSounds(kShippedAssets / "audio")) {
    const std::optional<test_support::SoundLevels> levels = test_support::SoxLevels(SoundFile(asset));
    ASSERT_TRUE(levels.has_value()) << asset;
    EXPECT_LE(levels->peakDb, -6.0) << asset;
    // A sound whose peaks would pass the ceiling at the target loudness stays below the target.
    const double target = asset.starts_with("Audio/BGM/") ? -18.0 : -14.0;
    // The upper bound holds for every sound, while the lower one below applies only where the
    // peaks leave room to reach the target.
    EXPECT_LE(levels->rmsDb, target + 0.5) << asset;
    // A sound whose peaks stand further above its loudness than the room between the target and
    // the ceiling is held down by its peaks (a swish of noise); every other one is at the target.
    // The peak itself is no measure of that: encoding noise moves it by most of a dB.
    const double crest = levels->peakDb - levels->rmsDb;
    // For effects the room is -6 + 14 = 8 dB and for music 12 dB, less 0.5 dB of slack. An effect
    // whose peak stands 3 dB above its RMS level must reach at least -15 dB; one at 9 dB is past
    // the 7.5 dB limit and skips the check.
    if (crest < (-6.0 - target) - 0.5) {
      EXPECT_GE(levels->rmsDb, target - 1.0) << asset << " is quieter than the others";
    }
  }
}

TEST(GeneratedSoundsTest, AMusicLoopsLastSampleRunsOnIntoItsFirstWithoutAJump) {
  for (const std::string& asset : test_support::RecipeSounds(kShippedAssets / "audio")) {
    if (!asset.starts_with("Audio/BGM/")) continue;
    const std::vector<float> samples = test_support::SoxSamples(SoundFile(asset));
    // This also guarantees that steps is not empty, which the index into it below needs.
    ASSERT_GT(samples.size(), 1000u) << asset;
    // The steps between neighbouring samples inside the loop: the seam is no bigger than the
    // larger ones among them (a click is a step far out of the music's range).
    std::vector<float> steps;
    for (std::size_t i = 1; i < samples.size(); ++i) steps.push_back(std::abs(samples[i] - samples[i - 1]));
    // Puts at the nine-tenths position the value a full sort would put there, with nothing larger
    // before it. For 1000 steps that is index 900, so about nine steps in ten are no bigger than
    // the one chosen. The order of steps is lost, which does no harm because only this value is
    // read.
    std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 9 / 10), steps.end());
    const float usual = steps[steps.size() * 9 / 10];
    EXPECT_LE(std::abs(samples.front() - samples.back()), usual) << asset;
  }
}

// The sound effects the game plays by their full path.
const std::vector<std::string> kGameSounds = {
    "Audio/SE/开门",  "Audio/SE/Decision2", "Audio/SE/slide",    "Audio/SE/handN",
    "Audio/SE/handC", "Audio/SE/bravefang", "Audio/SE/dialogue", "Audio/SE/queren",
    "Audio/SE/error", "Audio/SE/Save",      "Audio/SE/Load",
};

TEST(GeneratedSoundsTest, EverySoundTheGamePlaysIsFoundThroughTheGamesAssetRoots) {
  const platform::AssetLoader assets(stairwise::GameScene::AssetRoots(std::nullopt));
  for (const std::string& sound : kGameSounds) EXPECT_TRUE(assets.Exists(sound, platform::AssetKind::Sound)) << sound;
}

// Every string of a JSON value, visited depth first.
void VisitStrings(const rapidjson::Value& value, const std::function<void(const std::string&)>& visit) {
  // Only values are visited. An object's member names are not, so a path used as a name would go
  // unseen.
  if (value.IsString()) visit(value.GetString());
  if (value.IsArray()) {
    // An empty array or object simply adds nothing, and numbers, booleans and null fall through
    // all three tests.
    for (const auto& item : value.GetArray()) VisitStrings(item, visit);
  }
  if (value.IsObject()) {
    for (const auto& member : value.GetObject()) VisitStrings(member.value, visit);
  }
}

TEST(GeneratedAssetsTest, EveryPictureAndSoundNamedByTheScenesAndModsIsFound) {
  const platform::AssetLoader assets(stairwise::GameScene::AssetRoots(std::nullopt));
  // Missing paths are gathered instead of failing at once, so one run lists them all, each with
  // the file that names it.
  std::vector<std::string> missing;
  std::size_t named = 0;
  for (const std::string folder : {"Scenes", "ModsConfig"}) {
    // A folder that is absent is skipped and does not count as a failure.
    if (!std::filesystem::is_directory(kShippedAssets / folder)) continue;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kShippedAssets / folder)) {
      // extension() returns only the last part, so "one.layer.json" is read too.
      if (entry.path().extension() != ".json") continue;
      rapidjson::Document document;
      document.Parse(test_support::ReadFile(entry.path()).c_str());
      ASSERT_FALSE(document.HasParseError()) << entry.path();
      VisitStrings(document, [&](const std::string& text) {
        // The prefix alone decides whether a string is an asset path and of which kind; any other
        // string is ignored.
        const bool sprite = text.starts_with("Sprites/");
        if (!sprite && !text.starts_with("Audio/")) return;
        ++named;
        const platform::AssetKind kind = sprite ? platform::AssetKind::Sprite : platform::AssetKind::Sound;
        if (!assets.Exists(text, kind)) missing.push_back(fmt::format("{}: {}", entry.path().string(), text));
      });
    }
  }
  EXPECT_THAT(missing, testing::IsEmpty()) << named << " paths named";
}

TEST(GeneratedAssetsTest, TheModdingGuideListsEveryPictureAndSoundTheRecipesMake) {
  const std::string guide = test_support::ReadFile(kShippedAssets.parent_path() / "docs" / "modding.md");
  std::vector<std::string> unlisted;
  for (const RecipePicture& picture : test_support::RecipePictures(kShippedAssets / "art")) {
    // Both backquotes matter: without the closing one, an entry for a _0 frame would also pass for
    // the plain picture whose name it begins with.
    if (guide.find("`" + picture.asset + "`") == std::string::npos) unlisted.push_back(picture.asset);
  }
  for (const std::string& sound : test_support::RecipeSounds(kShippedAssets / "audio")) {
    if (guide.find("`" + sound + "`") == std::string::npos) unlisted.push_back(sound);
  }
  EXPECT_THAT(unlisted, testing::IsEmpty()) << "regenerate the list with node tools/art/list_assets.js";
}

// A mod whose element, floor and hero use only pictures and sounds that the build makes.
void WriteGeneratedAssetMod(const std::filesystem::path& root, const std::string& icon) {
  // Writes the whole mod each time and replaces files already there, so a second call with the
  // same root changes nothing but the element's icon.
  const std::filesystem::path mod = root / "ModsConfig" / "Gen";
  std::filesystem::create_directories(mod / "MapElement");
  std::filesystem::create_directories(mod / "Layer");
  std::filesystem::create_directories(mod / "Dialogs");
  std::ofstream(mod / "Dialogs" / "Dialogs.dialogs.json") << R"({ "dialogStructs": [] })";
  std::ofstream(mod / "Gen.global.json")
      << R"({ "playerAttributes": { "hp": 100, "layer": 1, "cellPos": { "x": 1, "y": 1 } },
  "playerInfo": { "icon": "Sprites/Hero/hero",
    "moveSprites": [ "Sprites/Hero/hero_down_0", "Sprites/Hero/hero_down_1", "Sprites/Hero/hero_down_2", "Sprites/Hero/hero_down_3" ] } })";
  // This text passes through fmt, so its JSON braces are doubled and the single {} takes the icon.
  // The global file above is written as it stands and keeps single braces.
  std::ofstream(mod / "MapElement" / "dragon.element.json") << fmt::format(
      R"({{ "tileID": "龙", "tileIndex": 301, "icon": "{}", "elementType": "Monster",
  "animSprites": [ "Sprites/Monsters/dragon_red_0", "Sprites/Monsters/dragon_red_1" ],
  "monsterAttributes": {{ "hp": 10, "atk": 10, "def": 1 }} }})",
      icon);
  std::string cells;
  // 121 cells make 11 rows of 11, and index 60 = 5 * 11 + 5 is the middle one. It holds 301, the
  // tileIndex of the element written above, so the layer really uses that element.
  for (int i = 0; i < 121; ++i) cells += (i == 0 ? "" : ",") + std::string(i == 60 ? "301" : "0");
  std::ofstream(mod / "Layer" / "one.layer.json")
      << fmt::format(R"({{ "layerIndex": 1, "bgm": "Audio/BGM/boss", "mapData": [ {} ] }})", cells);
}

TEST(GeneratedAssetsTest, TheContentCheckAcceptsGeneratedPicturesAndSoundsAndStillReportsMissingOnes) {
  platform::DiagnosticLog::SetEcho(false);
  test_support::TempFolder mods("generated-mod");
  WriteGeneratedAssetMod(mods.Path(), "Sprites/Monsters/dragon_red");
  const std::vector<std::string> sound = stairwise::RunContentCheck({"Gen"}, mods.Path().string());
  // Only lines that mention a given path count, so other remarks about so small a mod do not fail
  // the test.
  auto mentions = [](const std::vector<std::string>& lines, const std::string& word) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(word) != std::string::npos; });
  };
  EXPECT_FALSE(mentions(sound, "Sprites/")) << fmt::format("{}", fmt::join(sound, "\n"));
  EXPECT_FALSE(mentions(sound, "Audio/")) << fmt::format("{}", fmt::join(sound, "\n"));

  // The same mod now names a picture that does not exist. Without this half, a check that reported
  // nothing at all would pass.
  WriteGeneratedAssetMod(mods.Path(), "Sprites/Monsters/dragon_plaid");
  const std::vector<std::string> broken = stairwise::RunContentCheck({"Gen"}, mods.Path().string());
  EXPECT_TRUE(mentions(broken, "Sprites/Monsters/dragon_plaid")) << fmt::format("{}", fmt::join(broken, "\n"));
}

}  // namespace
