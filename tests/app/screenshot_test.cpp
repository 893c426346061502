// Screenshot tests: `stairwise run` with `shot` of the main screens, compared with small reference pictures.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/png.h"
#include "support/child_process.h"
#include "support/placeholder_pictures.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using platform::RgbImage;

// References are half the logical screen (270 × 480), each pixel the mean of a 2 × 2 block:
// small files, and blind to the last bit of font smoothing.
constexpr int kShrink = 2;
// A picture matches when its mean difference per channel is at most this …
constexpr double kMeanTolerance = 2.5;
// … and at most this share of pixels differs by more than kPixelTolerance in some channel.
constexpr double kChangedShareTolerance = 0.006;
// Measured on one channel from 0 to 255. The comparison is strict: a pixel that is 48 off is not
// counted, one that is 49 off is.
constexpr int kPixelTolerance = 48;

// Sits beside the fixtures folder, in app/screenshots, and holds a script NAME.txt and a reference
// NAME.png for each screen. The fixtures path must not end in a slash, or parent_path would strip
// just the slash.
fs::path ScreenshotFolder() { return fs::path(STAIRWISE_TEST_FIXTURES).parent_path() / "app" / "screenshots"; }

// A file that cannot be opened gives an empty string, which the test reports as a missing script.
std::string ReadText(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::uint8_t> ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces what the file held before; the stream closes on return, so the picture is complete when
// its path is reported.
void WriteBytes(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Averages each 2 × 2 block by channel. Adding n / 2 rounds to the nearest value: a sum of 10 over
// 4 pixels gives (10 + 2) / 4 = 3, and the largest sum, 1020, gives 255, so the cast loses
// nothing. An odd last row or column would be dropped.
RgbImage Shrink(const RgbImage& image) {
  RgbImage small{image.width / kShrink, image.height / kShrink, {}};
  small.pixels.resize(static_cast<std::size_t>(small.width) * small.height * 3);
  for (int y = 0; y < small.height; ++y) {
    for (int x = 0; x < small.width; ++x) {
      int r = 0, g = 0, b = 0;
      for (int dy = 0; dy < kShrink; ++dy) {
        for (int dx = 0; dx < kShrink; ++dx) {
          const platform::RgbPixel p = image.Pixel(x * kShrink + dx, y * kShrink + dy);
          r += p.r, g += p.g, b += p.b;
        }
      }
      const int n = kShrink * kShrink;
      small.SetPixel(x, y,
                     {static_cast<std::uint8_t>((r + n / 2) / n), static_cast<std::uint8_t>((g + n / 2) / n),
                      static_cast<std::uint8_t>((b + n / 2) / n)});
    }
  }
  return small;
}

// The mean is in channel levels, 0 to 255; changedShare is a fraction from 0 to 1, turned into
// percent just for the message.
struct Difference {
  double mean = 0.0;
  double changedShare = 0.0;
};

// Both pictures must have the same size and at least one pixel: the size of a alone sets the
// indexes into both and the divisors. The test asserts the sizes before it calls this.
Difference Compare(const RgbImage& a, const RgbImage& b) {
  double total = 0.0;
  std::size_t changed = 0;
  const std::size_t pixels = static_cast<std::size_t>(a.width) * a.height;
  for (std::size_t i = 0; i < pixels; ++i) {
    int most = 0;
    for (int c = 0; c < 3; ++c) {
      const int d = std::abs(int{a.pixels[i * 3 + c]} - int{b.pixels[i * 3 + c]});
      total += d;
      // A pixel counts once, by its worst channel: differences of 10, 60 and 0 add 70 to the total
      // and one changed pixel.
      most = std::max(most, d);
    }
    changed += most > kPixelTolerance;
  }
  return {total / static_cast<double>(pixels * 3), static_cast<double>(changed) / static_cast<double>(pixels)};
}

class ScreenshotTest : public testing::TestWithParam<std::string> {};

// Refresh the references with STAIRWISE_UPDATE_SCREENSHOTS=1 (see the README), then look at them.
TEST_P(ScreenshotTest, MatchesItsReferencePicture) {
  const std::string name = GetParam();
  test_support::TempFolder folder{"screenshot"};
  const fs::path shot = folder.Path() / (name + ".png");
  std::string script = ReadText(ScreenshotFolder() / (name + ".txt"));
  ASSERT_FALSE(script.empty()) << name;
  // The script must contain $SHOT, because replace throws when find has found nothing. The first
  // occurrence is filled in, with a path inside the test's own folder.
  script.replace(script.find("$SHOT"), 5, shot.string());
  const fs::path scriptFile = folder.Path() / "script.txt";
  std::ofstream(scriptFile) << script;

  // A data folder of its own and a fixed seed keep saved data and chance from changing the picture
  // between runs.
  test_support::ChildProcess run({STAIRWISE_EXECUTABLE, "run", "--mods", STAIRWISE_TEST_FIXTURES, "--data",
                                  (folder.Path() / "data").string(), "--seed", "1", scriptFile.string()},
                                 test_support::ChangedEnvironment({}, {"DISPLAY", "WAYLAND_DISPLAY"}), folder.Path());
  ASSERT_EQ(run.Wait(60.0), 0) << run.Errors();
  const auto picture = platform::DecodePng(ReadBytes(shot));
  ASSERT_TRUE(picture) << "no picture at " << shot;
  // Half of 540 × 960 is the 270 × 480 of the references, so a wrong size is reported here rather
  // than as a difference.
  ASSERT_EQ(picture->width, 540);
  ASSERT_EQ(picture->height, 960);
  const RgbImage small = Shrink(*picture);

  const fs::path reference = ScreenshotFolder() / (name + ".png");
  const char* update = std::getenv("STAIRWISE_UPDATE_SCREENSHOTS");
  const std::optional<std::string> placeholders = test_support::PlaceholderPicturesReason();
  // Comes before the reference is read, so a reference that does not exist yet can be made. Any
  // value but "1" leaves the test comparing.
  if (update != nullptr && std::string(update) == "1") {
    ASSERT_FALSE(placeholders) << "a reference is made with the icon set: " << *placeholders;
    WriteBytes(reference, platform::EncodePng(small));
    // The skip also leaves the test, so a fresh reference is not compared with the picture it came
    // from and counted as a pass.
    GTEST_SKIP() << "reference written: " << reference;
  }
  const auto expected = platform::DecodePng(ReadBytes(reference));
  ASSERT_TRUE(expected) << "no reference picture " << reference;
  ASSERT_EQ(expected->width, small.width);
  ASSERT_EQ(expected->height, small.height);
  const Difference difference = Compare(small, *expected);
  // Either limit is enough to fail. Of the 129600 pixels, 777 may change (0.5995 %), while 778 are
  // too many (0.6003 %).
  if (difference.mean > kMeanTolerance || difference.changedShare > kChangedShareTolerance) {
    // Placeholder pictures excuse a difference but do not skip the comparison: a screen that
    // matches all the same still passes.
    if (placeholders) GTEST_SKIP() << name << ": " << test_support::PlaceholderSkipMessage(*placeholders);
    // Written to the system's temporary folder, not the test's own, with the screen in its name so
    // that screens do not overwrite each other.
    const fs::path actual = fs::temp_directory_path() / ("stairwise-" + name + ".actual.png");
    WriteBytes(actual, platform::EncodePng(small));
    ADD_FAILURE() << name << " differs from " << reference << ": mean " << difference.mean << ", "
                  << difference.changedShare * 100.0 << " % of pixels changed; the picture made is " << actual;
  }
}

// Each name is both the stem of the two files in the screenshot folder and the end of the test's
// name, so it must be unique and use just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Screens, ScreenshotTest,
                         testing::Values("start_menu", "game_floor1", "dialogue_options", "dialogue_highlight",
                                         "battle_panel", "shop_refusal", "home_confirm", "death_screen", "battle_end",
                                         "mod_list"),
                         [](const testing::TestParamInfo<std::string>& testCase) { return testCase.param; });

}  // namespace
