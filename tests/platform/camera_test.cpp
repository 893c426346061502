// Tests of the orthographic camera: the visible area, screen and world conversions, the main camera.
#include "platform/camera.h"

#include <gtest/gtest.h>

#include "platform/scene.h"

namespace {

using platform::Camera;
using platform::CameraView;
using platform::Vector3;

// Checks the arithmetic of an orthographic view first on plain CameraView values, then on a Camera
// component inside a scene. The view tests build a position, a half-height and a pixel size, and
// convert points both ways between world and screen. The component tests get the position from the
// scene tree and then look up the main camera as objects and components are switched on and off.
// This helper compares the three axes separately within a tolerance, because scaling by pixels per
// unit leaves small rounding errors.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(CameraViewTest, HeightIsTwiceTheOrthographicSizeAndWidthFollowsTheAspect) {
  // The pixel size is 540 wide and 960 high, so the aspect is 0.5625 and the width is 10 × 0.5625
  // = 5.625.
  const CameraView view{{0.0f, 0.0f, 0.0f}, 5.0f, {540, 960}};
  EXPECT_FLOAT_EQ(view.WorldSize().y, 10.0f);
  EXPECT_FLOAT_EQ(view.WorldSize().x, 5.625f);
}

TEST(CameraViewTest, ScreenOriginIsTheBottomLeftCorner) {
  // 10 × 5.625 units seen on 960 × 540 pixels: 96 pixels per unit, centred on (1.76, 1.76).
  const CameraView view{{1.76f, 1.76f, -10.0f}, 5.0f, {540, 960}};
  const struct {
    // The z of a screen point is its distance in front of the camera: world z 0 seen from z -10
    // gives 10. In the last case the point lies on the camera's plane, one unit above the centre,
    // so y is 480 + 96 = 576 and z is 0.
    Vector3 world;
    Vector3 screen;
  } cases[] = {
      {{1.76f, 1.76f, 0.0f}, {270.0f, 480.0f, 10.0f}},
      {{1.76f - 2.8125f, 1.76f - 5.0f, 0.0f}, {0.0f, 0.0f, 10.0f}},
      {{1.76f + 2.8125f, 1.76f + 5.0f, 0.0f}, {540.0f, 960.0f, 10.0f}},
      {{1.76f, 2.76f, -10.0f}, {270.0f, 576.0f, 0.0f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.world.x << "," << c.world.y);
    ExpectNear(view.WorldToScreenPoint(c.world), c.screen);
    ExpectNear(view.ScreenToWorldPoint(c.screen), c.world);
  }
}

TEST(CameraViewTest, DegenerateScreensAndSizesDoNotDivideByZero) {
  // A pixel height of 0 leaves no ratio to compute, so the aspect falls back to 1.
  const CameraView flat{{0.0f, 0.0f, 0.0f}, 5.0f, {100, 0}};
  EXPECT_FLOAT_EQ(flat.Aspect(), 1.0f);
  // With size 0 the view has no extent: each screen point maps back to the camera's position, and
  // a world point maps to the screen's centre, (50, 100).
  const CameraView point{{2.0f, 3.0f, 0.0f}, 0.0f, {100, 200}};
  ExpectNear(point.ScreenToWorldPoint({17.0f, 40.0f, 0.0f}), {2.0f, 3.0f, 0.0f});
  ExpectNear(point.WorldToScreenPoint({9.0f, 9.0f, 0.0f}), {50.0f, 100.0f, 0.0f});
}

class CameraTest : public testing::Test {
 protected:
  platform::Scene scene;
};

TEST_F(CameraTest, FollowsItsObjectsWorldPosition) {
  platform::SceneObject& rig = scene.Root().CreateChild("Rig");
  rig.LocalTransform().position = {1.0f, 1.0f, 0.0f};
  platform::SceneObject& holder = rig.CreateChild("Camera");
  holder.LocalTransform().position = {0.5f, 0.0f, -10.0f};
  Camera& camera = *holder.AddComponent<Camera>();
  // Size 2 on a square screen shows 4 × 4 units, which is 25 pixels per unit.
  camera.orthographicSize = 2.0f;
  camera.pixelSize = {100, 100};
  ExpectNear(camera.Position(), {1.5f, 1.0f, -10.0f});
  // The screen's centre is the camera's position; a tap has depth 0 and lands on the camera's plane.
  ExpectNear(camera.ScreenToWorldPoint({50.0f, 50.0f, 0.0f}), {1.5f, 1.0f, -10.0f});
  // Pixel (0, 100) is the top-left corner: x is 1.5 - 2 = -0.5, y is 1 + 2 = 3, and depth 10 from
  // z -10 reaches z 0.
  ExpectNear(camera.ScreenToWorldPoint({0.0f, 100.0f, 10.0f}), {-0.5f, 3.0f, 0.0f});
}

TEST_F(CameraTest, MainCameraIsTheMarkedActiveOneElseTheFirstActiveOne) {
  EXPECT_EQ(Camera::FindMain(scene.Root()), nullptr);
  platform::SceneObject& sleeping = scene.Root().CreateChild("Capture");
  Camera* capture = sleeping.AddComponent<Camera>();
  Camera* first = scene.Root().CreateChild("First").AddComponent<Camera>();
  Camera* marked = scene.Root().CreateChild("Marked").AddComponent<Camera>();
  // No camera is marked yet, so the one on the earliest created child is found.
  EXPECT_EQ(Camera::FindMain(scene.Root()), capture);
  sleeping.SetActive(false);
  EXPECT_EQ(Camera::FindMain(scene.Root()), first);
  marked->isMain = true;
  EXPECT_EQ(Camera::FindMain(scene.Root()), marked);
  // The mark alone is not enough: a disabled component is passed over although its object is still
  // active.
  marked->SetEnabled(false);
  EXPECT_EQ(Camera::FindMain(scene.Root()), first);
}

}  // namespace
