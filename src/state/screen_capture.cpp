// ScreenCapture: rendering the capture camera's view offscreen with the scene renderer, PNG bytes, the save hook.
#include "state/screen_capture.h"

#include <exception>
#include <fstream>

#include "platform/runtime.h"
#include "platform/diagnostic_log.h"
#include "platform/field_visitor.h"
#include "platform/key_value_store.h"
#include "platform/png.h"
#include "platform/scene.h"
#include "platform/render/offscreen_screen.h"
#include "state/game_run_time_data.h"

using platform::DiagnosticLog;

namespace {

// Enables a sleeping camera for the length of one rendering, and puts it back to sleep even
// when the rendering throws.
class CameraWake {
 public:
  // A null camera_ means there is nothing to undo, so a camera that is not kept asleep is left as
  // it is by both constructor and destructor.
  CameraWake(platform::Camera& camera, bool sleeping) : camera_(sleeping ? &camera : nullptr) {
    if (camera_ != nullptr) camera_->SetEnabled(true);
  }
  ~CameraWake() {
    if (camera_ != nullptr) camera_->SetEnabled(false);
  }
  CameraWake(const CameraWake&) = delete;
  CameraWake& operator=(const CameraWake&) = delete;

 private:
  platform::Camera* camera_;
};

}  // namespace

ScreenCapture::ScreenCapture() = default;
ScreenCapture::~ScreenCapture() = default;

platform::RgbImage ScreenCapture::Capture() {
  // Without a usable camera the result is an empty image, which CaptureToByte turns into empty
  // bytes.
  platform::Camera* camera = S_CaptureCamera.Get();
  if (camera == nullptr || camera->pixelSize.x <= 0 || camera->pixelSize.y <= 0) {
    DiagnosticLog::Error("ScreenCapture: no capture camera with a positive target size");
    return {};
  }
  // The offscreen screen is kept between captures and rebuilt only when the camera's target size
  // has changed.
  if (!screen_ || screen_->Size() != camera->pixelSize) {
    platform::Runtime& runtime = GetScene().Runtime();
    screen_ = std::make_unique<platform::OffscreenScreen>(camera->pixelSize, runtime.Assets(), runtime.FontFile());
  }
  // Lives until the return expression has been evaluated, so the camera sleeps again only after
  // the view is rendered.
  const CameraWake wake(*camera, sleepCamera);
  return screen_->RenderWorld(GetScene().Root(), camera->View(), camera->backgroundColor);
}

std::vector<std::uint8_t> ScreenCapture::CaptureToByte(bool save) {
  const platform::RgbImage image = Capture();
  if (!image.IsValid()) return {};
  std::vector<std::uint8_t> bytes = platform::EncodePng(image);
  if (save) {
    const std::filesystem::path file = DataFolder(GetScene().Runtime().Store()) / "capture.png";
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Flushing brings out write errors still hidden in the buffer, and a file that failed to open
    // fails here too. Either way the PNG bytes are returned; only the log tells the difference.
    if (out.flush()) {
      DiagnosticLog::Info("截图已保存：" + file.string());
    } else {
      DiagnosticLog::ErrorFormat("ScreenCapture: cannot write {}", file.string());
    }
  }
  return bytes;
}

std::filesystem::path ScreenCapture::DataFolder(const platform::KeyValueStore& store) {
  // A store kept in an SQLite file puts the picture beside that file; for other stores the folder
  // comes from StoreFilePath called without a path.
  if (const auto* file = dynamic_cast<const platform::SqliteKeyValueStore*>(&store)) {
    return file->File().parent_path();
  }
  return platform::StoreFilePath(std::nullopt).parent_path();
}

void ScreenCapture::DescribeFields(platform::FieldVisitor& visitor) {
  visitor.Field("S_CaptureCamera", S_CaptureCamera);
  visitor.Field("sleepCamera", sleepCamera);
}

void ScreenCapture::OnCreate() {
  // Puts the camera to sleep from the start; Capture then wakes it for one rendering at a time.
  if (sleepCamera && S_CaptureCamera) S_CaptureCamera->SetEnabled(false);
}

void ConnectScreenCapture(GameRunTimeData& runTimeData, ScreenCapture& screenCapture) {
  // The provider holds a handle instead of the raw pointer, since it may be called after the
  // component is gone; Get then gives null and the photo is empty.
  runTimeData.captureProvider = [capture = platform::Handle<ScreenCapture>(&screenCapture)]() {
    std::vector<std::uint8_t> bytes;
    if (ScreenCapture* live = capture.Get()) {
      // A failed capture must not stop the save that asked for it, so the exception ends here and
      // `bytes` stays empty.
      try {
        bytes = live->CaptureToByte(false);
      } catch (const std::exception& error) {
        DiagnosticLog::ErrorFormat("ScreenCapture: the save goes without a photo: {}", error.what());
      }
    }
    return bytes;
  };
}
