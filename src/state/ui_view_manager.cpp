// UiViewManager: the view fitting rule and the forwarders to the main screen.
#include "state/ui_view_manager.h"

#include "platform/camera.h"
#include "platform/scene.h"
#include "ui/main_ui.h"

namespace {

// Below this aspect ratio the visible width is held at 3.6 world units, above it the height.
constexpr float kNarrowAspect = 0.600939f;
constexpr float kVisibleWidth = 3.6f;
// Matches the narrow rule at the threshold: 3.6 / 0.600939 * 0.5 is about 2.9953, so the view does
// not jump when the aspect crosses it. Change the three constants together.
constexpr float kWideOrthographicSize = 2.9953125f;
constexpr float kScreenScaleFactor = 4.73f;

}  // namespace

UiViewManager::ViewSize UiViewManager::ComputeViewSize(float screenWidth, float screenHeight) {
  // A zero height gives aspect 1, and a zero width gives aspect 0; both end in the wide size, with
  // no division by zero.
  const float aspect = screenHeight > 0.0f ? screenWidth / screenHeight : 1.0f;
  // Orthographic size is half the visible height. At aspect 0.5 it is 3.6 / 0.5 * 0.5 = 3.6, so
  // the view is 7.2 high and 7.2 * 0.5 = 3.6 wide.
  const float size = aspect > 0.0f && aspect < kNarrowAspect ? kVisibleWidth / aspect * 0.5f : kWideOrthographicSize;
  // Scale times size stays 4.73, so the main screen keeps its proportion to the view; size 3.6
  // gives a scale of about 1.314.
  return {size, kScreenScaleFactor / size};
}

void UiViewManager::InitSelf() {
  GameManagerBase::InitSelf();
  SetGameViewSize();
}

void UiViewManager::SetGameViewSize() {
  platform::Camera* camera = platform::Camera::FindMain(GetScene().Root());
  if (camera == nullptr) return;
  const ViewSize view =
      ComputeViewSize(static_cast<float>(camera->pixelSize.x), static_cast<float>(camera->pixelSize.y));
  camera->orthographicSize = view.orthographicSize;
  // The camera is fitted even when no main screen is set.
  if (MainUI* screen = mainUI.Get()) {
    screen->Object().LocalTransform().scale = {view.mainScreenScale, view.mainScreenScale, view.mainScreenScale};
  }
}

void UiViewManager::DescribeFields(platform::FieldVisitor& visitor) { visitor.Field("MainUI", mainUI); }

void UiViewManager::OpenStoryPanel(const std::string& name) {
  // Without a main screen the call is dropped, not kept for later; InitByConfig and Log do the
  // same.
  if (MainUI* screen = mainUI.Get()) screen->OpenStoryPanel(name);
}

void UiViewManager::InitByConfig(const model::GlobalConfigModel& globalConfigModel) {
  if (MainUI* screen = mainUI.Get()) screen->InitByConfig(globalConfigModel);
}

void UiViewManager::Log(const std::string& text, const std::string& icon) {
  if (MainUI* screen = mainUI.Get()) screen->Log(text, icon);
}
