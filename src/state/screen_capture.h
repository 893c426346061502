// ScreenCapture: the manager that takes the picture of the map a save carries.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "framework/game_manager_base.h"
#include "platform/camera.h"
#include "platform/handle.h"
#include "platform/rgb_image.h"

namespace platform {
class KeyValueStore;
class OffscreenScreen;
}  // namespace platform

class GameRunTimeData;

// Renders the world of the scene (sprites, lines, world texts) as the capture camera sees it,
// with the renderer the window uses, into an image of the camera's target size (its
// pixelSize) over its background colour. A sleeping camera is kept
// disabled, so it is never taken for the main camera, and enabled only while it renders.
class ScreenCapture : public QFrame::GameManagerBase {
 public:
  ScreenCapture();
  ~ScreenCapture() override;

  platform::Handle<platform::Camera> S_CaptureCamera;
  bool sleepCamera = true;

  // The picture (RGB, 8 bits per channel). An empty, invalid image with an error line when no
  // capture camera is set or its target size is not positive.
  platform::RgbImage Capture();
  // The PNG bytes of Capture(); no bytes when there is no picture. With save, the bytes are
  // also written to "capture.png" in the data folder, logged as "截图已保存：" + the file's path.
  std::vector<std::uint8_t> CaptureToByte(bool save);

  // The folder of the store's file when it lives in one, otherwise the user's data folder.
  static std::filesystem::path DataFolder(const platform::KeyValueStore& store);

  void DescribeFields(platform::FieldVisitor& visitor) override;

 protected:
  void OnCreate() override;

 private:
  std::unique_ptr<platform::OffscreenScreen> screen_;
};

// Makes the capture the provider of save photos: GenerateSaveDataJson(true) then carries the
// picture. A capture that fails is logged and gives a save without a photo rather than no save.
void ConnectScreenCapture(GameRunTimeData& runTimeData, ScreenCapture& screenCapture);
