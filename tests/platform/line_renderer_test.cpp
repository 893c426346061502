// Tests of the line renderer's point list.
#include "platform/line_renderer.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "platform/scene.h"

namespace {

using platform::Vector3;
using testing::ElementsAre;

TEST(LineRendererTest, PointsCanBeReplacedEditedAndCleared) {
  platform::Scene scene;
  auto& line = *scene.Root().CreateChild("Line").AddComponent<platform::LineRenderer>();
  line.SetPositions({{0, 0, 0}, {1, 0, 0}});
  line.AddPosition({1, 1, 0});
  // Three points exist by now, so index 0 edits the first and index 3 is the first one out of
  // range. The exact match below also shows that the ignored write neither appended nor moved a
  // point.
  line.SetPosition(0, {0, -1, 0});
  line.SetPosition(3, {9, 9, 9});  // past the end: ignored
  EXPECT_THAT(line.Points(), ElementsAre(Vector3{0, -1, 0}, Vector3{1, 0, 0}, Vector3{1, 1, 0}));
  line.Clear();
  EXPECT_EQ(line.PositionCount(), 0u);
}

}  // namespace
