// Tests of the scene hierarchy helpers.
#include "framework/extend_hierarchy.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using platform::SceneObject;

// Checks the helpers that search, walk, clear and reposition objects in a scene tree. SetUp builds
// a small tree with two objects named "x", one of them nested and inactive, so the results show
// both the visiting order and whether inactive objects are included. Tag has no behaviour and only
// marks objects for the component walk. Some callbacks add or remove children during a walk to
// show which changes it allows.
class Tag : public platform::Component {};

class ExtendHierarchyTest : public testing::Test {
 protected:
  // root ─ a ─ a1
  //      │   └ x (inactive, Tag)
  //      └ x (Tag)
  void SetUp() override {
    SceneObject& a = scene.Root().CreateChild("a");
    a.AddComponent<Tag>();
    a.CreateChild("a1");
    SceneObject& hidden = a.CreateChild("x");
    hidden.SetActive(false);
    hidden.AddComponent<Tag>();
    scene.Root().CreateChild("x").AddComponent<Tag>();
  }
  platform::Scene scene;
};

TEST_F(ExtendHierarchyTest, RecursiveFindComparesEachChildBeforeItsSubtree) {
  SceneObject* found = QFrame::Extend::RecursiveFind(scene.Root(), "x");
  ASSERT_NE(found, nullptr);
  // The nested x is found because a's whole subtree is searched before the root's second child is
  // compared.
  EXPECT_EQ(found->Path(), "a/x");
  EXPECT_EQ(QFrame::Extend::RecursiveFind(scene.Root(), "nothing"), nullptr);
}

TEST_F(ExtendHierarchyTest, ComponentWalkIncludesInactiveObjectsDepthFirst) {
  std::vector<std::string> paths;
  QFrame::Extend::ForeachChildren<Tag>(scene.Root(), [&](Tag& tag) { paths.push_back(tag.Object().Path()); });
  EXPECT_THAT(paths, testing::ElementsAre("a", "a/x", "x"));
}

TEST_F(ExtendHierarchyTest, InvertedWalkMayRemoveEachChild) {
  SceneObject& a = *scene.Root().FindChild("a");
  std::vector<std::string> names;
  // Going from the last child to the first, destroying the current one does not shift those still
  // to come.
  QFrame::Extend::ForeachChildrenInverted(a, [&](SceneObject& child) {
    names.push_back(child.Name());
    scene.DestroyImmediate(child);
  });
  EXPECT_THAT(names, testing::ElementsAre("x", "a1"));
  EXPECT_EQ(a.ChildCount(), 0u);
}

TEST_F(ExtendHierarchyTest, ClearChildrenTakesEffectAtTheEndOfTheFrame) {
  QFrame::Extend::ClearChildren(scene.Root());
  // Both children stay until the step below, so code that runs later in the same frame still sees
  // them.
  EXPECT_EQ(scene.Root().ChildCount(), 2u);
  scene.Step(0.01f);
  EXPECT_EQ(scene.Root().ChildCount(), 0u);
}

TEST_F(ExtendHierarchyTest, SetPosYAndSetSizeYKeepTheOtherCoordinates) {
  SceneObject& a = *scene.Root().FindChild("a");
  a.LocalTransform().position = {1, 1, 0};
  SceneObject& a1 = *a.FindChild("a1");
  a1.LocalTransform().position = {2, 3, 4};
  QFrame::Extend::SetPosY(a1, 10, true);
  EXPECT_EQ(a1.LocalTransform().position, (platform::Vector3{2, 10, 4}));
  QFrame::Extend::SetPosY(a1, 10, false);
  // With false the height is set in world space. The parent sits at (1, 1, 0), so x becomes 2 + 1
  // = 3 while y is 10 as asked.
  EXPECT_EQ(a1.WorldPosition(), (platform::Vector3{3, 10, 4}));
  a1.Rect().size = {50, 20};
  QFrame::Extend::SetSizeY(a1, 80);
  EXPECT_EQ(a1.Rect().size, (platform::Vector2{50, 80}));
}

TEST_F(ExtendHierarchyTest, WalksAreGuardedAgainstChangesToTheChildren) {
  SceneObject& a = *scene.Root().FindChild("a");
  std::vector<std::string> names;
  EXPECT_THROW(QFrame::Extend::ForeachChildren(a,
                                               [&](SceneObject& child) {
                                                 names.push_back(child.Name());
                                                 scene.DestroyImmediate(child);
                                               }),
               std::logic_error);
  // The walk notices that a1 is gone and throws before it visits x.
  EXPECT_THAT(names, testing::ElementsAre("a1"));
  // Last to first, only the child given may go.
  SceneObject& root = scene.Root();
  EXPECT_THROW(QFrame::Extend::ForeachChildrenInverted(root, [&](SceneObject&) { root.CreateChild("new"); }),
               std::logic_error);
}

}  // namespace
