// A mods folder's own picture recipes: rendered into the folder, they are pictures its records may name.
#include <filesystem>
#include <fstream>
#include <string>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/content_check.h"
#include "app/new_mod.h"
#include "platform/diagnostic_log.h"
#include "support/asset_recipes.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using test_support::Quoted;

// Sets up a starting mod in a temporary folder, points one of its pictures at a sprite that does
// not exist there yet, and runs the content check on both sides of rendering it. The sprite comes
// from a recipe and an SVG in the mod's own art folder, which node draws into the mod's Sprites
// folder.
const fs::path kTools = STAIRWISE_TOOLS_FOR_TESTS;
const fs::path kArt = fs::path(STAIRWISE_ASSET_ROOT_FOR_TESTS) / "art";

TEST(ModArtTest, AnAuthorsSvgMonsterIsRenderedIntoTheModsFolderAndFoundByTheCheck) {
  platform::DiagnosticLog::SetEcho(false);
  test_support::TempFolder mods("mod-art");
  fs::create_directories(mods.Path() / "art" / "svg");
  fs::copy_file(kArt / "svg" / "slime.svg", mods.Path() / "art" / "svg" / "blob.svg");
  // The temporary stream closes at the end of the statement, so the recipe is complete on disk
  // before node reads it. Its "svg" path is relative to the art folder given as --recipes.
  std::ofstream(mods.Path() / "art" / "mine.json") << R"({ "about": "my monsters", "sprites": {
    "Sprites/Monsters/my_blob": { "about": "my blob", "size": 64, "svg": "svg/blob.svg",
      "vars": { "BODY": "#3070e8", "DARK": "#103a9a", "LIGHT": "#a8d0ff" } } } })";
  for (stairwise::ModFile file : stairwise::StartingModFiles("Blobs")) {
    const std::string from = "Sprites/Monsters/skeleton_captain";
    // Files that do not name the picture are written unchanged; in the others the first mention is
    // replaced.
    if (const std::size_t at = file.text.find(from); at != std::string::npos) {
      file.text.replace(at, from.size(), "Sprites/Monsters/my_blob");
    }
    fs::create_directories((mods.Path() / file.path).parent_path());
    std::ofstream(mods.Path() / file.path) << file.text;
  }
  // The missing picture has to be reported here, otherwise the empty list after rendering would
  // prove nothing.
  const auto before = stairwise::RunContentCheckReport({"Blobs"}, mods.Path().string());
  EXPECT_THAT(before.problems, testing::Contains(testing::HasSubstr("Sprites/Monsters/my_blob.png")));

  const test_support::CommandResult rendered = test_support::RunCommand(
      fmt::format("{} {} --recipes {} --out {}", STAIRWISE_NODE_FOR_TESTS, Quoted(kTools / "art/render_sprites.js"),
                  Quoted(mods.Path() / "art"), Quoted(mods.Path())));
  ASSERT_EQ(rendered.exitCode, 0) << rendered.output;
  EXPECT_TRUE(fs::exists(mods.Path() / "Sprites" / "Monsters" / "my_blob.png"));
  const auto after = stairwise::RunContentCheckReport({"Blobs"}, mods.Path().string());
  EXPECT_THAT(after.problems, testing::IsEmpty());
}

}  // namespace
