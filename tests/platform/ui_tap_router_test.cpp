// Tests of the tap router: which UI element takes a tap, what reaches the world, and the input step.
#include "platform/ui/tap_router.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "platform/canvas_group.h"
#include "platform/diagnostic_log.h"
#include "platform/scene.h"
#include "platform/scene_loader.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/tap_catcher.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_components.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "support/ui_rects.h"

namespace {

using platform::Button;
using platform::SceneObject;
using platform::TapOutcome;
using platform::Vector2;
using platform_test::AddRectChild;

// A 1080 × 1920 screen at one pixel per unit. Every rectangle has its pivot at the bottom-left
// corner, so a child's position is its corner's offset from its parent's corner.
class TapRouterTest : public testing::Test {
 protected:
  TapRouterTest() {
    // Pixel size equals the canvas rectangle here, which is what makes one unit one pixel in the
    // tests that leave the canvas alone.
    canvas.pixelSize = {1080, 1920};
    router.SetWorldTapHandler([this](Vector2 point) { worldTaps.push_back(point); });
    platform::DiagnosticLog::SetEcho(false);
  }

  SceneObject& Box(SceneObject& parent, const std::string& name, Vector2 corner, Vector2 size) {
    return AddRectChild(parent, name, corner, size, {0, 0});
  }
  // A button with an image of its own that records its clicks by name.
  Button& AddButton(SceneObject& parent, const std::string& name, Vector2 corner, Vector2 size) {
    SceneObject& object = Box(parent, name, corner, size);
    object.AddComponent<platform::Image>();
    auto* button = object.AddComponent<Button>();
    // The name is copied into the listener, which is called long after the argument has gone.
    button->onClick.AddListener([this, name] { clicks.push_back(name); });
    return *button;
  }
  // A full-screen panel that swallows taps, as the input gate's pause panel does.
  SceneObject& AddPausePanel() {
    SceneObject& panel = Box(canvasObject, "pause_Panel", {0, 0}, {1080, 1920});
    panel.AddComponent<platform::TapCatcher>();
    return panel;
  }

  // The scene comes first because the canvas and the router are built from it, and members are
  // destroyed in reverse, so the router goes before the scene it was given.
  platform::Scene scene;
  SceneObject& canvasObject = Box(scene.Root(), "Canvas", {0, 0}, {1080, 1920});
  platform::Canvas& canvas = *canvasObject.AddComponent<platform::Canvas>();
  platform::TapRouter router{scene};
  std::vector<Vector2> worldTaps;
  std::vector<std::string> clicks;
};

// The point is in screen pixels, and clicked names the single button expected to record the tap.
struct TopmostCase {
  const char* name;
  Vector2 point;
  const char* clicked;
};

class TopmostTest : public TapRouterTest, public testing::WithParamInterface<TopmostCase> {
 protected:
  // Back covers 100…300 on both axes and its child Corner 100…150; its child Reach covers x
  // 250…350 and y 150…250, beyond Back's right edge. Front, a later sibling of Back, covers
  // 200…400 and so lies over part of Reach.
  TopmostTest() {
    // Child corners count from Back's corner at (100, 100), so Reach's (150, 50) becomes (250,
    // 150) on the screen.
    Button& back = AddButton(canvasObject, "Back", {100, 100}, {200, 200});
    AddButton(back.Object(), "Corner", {0, 0}, {50, 50});
    AddButton(back.Object(), "Reach", {150, 50}, {100, 100});
    AddButton(canvasObject, "Front", {200, 200}, {200, 200});
  }
};

TEST_P(TopmostTest, TheLastDrawnElementUnderThePointTakesTheTap) {
  EXPECT_EQ(router.RouteTap(GetParam().point), TapOutcome::Clicked);
  // Comparing the whole list also proves that the buttons lying underneath were not clicked as
  // well.
  EXPECT_EQ(clicks, (std::vector<std::string>{GetParam().clicked}));
  EXPECT_TRUE(worldTaps.empty());
}

// At (260, 230) both Reach and Front contain the point, and Front wins: a later sibling covers the
// whole subtree of an earlier one, however deep. The point (320, 170) lies outside Back, whose
// right edge is at 300, yet Reach still takes it, so a plain parent does not clip its children.
INSTANTIATE_TEST_SUITE_P(Points, TopmostTest,
                         testing::Values(TopmostCase{"OnlyTheEarlierSibling", {150, 180}, "Back"},
                                         TopmostCase{"LaterSiblingOverEarlier", {250, 250}, "Front"},
                                         TopmostCase{"ChildOverItsParent", {120, 120}, "Corner"},
                                         TopmostCase{"DeeperChildOverItsParent", {260, 170}, "Reach"},
                                         TopmostCase{"LaterSiblingOverADeeperChildOfAnEarlierOne", {260, 230}, "Front"},
                                         TopmostCase{"ChildReachingBeyondItsParent", {320, 170}, "Reach"}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(TapRouterTest, TapsWithNoUiUnderThemReachTheWorldHandler) {
  AddButton(canvasObject, "Home_Btn", {0, 1800}, {120, 120});
  EXPECT_EQ(router.RouteTap({540, 700}), TapOutcome::World);
  // A point outside the screen is not filtered out; it goes to the world handler like any other
  // miss.
  EXPECT_EQ(router.RouteTap({-5, 5000}), TapOutcome::World);
  ASSERT_EQ(worldTaps.size(), 2u);
  EXPECT_EQ(worldTaps[0], (Vector2{540, 700}));
  EXPECT_TRUE(clicks.empty());
}

TEST_F(TapRouterTest, APausePanelSwallowsTapsUntilItIsHidden) {
  AddButton(canvasObject, "Undo_Btn", {500, 500}, {100, 100});
  SceneObject& pause = AddPausePanel();
  // The panel was added after the button and so lies over it. Caught means the tap ended in the UI
  // without a click, so neither list may grow.
  EXPECT_EQ(router.RouteTap({550, 550}), TapOutcome::Caught);
  EXPECT_EQ(router.RouteTap({10, 10}), TapOutcome::Caught);
  EXPECT_TRUE(clicks.empty());
  EXPECT_TRUE(worldTaps.empty());

  pause.SetActive(false);
  EXPECT_EQ(router.RouteTap({550, 550}), TapOutcome::Clicked);
  EXPECT_EQ(router.RouteTap({10, 10}), TapOutcome::World);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Undo_Btn"}));
  EXPECT_EQ(worldTaps.size(), 1u);
}

// Save and its button remain active themselves; only their ancestor is hidden. Routing must
// therefore respect the state of the whole chain, not just the element's own flag.
TEST_F(TapRouterTest, NothingInsideAHiddenPanelCatches) {
  SceneObject& panel = Box(canvasObject, "Panels", {0, 0}, {1080, 1920});
  SceneObject& save = Box(panel, "Save", {0, 0}, {1080, 1920});
  save.AddComponent<platform::Image>();
  AddButton(save, "next_Btn", {100, 100}, {100, 100});
  panel.SetActive(false);
  EXPECT_EQ(router.RouteTap({150, 150}), TapOutcome::World);
  EXPECT_TRUE(clicks.empty());
}

// Being non-interactable stops the click but does not make the button's image transparent to taps.
// If the tap fell through, pressing a greyed-out button would act on the world behind it.
TEST_F(TapRouterTest, AButtonUnderANonInteractableGroupIsNotClickedButStillCatches) {
  SceneObject& panel = Box(canvasObject, "OptionPanel", {0, 0}, {400, 400});
  auto* group = panel.AddComponent<platform::CanvasGroup>();
  group->interactable = false;
  AddButton(panel, "HandBook_Btn", {0, 0}, {100, 100});
  EXPECT_EQ(router.RouteTap({50, 50}), TapOutcome::Caught);
  EXPECT_TRUE(clicks.empty());
  EXPECT_TRUE(worldTaps.empty());
}

// The same rule with the button's own flag: the image catches the tap, and the refused click must
// not turn it into a world tap.
TEST_F(TapRouterTest, AnUnusableButtonCatchesWithoutClicking) {
  AddButton(canvasObject, "Shop_Btn", {0, 0}, {100, 100}).interactable = false;
  EXPECT_EQ(router.RouteTap({50, 50}), TapOutcome::Caught);
  EXPECT_TRUE(clicks.empty());
  EXPECT_TRUE(worldTaps.empty());
}

TEST_F(TapRouterTest, AGroupThatLetsTapsThroughHidesItsCatchersFromTaps) {
  AddButton(canvasObject, "Bag_Btn", {0, 0}, {100, 100});
  SceneObject& cover = Box(canvasObject, "Fade", {0, 0}, {1080, 1920});
  // Neither the image's zero alpha nor the group's decides whether the cover catches; only
  // blocksRaycasts does, as the second half shows with both still at zero.
  cover.AddComponent<platform::Image>()->color.a = 0.0f;
  auto* group = cover.AddComponent<platform::CanvasGroup>();
  group->alpha = 0.0f;
  group->blocksRaycasts = false;  // at rest
  EXPECT_EQ(router.RouteTap({50, 50}), TapOutcome::Clicked);
  EXPECT_EQ(router.RouteTap({500, 500}), TapOutcome::World);

  group->blocksRaycasts = true;  // fading: transparent or not, the cover catches
  EXPECT_EQ(router.RouteTap({50, 50}), TapOutcome::Caught);
  EXPECT_EQ(router.RouteTap({500, 500}), TapOutcome::Caught);
  // Both counts date from the first two taps, so the blocked ones reached neither the button nor
  // the world.
  EXPECT_EQ(clicks.size(), 1u);
  EXPECT_EQ(worldTaps.size(), 1u);
}

// Four elements lie on top of the button, each letting the tap through for its own reason: an
// image and a raw image with raycastTarget off, a text left at its defaults, and a disabled
// catcher. One of them catching would be enough to lose the click.
TEST_F(TapRouterTest, DecorationsThatDoNotCatchLetTapsReachWhatIsBelow) {
  AddButton(canvasObject, "Jump_Btn", {0, 0}, {200, 200});
  SceneObject& icon = Box(canvasObject, "Icon", {0, 0}, {200, 200});
  icon.AddComponent<platform::Image>()->raycastTarget = false;
  SceneObject& label = Box(canvasObject, "Label", {0, 0}, {200, 200});
  label.AddComponent<platform::Text>()->text = "跳跃";
  SceneObject& photo = Box(canvasObject, "Photo", {0, 0}, {200, 200});
  photo.AddComponent<platform::RawImage>()->raycastTarget = false;
  SceneObject& disabled = Box(canvasObject, "Disabled", {0, 0}, {200, 200});
  disabled.AddComponent<platform::TapCatcher>()->SetEnabled(false);
  EXPECT_EQ(router.RouteTap({100, 100}), TapOutcome::Clicked);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Jump_Btn"}));
}

// Finding the hit element and finding the button are separate steps. The element must catch taps
// itself, then the search climbs from it to the nearest button, so S_Info's button wins over the
// row's and the row is not clicked as well.
TEST_F(TapRouterTest, TheNearestButtonAboveTheElementHitIsClicked) {
  SceneObject& row = Box(canvasObject, "Row", {0, 0}, {600, 100});
  auto* rowButton = row.AddComponent<Button>();
  rowButton->onClick.AddListener([this] { clicks.push_back("Row"); });
  SceneObject& icon = Box(row, "S_Icon", {10, 10}, {80, 80});
  icon.AddComponent<platform::Image>();
  SceneObject& info = Box(row, "S_Info", {500, 10}, {80, 80});
  info.AddComponent<platform::Image>();
  auto* infoButton = info.AddComponent<Button>();
  infoButton->onClick.AddListener([this] { clicks.push_back("S_Info"); });

  router.RouteTap({50, 50});   // the icon has no button: its row's
  router.RouteTap({540, 50});  // the info button's own
  router.RouteTap({300, 50});  // the row has no image: nothing catches there
  EXPECT_EQ(clicks, (std::vector<std::string>{"Row", "S_Info"}));
  EXPECT_EQ(worldTaps.size(), 1u);
}

// Unlike a plain parent, a scroll view clips. Below covers y 400…500 on the screen and contains
// the first tap at y = 450, but the viewport begins at 500, so the tap goes to the world. Inside
// covers 600…700, within the viewport, and is clicked.
TEST_F(TapRouterTest, RowsScrolledOutOfTheViewportDoNotCatch) {
  SceneObject& viewport = Box(canvasObject, "HandBook", {0, 500}, {600, 300});
  auto* view = viewport.AddComponent<platform::ScrollView>();
  SceneObject& content = Box(viewport, "Content", {0, 0}, {600, 300});
  view->content = &content;
  AddButton(content, "Inside", {0, 100}, {600, 100});
  AddButton(content, "Below", {0, -100}, {600, 100});  // under the viewport's bottom edge
  EXPECT_EQ(router.RouteTap({300, 450}), TapOutcome::World);
  EXPECT_EQ(router.RouteTap({300, 650}), TapOutcome::Clicked);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Inside"}));
}

// At half a pixel per unit the button covers x 100…150 and y 200…250 on the screen. The second
// tap, at (250, 450), would hit it only if layout units were mistaken for pixels.
TEST_F(TapRouterTest, ScaledCanvasesMeasureInLayoutUnits) {
  canvas.pixelSize = {540, 960};
  canvas.referenceResolution = {1080, 1920};  // half a pixel per unit
  AddButton(canvasObject, "Save_Btn", {200, 400}, {100, 100});
  EXPECT_EQ(router.RouteTap({120, 220}), TapOutcome::Clicked);
  EXPECT_EQ(router.RouteTap({250, 450}), TapOutcome::World);
}

// The order of the canvases under the root decides which is on top, just as with siblings inside
// one canvas. Once the overlay is hidden, the same tap falls through to the button below.
TEST_F(TapRouterTest, ALaterCanvasLiesOverAnEarlierOneAndAHiddenOneCatchesNothing) {
  AddButton(canvasObject, "Under", {0, 0}, {100, 100});
  SceneObject& overlay = Box(scene.Root(), "Overlay", {0, 0}, {1080, 1920});
  overlay.AddComponent<platform::Canvas>()->pixelSize = {1080, 1920};
  AddButton(overlay, "Over", {0, 0}, {100, 100});
  router.RouteTap({50, 50});
  overlay.SetActive(false);
  router.RouteTap({50, 50});
  EXPECT_EQ(clicks, (std::vector<std::string>{"Over", "Under"}));
}

// The inner canvas is reached through its parent and placed by its own rectangle, so Nested covers
// 500…550. The single entry in clicks also shows that it is not routed a second time as a canvas
// of its own.
TEST_F(TapRouterTest, ACanvasInsideACanvasIsAnOrdinaryRectangle) {
  SceneObject& inner = Box(canvasObject, "Inner", {500, 500}, {100, 100});
  inner.AddComponent<platform::Canvas>();
  AddButton(inner, "Nested", {0, 0}, {50, 50});
  router.RouteTap({510, 510});
  router.RouteTap({10, 10});
  EXPECT_EQ(clicks, (std::vector<std::string>{"Nested"}));
  EXPECT_EQ(worldTaps.size(), 1u);
}

TEST_F(TapRouterTest, TheInputStepHandsOverEverythingInPostingOrder) {
  std::vector<std::string> order;
  AddButton(canvasObject, "Btn", {0, 0}, {100, 100}).onClick.AddListener([&] {
    order.push_back("click");
    router.PostKey("down");  // posted during the step: waits for the next frame
  });
  // These handlers replace the fixture's own and write to one shared list, so the order across
  // taps and keys becomes visible.
  router.SetWorldTapHandler([&](Vector2) { order.push_back("world"); });
  router.SetKeyHandler([&](const std::string& key) { order.push_back(key); });
  router.Install();

  router.PostKey("up");
  router.PostTap({50, 50});
  router.PostTap({500, 500});
  router.PostKey("left");
  // Posting only queues the input; no handler may run before the scene steps.
  EXPECT_TRUE(order.empty());
  scene.Step(1.0f / 60);
  EXPECT_EQ(order, (std::vector<std::string>{"up", "click", "world", "left"}));
  // The click handler posted "down" while the queue was being worked off. It must stay pending, or
  // a handler that posts on every call could keep a single step running forever.
  EXPECT_TRUE(router.HasPending());
  scene.Step(1.0f / 60);
  EXPECT_EQ(order.back(), "down");
  EXPECT_FALSE(router.HasPending());
}

TEST_F(TapRouterTest, AFailingHandlerIsLoggedAndTheRestStillRuns) {
  // Messages logged by earlier tests are dropped first, so the check for "boom" can only be met by
  // this one.
  platform::DiagnosticLog::Clear();
  AddButton(canvasObject, "Broken", {0, 0}, {100, 100}).onClick.AddListener([] { throw std::runtime_error("boom"); });
  router.Install();
  router.PostTap({50, 50});
  router.PostTap({500, 500});
  // The exception must not escape from Step. The first tap hits the broken button, and the second,
  // over empty space, still has to reach the world handler in the same step.
  scene.Step(1.0f / 60);
  EXPECT_TRUE(platform::DiagnosticLog::Contains(platform::LogLevel::Error, "boom"));
  EXPECT_EQ(worldTaps.size(), 1u);
}

// Install leaves a step in the scene that may live longer than the router. The inner block
// destroys the router with a tap still queued, so the step must notice this and neither touch the
// router nor deliver the tap.
TEST(TapRouterLifetimeTest, AnInstalledStepOutlivingItsRouterDoesNothing) {
  platform::Scene scene;
  int worldTaps = 0;
  {
    platform::TapRouter router(scene);
    router.SetWorldTapHandler([&](Vector2) { ++worldTaps; });
    router.Install();
    router.PostTap({1, 1});
  }
  scene.Step(1.0f / 60);
  EXPECT_EQ(worldTaps, 0);
}

TEST_F(TapRouterTest, ScrollStepsMoveTheScrollViewUnderThePoint) {
  SceneObject& viewport = Box(canvasObject, "List", {0, 0}, {400, 400});
  viewport.AddComponent<platform::Image>();
  auto* view = viewport.AddComponent<platform::ScrollView>();
  view->scrollSensitivity = 30;
  // Content of 1000 in a viewport of 400 leaves 600 to scroll, so the result below is not affected
  // by clamping.
  SceneObject& content = AddRectChild(viewport, "Content", {0, 0}, {400, 1000}, {0, 1});
  view->content = &content;
  router.Install();
  // Two steps at a sensitivity of 30 give 60. The second post lies outside the 400 × 400 viewport;
  // if it counted too, the position would be 60 + 150 = 210.
  router.PostScroll({200, 200}, 2);
  router.PostScroll({800, 800}, 5);  // over nothing
  scene.Step(1.0f / 60);
  EXPECT_FLOAT_EQ(view->VerticalPosition(), 60.0f);
}

// The scene-file names of the UI fields, end to end: a screen loaded from JSON and tapped.
TEST(TapRouterSceneTest, AScreenLoadedFromASceneFileRoutesTaps) {
  platform::DiagnosticLog::SetEcho(false);
  // The scene text names component types by string, so they are registered before it is loaded.
  platform::RegisterUiComponents();
  platform::Scene scene;
  platform::SceneLoader loader;
  // The canvas gives pixelSize as an object with x and y but referenceResolution as an array. Both
  // notations have to load, because the half scale the taps rely on is 540 / 1080.
  const auto file = loader.Parse(R"({
    "name": "Game",
    "children": [ {
      "name": "Canvas", "rect": { "pivot": [0, 0] },
      "components": [ { "type": "Canvas", "fields": { "pixelSize": { "x": 540, "y": 960 },
                                                     "referenceResolution": [1080, 1920] } } ],
      "children": [
        { "name": "Ok_Btn", "rect": { "position": [100, 100], "size": [200, 100], "pivot": [0, 0] },
          "components": [ { "type": "Image", "fields": { "sprite": "Sprites/UI/button", "color": "#FF000080" } },
                          { "type": "Button", "fields": { "interactable": true } } ],
          "children": [ { "name": "Label", "rect": { "size": [200, 100] },
                          "components": [ { "type": "Text", "fields": { "text": "<color=red>确定</color>",
                              "fontSize": 32, "alignment": "MiddleCenter" } } ] } ] },
        { "name": "Cover", "rect": { "size": [1080, 1920], "pivot": [0, 0] },
          "components": [ { "type": "CanvasGroup", "fields": { "blocksRaycasts": false, "alpha": 0 } },
                          { "type": "TapCatcher" } ] }
      ] } ]
  })",
                                 "test");
  // These are ASSERT checks because the next lines dereference the results. The message reads the
  // first problem only when the assertion fails, so front() is not called on an empty list.
  ASSERT_NE(file, nullptr);
  loader.LoadInto(scene, *file);
  ASSERT_TRUE(loader.Problems().empty()) << loader.Problems().front().ToString();

  // The path starts below the root, so the scene's own name, Game, is not part of it.
  SceneObject* ok = scene.Root().FindPath("Canvas/Ok_Btn");
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->GetComponent<platform::Image>()->Sprite(), "Sprites/UI/button");
  const auto* label = ok->FindChild("Label")->GetComponent<platform::Text>();
  // PlainText leaves out the colour tags that the text field contains.
  EXPECT_EQ(label->PlainText(), "确定");
  EXPECT_EQ(label->alignment, platform::TextAnchor::MiddleCenter);
  int clicks = 0;
  ok->GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });

  platform::TapRouter router(scene);
  EXPECT_EQ(router.RouteTap({60, 60}), TapOutcome::Clicked);  // layout (120, 120) at half scale
  // This point is (400, 400) in layout units, beyond the button's 100…300 by 100…200. The
  // full-size Cover lies there, but its group lets taps through at first.
  EXPECT_EQ(router.RouteTap({200, 200}), TapOutcome::World);
  // Cover is a later sibling of the button, so once its group blocks taps it catches the very
  // point that clicked before. The click count stays at 1.
  scene.Root().FindPath("Canvas/Cover")->GetComponent<platform::CanvasGroup>()->blocksRaycasts = true;
  EXPECT_EQ(router.RouteTap({60, 60}), TapOutcome::Caught);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
