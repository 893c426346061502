// Tests of ScreenCapture: the capture camera's picture of a tiny scene, its PNG file and a save's photo.
#include "state/screen_capture.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/asset_loader.h"
#include "platform/base64.h"
#include "platform/camera.h"
#include "platform/component_registry.h"
#include "platform/png.h"
#include "platform/scene.h"
#include "platform/scene_loader.h"
#include "platform/services.h"
#include "platform/sprite_renderer.h"
#include "platform/support/temp_asset_root.h"
#include "state/game_run_time_data.h"
#include "state/save_json.h"
#include "support/state_test_support.h"

namespace {

using platform::RgbImage;
using platform::RgbPixel;
using testing::IsEmpty;

// Loads a tiny scene from text, renders it through ScreenCapture and follows the same picture
// through its four forms: an image, PNG bytes, a file in the data folder and the photo field of a
// save. SetUp installs the store, the sprite file and the component names, and Load then builds
// the scene from them, so the order matters. Rows turns a picture into lines of letters, which the
// tests compare with kExpectedRows. The last two tests take the camera or the capture away and
// expect a readable save without a photo.
constexpr RgbPixel kRed{255, 0, 0};
constexpr RgbPixel kBlue{0, 0, 255};

// An 8 × 8 capture of a view 2 units high over blue, holding one 2 × 2 red picture of one unit
// (4 pixels) whose centre is half a unit right of the camera: pixels 4 … 7 of rows 2 … 5.
constexpr const char* kTinyScene = R"({ "name": "Game", "children": [
  { "name": "CaptureCamera", "transform": { "position": [0, 0, -10] },
    "components": [ { "type": "Camera", "fields": {
      "orthographicSize": 1, "pixelSize": [8, 8], "backgroundColor": [0, 0, 1] } } ] },
  { "name": "Floor", "children": [
    { "name": "Slime", "transform": { "position": [0.5, 0, 0] },
      "components": [ { "type": "SpriteRenderer", "fields": {
        "sprite": "Sprites/red", "pixelsPerUnit": 2 } } ] } ] },
  { "name": "Managers", "components": [
    { "type": "ScreenCapture", "fields": { "S_CaptureCamera": "CaptureCamera", "sleepCamera": SLEEP } },
    { "type": "GameRunTimeData" } ] } ] })";

// An orthographicSize of 1 is half the view's height, so 8 pixels cover 2 units, 4 pixels to a
// unit. The sprite is 2 / 2 = 1 unit wide and its centre lies at x = 0.5, so it runs from 0 to 1
// unit right of the middle: columns 4 + 0 to 4 + 3.
const std::vector<std::string> kExpectedRows = {
    "........", "........", "....RRRR", "....RRRR", "....RRRR", "....RRRR", "........", "........",
};

std::vector<std::string> Rows(const RgbImage& image) {
  std::vector<std::string> rows;
  for (int y = 0; y < image.height; ++y) {
    std::string row;
    for (int x = 0; x < image.width; ++x) {
      const RgbPixel pixel = image.Pixel(x, y);
      // The match is exact, so a blended or slightly wrong colour turns into '?' and shows its
      // place in the failure text.
      row += pixel == kRed ? 'R' : pixel == kBlue ? '.' : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

class ScreenCaptureTest : public state_test::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    RgbImage red{2, 2, {}};
    // The buffer starts empty and gets 2 × 2 × 3 = 12 bytes, three to a pixel, before SetPixel
    // writes into it.
    red.pixels.assign(2 * 2 * 3, 0);
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 2; ++x) red.SetPixel(x, y, kRed);
    }
    // The scene asks for "Sprites/red" without the extension, while the file on disk carries it.
    assets.Put("Sprites/red.png", platform::EncodePng(red));
    platform::Services::SetAssets(platform::AssetLoader({assets.Path()}));
    // These names must equal the "type" strings in kTinyScene, and be registered before Load
    // builds the scene.
    platform::ComponentRegistry::Register<platform::Camera>("Camera");
    platform::ComponentRegistry::Register<platform::SpriteRenderer>("SpriteRenderer");
    platform::ComponentRegistry::Register<ScreenCapture>("ScreenCapture");
    platform::ComponentRegistry::Register<GameRunTimeData>("GameRunTimeData");
  }

  // Returns a reference into the fixture's scene; it dangles once the scene's root or the
  // component is destroyed.
  ScreenCapture& Load(bool sleepCamera) {
    std::string text = kTinyScene;
    // SLEEP is not valid JSON, so it has to become true or false before parsing. The search is
    // case-sensitive and so passes over the "sleepCamera" key.
    text.replace(text.find("SLEEP"), 5, sleepCamera ? "true" : "false");
    platform::SceneLoader loader;
    auto file = loader.Parse(text, "tiny scene");
    loader.LoadInto(scene, *file);
    EXPECT_THAT(loader.Problems(), IsEmpty());
    return *scene.FindFirstComponent<ScreenCapture>();
  }
  // Looks the camera up afresh on each call, because a test may destroy the scene and load
  // another.
  platform::Camera& CaptureCamera() {
    return *scene.Root().FindChild("CaptureCamera")->GetComponent<platform::Camera>();
  }

  platform_test::TempAssetRoot assets;
  platform::Scene scene;
};

TEST_F(ScreenCaptureTest, CapturesTheSpritesTheCameraSeesAtItsTargetSize) {
  for (const bool sleepCamera : {true, false}) {
    ScreenCapture& capture = Load(sleepCamera);
    const RgbImage image = capture.Capture();
    EXPECT_EQ(image.width, 8);
    EXPECT_EQ(image.height, 8);
    EXPECT_EQ(Rows(image), kExpectedRows) << "sleepCamera " << sleepCamera;
    // Without this, FindFirstComponent in the second Load could return the capture of the first
    // pass.
    scene.DestroyImmediate(scene.Root());
  }
}

TEST_F(ScreenCaptureTest, ASleepingCameraIsOnlyAwakeWhileItRenders) {
  ScreenCapture& capture = Load(true);
  // Load alone has already put the camera to sleep, before any capture is asked for.
  EXPECT_FALSE(CaptureCamera().Enabled());
  // The scene has no other camera, so with this one disabled there is no main camera to find.
  EXPECT_EQ(platform::Camera::FindMain(scene.Root()), nullptr);
  capture.Capture();
  EXPECT_FALSE(CaptureCamera().Enabled());

  scene.DestroyImmediate(scene.Root());
  // With sleepCamera false the camera must still be enabled after a capture, which shows that the
  // sleeping comes from the field.
  Load(false).Capture();
  EXPECT_TRUE(CaptureCamera().Enabled());
}

TEST_F(ScreenCaptureTest, TheBytesAreThePngOfThePictureAndCanBeSavedToTheDataFolder) {
  ScreenCapture& capture = Load(true);
  const std::vector<std::uint8_t> bytes = capture.CaptureToByte(false);
  const auto decoded = platform::DecodePng(bytes);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(Rows(*decoded), kExpectedRows);
  const std::filesystem::path file = ScreenCapture::DataFolder(platform::Services::Store()) / "capture.png";
  // Passing false must leave the disk untouched; this has to be checked before the call with true
  // creates the file.
  EXPECT_FALSE(std::filesystem::exists(file));

  // A second capture of an unchanged scene must give the same bytes, which then serve as the
  // reference for the file.
  EXPECT_EQ(capture.CaptureToByte(true), bytes);
  std::ifstream in(file, std::ios::binary);
  const std::vector<std::uint8_t> written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_EQ(written, bytes);
  EXPECT_TRUE(Logged(platform::LogLevel::Info, "截图已保存：" + file.string()));
}

TEST_F(ScreenCaptureTest, ASaveCarriesThePictureAsBase64OfThePng) {
  ScreenCapture& capture = Load(true);
  GameRunTimeData& runTimeData = *scene.FindFirstComponent<GameRunTimeData>();
  // The save gets its picture through this connection, so it must be made before
  // GenerateSaveDataJson is called.
  ConnectScreenCapture(runTimeData, capture);
  const auto record = state::ReadSaveJson(runTimeData.GenerateSaveDataJson(true));
  ASSERT_TRUE(record) << record.error;
  ASSERT_TRUE(record.value->photo);
  const auto png = platform::Base64Decode(*record.value->photo);
  ASSERT_TRUE(png);
  const auto picture = platform::DecodePng(*png);
  ASSERT_TRUE(picture);
  EXPECT_EQ(Rows(*picture), kExpectedRows);

  // The pair is still connected here, so it is the argument that leaves the photo out.
  const auto withoutCapture = state::ReadSaveJson(runTimeData.GenerateSaveDataJson(false));
  ASSERT_TRUE(withoutCapture);
  EXPECT_FALSE(withoutCapture.value->photo);
}

TEST_F(ScreenCaptureTest, WithoutACameraTheSaveIsMadeWithoutAPhoto) {
  ScreenCapture& capture = Load(true);
  // The component stays alive and connected but has no camera, unlike the next test, where the
  // component itself is gone.
  capture.S_CaptureCamera.Reset();
  GameRunTimeData& runTimeData = *scene.FindFirstComponent<GameRunTimeData>();
  ConnectScreenCapture(runTimeData, capture);
  EXPECT_FALSE(capture.Capture().IsValid());
  // Even with saving requested, a failed capture gives no bytes and, as the next check shows,
  // writes no file.
  EXPECT_THAT(capture.CaptureToByte(true), IsEmpty());
  EXPECT_FALSE(std::filesystem::exists(ScreenCapture::DataFolder(platform::Services::Store()) / "capture.png"));
  const auto record = state::ReadSaveJson(runTimeData.GenerateSaveDataJson(true));
  ASSERT_TRUE(record);
  EXPECT_FALSE(record.value->photo);
  EXPECT_TRUE(Logged(platform::LogLevel::Error, "capture camera"));
}

TEST_F(ScreenCaptureTest, ACaptureDestroyedBeforeTheSaveLeavesTheSaveWithoutAPhoto) {
  ScreenCapture& capture = Load(true);
  GameRunTimeData& runTimeData = *scene.FindFirstComponent<GameRunTimeData>();
  ConnectScreenCapture(runTimeData, capture);
  // Destroyed after connecting, so the save runs with a connection whose capture no longer exists.
  scene.DestroyImmediate(capture);
  const auto record = state::ReadSaveJson(runTimeData.GenerateSaveDataJson(true));
  ASSERT_TRUE(record);
  EXPECT_FALSE(record.value->photo);
}

}  // namespace
