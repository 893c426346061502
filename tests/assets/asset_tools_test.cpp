// The build's picture and sound generators run on small recipes: outputs, skipping unchanged work, placeholders,
// errors.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/asset_recipes.h"
#include "support/temp_folder.h"

namespace {

using test_support::CommandResult;
using test_support::Quoted;
using testing::HasSubstr;

// Runs the picture and sound generator scripts under Node on recipes written to a temporary
// folder, and judges them by exit code, printed text and the files they leave. A test writes its
// recipe, calls RenderSprites or MakeSounds, then reads the results back through the path Output
// gives. Both folders last for the whole test, so a second run in the same test meets the first
// run's output and can show that unchanged work is skipped.
const std::filesystem::path kTools = STAIRWISE_TOOLS_FOR_TESTS;
const std::string kNode = STAIRWISE_NODE_FOR_TESTS;

// {{COLOR}} is filled from the "vars" of the recipe that uses the drawing. A recipe that gives no
// COLOR is an error, which the MissingVar case below relies on.
const char* const kDot = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 64">
  <circle cx="32" cy="32" r="20" fill="{{COLOR}}"/></svg>)";

class RecipeFolders : public testing::Test {
 protected:
  // Writing to the same relative path again replaces the old text, which is how tests change a
  // recipe between runs.
  void Write(const std::filesystem::path& relative, const std::string& text) const {
    const std::filesystem::path file = recipes.Path() / relative;
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a generator can read it.
    std::ofstream(file) << text;
  }
  // The extra text goes onto the command line as it stands, so a caller must quote the paths in
  // it.
  CommandResult RenderSprites(const std::string& extra = "") const {
    return test_support::RunCommand(fmt::format("{} {} --recipes {} --out {} {}", kNode,
                                                Quoted(kTools / "art/render_sprites.js"), Quoted(recipes.Path()),
                                                Quoted(out.Path()), extra));
  }
  CommandResult MakeSounds() const {
    return test_support::RunCommand(fmt::format("{} {} --recipes {} --out {}", kNode,
                                                Quoted(kTools / "audio/make_sounds.js"), Quoted(recipes.Path()),
                                                Quoted(out.Path())));
  }
  // Asset names carry folders but no extension: "Sprites/Items/dot" gives Sprites/Items/dot.png
  // under the output folder. Sounds must pass ".ogg" as the suffix.
  std::filesystem::path Output(const std::string& asset, const std::string& suffix = ".png") const {
    return out.Path() / (asset + suffix);
  }

  // GoogleTest builds a new fixture object for each test, so no recipe or output carries over from
  // one test to the next.
  test_support::TempFolder recipes{"recipes"};
  test_support::TempFolder out{"generated"};
};

TEST_F(RecipeFolders, APictureIsRenderedAtItsSizeAndOnlyAgainWhenItsDrawingChanges) {
  Write("svg/dot.svg", kDot);
  Write(
      "things.json",
      R"({ "sprites": { "Sprites/Items/dot": { "svg": "svg/dot.svg", "vars": { "COLOR": "#ff0000" }, "size": [40, 24] } } })");
  const CommandResult first = RenderSprites();
  ASSERT_EQ(first.exitCode, 0) << first.output;
  EXPECT_THAT(first.output, HasSubstr("1 of 1 pictures rendered"));
  EXPECT_EQ(test_support::PngSize(Output("Sprites/Items/dot")), (std::array<int, 2>{40, 24}));
  // The write time is kept because equal bytes would not show whether the second run left the file
  // alone or wrote it again.
  const auto written = std::filesystem::last_write_time(Output("Sprites/Items/dot"));

  const CommandResult again = RenderSprites();
  EXPECT_THAT(again.output, HasSubstr("0 of 1 pictures rendered"));
  EXPECT_EQ(std::filesystem::last_write_time(Output("Sprites/Items/dot")), written);

  // Swaps the six characters r="20" for r="10". The recipe file stays as it was, so only the
  // drawing's own text can cause the new render.
  Write("svg/dot.svg", std::string(kDot).replace(std::string(kDot).find("r=\"20\""), 6, "r=\"10\""));
  EXPECT_THAT(RenderSprites().output, HasSubstr("1 of 1 pictures rendered"));

  // Drawing and recipe are unchanged here, so the missing file alone must bring the picture back.
  std::filesystem::remove(Output("Sprites/Items/dot"));
  EXPECT_THAT(RenderSprites().output, HasSubstr("1 of 1 pictures rendered")) << "a deleted output is made again";
}

// One recipe entry with "idle" yields three files: the picture, a _0 frame with the same bytes,
// and a _1 frame that differs.
TEST_F(RecipeFolders, AnIdleAnimationAddsTheSamePictureAndAChangedSecondFrame) {
  Write("svg/dot.svg", kDot);
  Write(
      "monsters.json",
      R"({ "sprites": { "Sprites/Monsters/blob": { "svg": "svg/dot.svg", "vars": { "COLOR": "#00aa00" }, "size": 64, "idle": "squash" } } })");
  ASSERT_EQ(RenderSprites().exitCode, 0);
  const std::string picture = test_support::ReadFile(Output("Sprites/Monsters/blob"));
  EXPECT_EQ(test_support::ReadFile(Output("Sprites/Monsters/blob_0")), picture);
  const std::string second = test_support::ReadFile(Output("Sprites/Monsters/blob_1"));
  // An empty read would also differ from the picture, so this must hold for the next check to mean
  // anything.
  EXPECT_FALSE(second.empty());
  EXPECT_NE(second, picture);
}

TEST_F(RecipeFolders, WithoutTheIconSetIconsAreDrawnAsPlaceholdersAndTheBuildSaysSoInOneLine) {
  Write(
      "svg/placeholder.svg",
      R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 64"><rect width="64" height="64" fill="{{COLOR}}"/></svg>)");
  Write("icons.json", R"({ "sprites": { "Sprites/Icons/gear": { "icon": "gear", "size": 48 } } })");
  const std::filesystem::path stamp = out.Path() / "icons.stamp";
  // The reason after "unavailable: " is what the tool has to repeat, both in its printed line and
  // in the placeholder marker.
  std::ofstream(stamp) << "unavailable: npm ci failed (1)\nlock 0123\n";
  const CommandResult run =
      RenderSprites(fmt::format("--icons {} --icons-stamp {}", Quoted(out.Path() / "no_icon_set"), Quoted(stamp)));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_THAT(run.output, HasSubstr("no emoji icon set (npm ci failed (1); delete " + stamp.string() +
                                    " to try again); icons are drawn as placeholder pictures"));
  const std::string& said = run.output;
  // The first and last places of the phrase are equal when it occurs once, but also when it is
  // absent; the check above rules out the second case.
  EXPECT_EQ(said.find("icon set"), said.rfind("icon set")) << "one line about the icon set: " << said;
  EXPECT_EQ(test_support::PngSize(Output("Sprites/Icons/gear")), (std::array<int, 2>{48, 48}));
  // Screenshot tests read the marker to tell placeholder pictures from a changed look.
  std::ifstream marker(out.Path() / "sprites.placeholders");
  std::string reason;
  std::getline(marker, reason);
  EXPECT_THAT(reason, HasSubstr("npm ci failed (1)"));

  // A tiny icon set with a single icon is enough for the second half. The recipe is untouched, yet
  // the picture must be rendered again because its source is now the real icon.
  const std::filesystem::path icons = out.Path() / "icon_set";
  std::filesystem::create_directories(icons / "@iconify-json/fluent-emoji-flat");
  std::ofstream(icons / "@iconify-json/fluent-emoji-flat/icons.json")
      << R"({ "width": 16, "height": 16, "icons": { "gear": { "body": "<circle cx='8' cy='8' r='6'/>" } } })";
  const CommandResult withIcons = RenderSprites(fmt::format("--icons {}", Quoted(icons)));
  ASSERT_EQ(withIcons.exitCode, 0) << withIcons.output;
  EXPECT_THAT(withIcons.output, testing::Not(HasSubstr("placeholder")));
  EXPECT_THAT(withIcons.output, HasSubstr("1 of 1 pictures rendered"));
  // A marker left behind would make its readers take real icons for placeholders, so a run with
  // icons has to remove it.
  EXPECT_FALSE(std::filesystem::exists(out.Path() / "sprites.placeholders"));
}

// A recipe that must be refused. The name becomes the last part of the test's name, so it must be
// unique and hold only letters, digits and underscores.
struct BadRecipe {
  const char* name;
  const char* recipes;  // the text of one recipe file
  const char* problem;  // what the error says
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// BadRecipe. Without it, a failure would show the struct's raw bytes.
void PrintTo(const BadRecipe& recipe, std::ostream* out) { *out << recipe.name; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the one RecipeFolders already has.
class BadPictureRecipeTest : public RecipeFolders, public testing::WithParamInterface<BadRecipe> {};

TEST_P(BadPictureRecipeTest, FailsNamingTheAssetAndTheProblem) {
  // The drawing exists in every case, so an error about a missing file can come only from what the
  // recipe names.
  Write("svg/dot.svg", kDot);
  Write("bad.json", GetParam().recipes);
  const CommandResult run = RenderSprites();
  EXPECT_EQ(run.exitCode, 1);
  // Every case must name its asset Sprites/Items/x, since this text is looked for whatever the
  // parameter.
  EXPECT_THAT(run.output, HasSubstr("Sprites/Items/x"));
  EXPECT_THAT(run.output, HasSubstr(GetParam().problem));
}

// Each case is meant to fail for one reason. ZeroSize and UnknownIdle therefore supply COLOR, or
// the missing value could be reported instead.
INSTANTIATE_TEST_SUITE_P(
    Recipes, BadPictureRecipeTest,
    testing::Values(
        BadRecipe{"MissingVar", R"({ "sprites": { "Sprites/Items/x": { "svg": "svg/dot.svg", "size": 64 } } })",
                  "needs a value for COLOR"},
        BadRecipe{"OutsideFolder", R"({ "sprites": { "Sprites/Items/x": { "svg": "../dot.svg", "size": 64 } } })",
                  "outside the recipes folder"},
        BadRecipe{"NoSuchDrawing", R"({ "sprites": { "Sprites/Items/x": { "svg": "svg/none.svg", "size": 64 } } })",
                  "no drawing svg/none.svg"},
        BadRecipe{
            "ZeroSize",
            R"({ "sprites": { "Sprites/Items/x": { "svg": "svg/dot.svg", "vars": { "COLOR": "red" }, "size": 0 } } })",
            "size must be pixels"},
        BadRecipe{"NoSource", R"({ "sprites": { "Sprites/Items/x": { "size": 64 } } })", "needs \"icon\" or \"svg\""},
        BadRecipe{
            "UnknownIdle",
            R"({ "sprites": { "Sprites/Items/x": { "svg": "svg/dot.svg", "vars": { "COLOR": "red" }, "size": 64, "idle": "spin" } } })",
            "is not one of squash, bob, glow"}),
    [](const testing::TestParamInfo<BadRecipe>& testCase) { return std::string(testCase.param.name); });

TEST_F(RecipeFolders, TwoRecipesForOnePictureAreRefused) {
  Write("svg/dot.svg", kDot);
  const char* recipe =
      R"({ "sprites": { "Sprites/Items/x": { "svg": "svg/dot.svg", "vars": { "COLOR": "red" }, "size": 64 } } })";
  // Each file is a good recipe alone; only the pair clashes, so the check has to reach across
  // recipe files.
  Write("a.json", recipe);
  Write("b.json", recipe);
  const CommandResult run = RenderSprites();
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_THAT(run.output, HasSubstr("already made by"));
}

TEST_F(RecipeFolders, AMusicLoopLastsExactlyItsBeatsAndBeginsAndEndsInSilence) {
  // Notes that do not fill the loop's beats evenly: the score repeats and the last note is cut.
  Write("music.json", R"({ "sounds": { "Audio/BGM/test": { "tempo": 120, "beats": 5,
    "voices": [ { "sox": "synth {dur} square {note} fade 0 {dur} 0.05 vol 0.3", "notes": "C4/1.5 | E4/1 R/0.5" },
                { "sox": "synth {dur} triangle {note} fade 0 {dur} 0.05 vol 0.3", "notes": "C3/4" } ] } } })");
  // The first voice's score lasts 1.5 + 1 + 0.5 = 3 beats, so its second pass is cut after 2
  // beats, half a beat into E4. The second voice's 4-beat note is cut one beat into its repeat.
  const CommandResult run = MakeSounds();
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::filesystem::path file = Output("Audio/BGM/test", ".ogg");
  const std::optional<double> seconds = test_support::SoxStat(file, "", "Length (seconds):");
  ASSERT_TRUE(seconds.has_value());
  // 5 beats at 120 a minute last 5 * 60 / 120 = 2.5 seconds.
  EXPECT_NEAR(*seconds, 2.5, 1e-4);
  // In sox "1s" means one sample, not one second, so the mean is that sample's own value.
  // Reversing first makes the last sample the one that is kept.
  const std::optional<double> first = test_support::SoxStat(file, "trim 0 1s", "Mean    amplitude:");
  const std::optional<double> last = test_support::SoxStat(file, "reverse trim 0 1s", "Mean    amplitude:");
  ASSERT_TRUE(first && last);
  EXPECT_NEAR(*first, 0.0, 0.01);
  EXPECT_NEAR(*last, 0.0, 0.01);
  EXPECT_THAT(MakeSounds().output, HasSubstr("0 of 1 sounds made"));
}

TEST_F(RecipeFolders, SoundsComeOutAtTheirLoudnessWhateverTheVolumesOfTheirRecipes) {
  Write("sounds.json", R"({ "sounds": {
    "Audio/SE/soft": { "sox": "synth 0.3 sine 440 vol 0.02" },
    "Audio/SE/loud": { "sox": "synth 0.3 square 440 vol 1" },
    "Audio/SE/spiky": { "sox": "synth 0.3 sine 440 vol 0.01 : synth 0.002 square 440 vol 1 : synth 0.3 sine 440 vol 0.01" },
    "Audio/BGM/soft": { "tempo": 120, "beats": 4, "voices": [ { "sox": "synth {dur} sine {note} fade 0 {dur} 0.05 vol 0.05", "notes": "C4/1" } ] },
    "Audio/BGM/loud": { "tempo": 120, "beats": 4, "voices": [ { "sox": "synth {dur} sawtooth {note} fade 0 {dur} 0.05 vol 1", "notes": "C4/1" },
                                                             { "sox": "synth {dur} square {note} fade 0 {dur} 0.05 vol 1", "notes": "G4/1" } ] } } })");
  const CommandResult run = MakeSounds();
  ASSERT_EQ(run.exitCode, 0) << run.output;
  struct Case {
    const char* asset;
    double rmsDb;
  };
  // Recipe volumes of 0.02 and 1 lie about 34 dB apart, yet both effects must land within 0.5 dB
  // of -14 and both loops within 0.5 dB of -18.
  for (const Case& c : {Case{"Audio/SE/soft", -14.0}, Case{"Audio/SE/loud", -14.0}, Case{"Audio/BGM/soft", -18.0},
                        Case{"Audio/BGM/loud", -18.0}}) {
    const std::optional<test_support::SoundLevels> levels = test_support::SoxLevels(Output(c.asset, ".ogg"));
    ASSERT_TRUE(levels.has_value()) << c.asset;
    EXPECT_NEAR(levels->rmsDb, c.rmsDb, 0.5) << c.asset;
    EXPECT_LE(levels->peakDb, -6.0) << c.asset;
  }
  // A short spike over a quiet sound: its peak, not its loudness, sets the gain.
  const std::optional<test_support::SoundLevels> spiky = test_support::SoxLevels(Output("Audio/SE/spiky", ".ogg"));
  ASSERT_TRUE(spiky.has_value());
  EXPECT_LE(spiky->peakDb, -6.0);
  // A peak between -7.5 and -6 dB shows the gain was raised until the spike neared the ceiling. An
  // RMS level under -14.5 then shows that the -14 target was given up for it.
  EXPECT_GT(spiky->peakDb, -7.5);
  EXPECT_LT(spiky->rmsDb, -14.5);
}

TEST_F(RecipeFolders, ANoteHeldThroughTheLoopsEndMeetsItsStartWithoutAJump) {
  // A low sawtooth that never fades: it is cut at the loop's end wherever its wave stands.
  Write("music.json", R"({ "sounds": { "Audio/BGM/held": { "tempo": 97, "beats": 3,
    "voices": [ { "sox": "synth {dur} sawtooth {note} vol 0.5", "notes": "C3/3" } ] } } })");
  // 3 beats at 97 a minute are about 1.856 seconds, roughly 242.7 cycles of a C3 at 130.8 Hz, so
  // the cut falls inside a cycle and not at its end.
  ASSERT_EQ(MakeSounds().exitCode, 0);
  const std::vector<float> samples = test_support::SoxSamples(Output("Audio/BGM/held", ".ogg"));
  // Calling front or back on an empty vector is undefined, so a failed read must stop the test
  // here.
  ASSERT_GT(samples.size(), 1000u);
  EXPECT_LT(std::abs(samples.back() - samples.front()), 0.02f);
}

TEST_F(RecipeFolders, AnEffectIsTheSynthesisLineAndABadOneIsReported) {
  Write("effects.json", R"({ "sounds": { "Audio/SE/beep": { "sox": "synth 0.1 sine 880 : synth 0.05 sine 440" } } })");
  ASSERT_EQ(MakeSounds().exitCode, 0);
  const std::optional<double> seconds = test_support::SoxStat(Output("Audio/SE/beep", ".ogg"), "", "Length (seconds):");
  ASSERT_TRUE(seconds.has_value());
  // The colon starts a new sox effects chain whose sound follows the first: 0.1 + 0.05 = 0.15
  // seconds.
  EXPECT_NEAR(*seconds, 0.15, 1e-4);

  Write("effects.json", R"({ "sounds": { "Audio/SE/beep": { "sox": "synth 0.1 nosuchwave 880" } } })");
  const CommandResult bad = MakeSounds();
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_THAT(bad.output, HasSubstr("Audio/SE/beep"));

  // This replaces the broken effect, so the song is the only sound left to complain about. "H4/1"
  // has its slash and beat count; the pitch is what must be refused.
  Write(
      "effects.json",
      R"({ "sounds": { "Audio/BGM/song": { "tempo": 100, "beats": 4, "voices": [ { "sox": "synth {dur} sine {note}", "notes": "H4/1" } ] } } })");
  EXPECT_THAT(MakeSounds().output, HasSubstr("\"H4/1\" is not PITCH/BEATS"));
}

}  // namespace
