// Tests of scene files and templates: building trees, setting fields, references and problems.
#include "platform/scene_loader.h"

#include <gmock/gmock.h>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "platform/component_registry.h"
#include "platform/diagnostic_log.h"
#include "platform/scene.h"

namespace {

using platform::Handle;
using platform::Scene;
using platform::SceneLoader;
using platform::SceneObject;
using testing::ElementsAre;
using testing::HasSubstr;

// Checks how SceneLoader turns JSON text into objects with components, and what it reports when
// the text is wrong. A test parses a text, builds it into a scene with LoadInto or under a chosen
// parent with Instantiate, then compares the resulting tree and the loader's list of problems.
// Text that cannot be read gives a null result, while a fault inside a readable text is listed and
// the rest is still built. The component types defined here must be registered before a text can
// name them, and template files come from a map in memory instead of the disk.
class Target : public platform::Component {
 public:
  int count = 0;
  std::string label;
};

// A component with one field of each kind, recording what OnCreate saw.
class Configured : public platform::Component {
 public:
  // Not zero, so that a test can tell a default that was kept from a value that was cleared.
  int count = 1;
  float speed = 0;
  bool flag = false;
  std::string text;
  platform::Color tint;
  platform::Vector2Int cell;
  std::vector<std::string> names;
  Handle<SceneObject> other;
  Handle<Target> target;
  platform::TemplateRef row;
  // Written once by OnCreate, so it keeps what was true at that moment even though target can be
  // read later too.
  bool referenceSetAtCreation = false;

  // The names given here are the keys that "fields" may hold in the JSON, matched with their case,
  // and also the names from which a suggestion for a misspelt key is drawn.
  void DescribeFields(platform::FieldVisitor& visitor) override {
    visitor.Field("count", count);
    visitor.Field("speed", speed);
    visitor.Field("flag", flag);
    visitor.Field("text", text);
    visitor.Field("tint", tint);
    visitor.Field("cell", cell);
    visitor.Field("names", names);
    visitor.Field("other", other);
    visitor.Field("target", target);
    visitor.Field("row", row);
  }

 protected:
  void OnCreate() override { referenceSetAtCreation = static_cast<bool>(target); }
};

// The test framework makes a new fixture for each test, so the map and the scene start out empty
// every time, while the component registry is shared by the tests of one process.
class SceneLoaderTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::DiagnosticLog::SetEcho(false);
    // The string is what "type" names in the JSON and what follows the # in a reference, as in
    // "Panels/Save#Target".
    platform::ComponentRegistry::Register<Configured>("Configured");
    platform::ComponentRegistry::Register<Target>("Target");
  }

  SceneLoader MakeLoader() {
    // The callback holds this and looks into the map when it is called, so the loader must not
    // outlive the fixture, and a file added after MakeLoader is still found.
    return SceneLoader([this](std::string_view path) -> std::optional<std::string> {
      auto found = files.find(std::string(path));
      // No value means that there is no such file, which the loader reports as a problem; an empty
      // string would be a file without content.
      if (found == files.end()) return std::nullopt;
      return found->second;
    });
  }

  // Template texts by the path that a field uses for them, such as "Templates/Row", without a file
  // extension.
  std::map<std::string, std::string> files;
  Scene scene;
};

TEST_F(SceneLoaderTest, BuildsTreeWithFieldsAndForwardReferences) {
  files["Templates/Row"] = R"({ "name": "Row", "children": [ { "name": "Label" } ] })";
  SceneLoader loader = MakeLoader();
  // Holder stands before Panels but refers to objects inside it, so its references can only be
  // resolved once the whole tree has been built.
  auto file = loader.Parse(R"({
    "name": "Game",
    "children": [
      { "name": "Holder", "transform": { "position": [1, 2], "scale": [2, 2] },
        "components": [ { "type": "Configured", "fields": {
          "count": 7, "speed": 1.5, "flag": true, "text": "你好", "tint": "#FF000080",
          "cell": { "x": 3, "y": 4 }, "names": ["a", "b"],
          "other": "Panels/Save", "target": "Panels/Save#Target", "row": "Templates/Row" } } ] },
      { "name": "Panels", "children": [
        { "name": "Save", "active": false, "rect": { "size": [100, 50] },
          "components": [ { "type": "Target" } ] } ] }
    ] })",
                           "test");
  ASSERT_TRUE(file);
  loader.LoadInto(scene, *file);
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(loader.Problems().empty()) << loader.Problems().front().ToString();

  EXPECT_EQ(scene.Root().Name(), "Game");
  SceneObject* holder = scene.Root().FindPath("Holder");
  ASSERT_NE(holder, nullptr);
  auto* configured = holder->GetComponent<Configured>();
  ASSERT_NE(configured, nullptr);
  EXPECT_EQ(configured->count, 7);
  EXPECT_FLOAT_EQ(configured->speed, 1.5f);
  EXPECT_TRUE(configured->flag);
  EXPECT_EQ(configured->text, "你好");
  // The last two hex digits of #FF000080 are the alpha: 0x80 is 128, and 128 / 255 is about 0.502.
  EXPECT_NEAR(configured->tint.a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(configured->cell, (platform::Vector2Int{3, 4}));
  EXPECT_EQ(configured->names, (std::vector<std::string>{"a", "b"}));
  SceneObject* save = scene.Root().FindPath("Panels/Save");
  EXPECT_EQ(configured->other.Get(), save);
  // With "#Target" the reference leads to the component on the object; the same path without it,
  // in "other", leads to the object itself.
  EXPECT_EQ(configured->target.Get(), save->GetComponent<Target>());
  EXPECT_TRUE(configured->referenceSetAtCreation);  // references are set before any handler runs
  // The file gives two numbers for the position, and z stays 0.
  EXPECT_EQ(holder->LocalTransform().position, (platform::Vector3{1, 2, 0}));
  // Save is inactive, yet both FindPath and the references above reach it.
  EXPECT_FALSE(save->ActiveSelf());
  EXPECT_FLOAT_EQ(save->Rect().size.x, 100);

  ASSERT_TRUE(configured->row);
  // The second argument is the parent of the new object. The path checked below begins under the
  // scene's root, so the root's name "Game" is not part of it.
  SceneObject* row = loader.Instantiate(*configured->row.loaded, *save);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->Path(), "Panels/Save/Row");
  EXPECT_NE(row->FindChild("Label"), nullptr);
}

TEST_F(SceneLoaderTest, ProblemsAreReportedAndTheRestIsBuilt) {
  SceneLoader loader = MakeLoader();
  auto file = loader.Parse(R"({
    "name": "Game",
    "components": [ { "type": "NoSuchType" } ],
    "children": [
      { "name": "A", "components": [ { "type": "Configured", "fields": {
          "count": "seven", "speed": 2, "unknown": 1, "target": "Nowhere#Target", "row": "Templates/Missing" } } ] },
      { "name": "B" }
    ] })",
                           "scene-file");
  ASSERT_TRUE(file);
  loader.LoadInto(scene, *file);
  std::vector<std::string> problems;
  for (const auto& problem : loader.Problems()) problems.push_back(problem.ToString());
  // The matchers must pair off one to one with the problems, in whichever order, so an extra or a
  // lost problem fails too. The one bad "row" gives two of the six: one for the missing template
  // and one for the field that wanted it.
  EXPECT_THAT(problems,
              testing::UnorderedElementsAre(HasSubstr("unknown component type 'NoSuchType'"),
                                            HasSubstr("A#Configured.count: expected a 32-bit integer, found a string"),
                                            HasSubstr("A#Configured.unknown: no such field"),
                                            HasSubstr("A#Configured.target: no object at 'Nowhere#Target'"),
                                            HasSubstr("Templates/Missing"), HasSubstr("A#Configured.row")));
  auto* configured = scene.Root().FindPath("A")->GetComponent<Configured>();
  EXPECT_EQ(configured->count, 1);  // the default stays
  // A whole number is accepted for a float field, and the faulty fields around it do not keep it
  // from being set.
  EXPECT_FLOAT_EQ(configured->speed, 2);
  EXPECT_NE(scene.Root().FindPath("B"), nullptr);
}

// A misspelt member of an object, its rect or transform, a component entry, a component type or
// a field is reported with the nearest name it may have; a name near none gets no suggestion.
TEST_F(SceneLoaderTest, UnknownMembersAreReportedWithTheNearestKnownName) {
  SceneLoader loader = MakeLoader();
  auto file = loader.Parse(R"({
    "name": "Game", "childern": [],
    "children": [
      { "name": "A", "rect": { "sise": [1, 2] }, "transform": { "positon": [1, 2] },
        "components": [ { "type": "Configurd" }, { "type": "Target", "feilds": {} },
                        { "type": "Configured", "fields": { "conut": 3, "Speed": 2, "zzzzzzzz": 1 } } ] }
    ] })",
                           "story");
  ASSERT_TRUE(file);
  loader.LoadInto(scene, *file);
  std::vector<std::string> problems;
  for (const auto& problem : loader.Problems()) problems.push_back(problem.ToString());
  // Whole messages are compared here: the source name given to Parse, the object's path with the
  // component after #, the member, then the problem. Indexes count from 0 within the object's own
  // list, so components[1] is the second entry of A. "Speed" is unknown although only its case
  // differs from "speed".
  EXPECT_THAT(problems,
              testing::UnorderedElementsAre("story: Game: childern: no such member (did you mean `children`?)",
                                            "story: A: rect.sise: no such member (did you mean `size`?)",
                                            "story: A: transform.positon: no such member (did you mean `position`?)",
                                            "story: A: unknown component type 'Configurd' (did you mean `Configured`?)",
                                            "story: A: components[1].feilds: no such member (did you mean `fields`?)",
                                            "story: A#Configured.conut: no such field (did you mean `count`?)",
                                            "story: A#Configured.Speed: no such field (did you mean `speed`?)",
                                            "story: A#Configured.zzzzzzzz: no such field"));
}

// A number beyond the float range would become infinity: it is a problem, and the value stays.
TEST_F(SceneLoaderTest, NumbersBeyondTheFloatRangeAreReportedAndLeaveTheDefault) {
  // One row holds a single number that fits a double but not a float, so a row must give exactly
  // one problem.
  struct Case {
    const char* object;  // the members of the object "A" besides its name
    const char* problem;
  };
  const Case cases[] = {
      {R"("components": [ { "type": "Configured", "fields": { "speed": 1e39 } } ])",
       "A#Configured.speed: expected a number within the float range (±3.4028235e+38), found the number 1e+39"},
      {R"("components": [ { "type": "Configured", "fields": { "speed": -4e38 } } ])",
       "A#Configured.speed: expected a number within the float range (±3.4028235e+38), found the number -4e+38"},
      {R"("components": [ { "type": "Configured", "fields": { "tint": [1, 1e39, 0] } } ])",
       "A#Configured.tint: expected a number within the float range (±3.4028235e+38), found the number 1e+39"},
      {R"("transform": { "position": [0, 1e39] })",
       "A: transform.position: expected a number within the float range (±3.4028235e+38), found the number 1e+39"},
      {R"("transform": { "rotation": 1e300 })",
       "A: transform.rotation: expected a number within the float range (±3.4028235e+38), found the number 1e+300"},
      {R"("transform": { "scale": {"x": 1, "y": 1e39} })",
       "A: transform.scale: expected a number within the float range (±3.4028235e+38), found the number 1e+39"},
      {R"("rect": { "size": [1e39, 1] })",
       "A: rect.size: expected a number within the float range (±3.4028235e+38), found the number 1e+39"},
  };
  for (const Case& c : cases) {
    SceneLoader loader = MakeLoader();
    // Doubled braces are fmt's way of writing a plain one, so only the single {} is replaced, here
    // by the members of A.
    auto parsed = loader.Parse(fmt::format(R"({{ "name": "Game", "children": [ {{ "name": "A", {} }} ] }})", c.object),
                               "scene-file");
    ASSERT_TRUE(parsed) << c.object;
    // A scene for each case, so that FindPath("A") cannot find an object built by an earlier one.
    Scene built("Built");
    loader.LoadInto(built, *parsed);
    std::vector<std::string> problems;
    for (const auto& problem : loader.Problems()) problems.push_back(problem.path + ": " + problem.problem);
    EXPECT_THAT(problems, ElementsAre(HasSubstr(c.problem))) << c.object;
    SceneObject* a = built.Root().FindPath("A");
    ASSERT_NE(a, nullptr) << c.object;
    EXPECT_EQ(a->LocalTransform().position, (platform::Vector3{0, 0, 0})) << c.object;
    EXPECT_EQ(a->LocalTransform().rotation, 0.0f) << c.object;
    // Only the rows with "components" make a Configured; for the transform and rect rows the
    // pointer is null and these checks are skipped.
    if (auto* configured = a->GetComponent<Configured>()) {
      EXPECT_EQ(configured->speed, 0.0f) << c.object;
      // The row [1, 1e39, 0] has a valid first number, but the colour must stay at its default as
      // a whole and not be half set.
      EXPECT_EQ(configured->tint, platform::Color{}) << c.object;
    }
  }
}

// Numbers that no double holds, and NaN or Infinity, are not JSON the parser takes.
TEST_F(SceneLoaderTest, NumbersNoDoubleHoldsAreUnreadableJson) {
  // 1e400 lies above the largest double, about 1.8e308; the other three are words that JSON does
  // not have.
  for (const char* number : {"1e400", "NaN", "Infinity", "-Infinity"}) {
    SceneLoader loader = MakeLoader();
    EXPECT_EQ(loader.Parse(fmt::format(R"({{ "name": "Game", "transform": {{ "rotation": {} }} }})", number), "f"),
              nullptr)
        << number;
    // Stops the test here if the list is empty, as front() below needs an element.
    ASSERT_EQ(loader.Problems().size(), 1u) << number;
    EXPECT_THAT(loader.Problems().front().problem, HasSubstr("unreadable JSON")) << number;
  }
}

TEST_F(SceneLoaderTest, ARectanglesAnchorIsReadAndAMalformedOneReported) {
  SceneLoader loader = MakeLoader();
  auto file = loader.Parse(R"({ "name": "Game", "children": [
      { "name": "Top", "rect": { "size": [10, 10], "anchor": [0.5, 1] } },
      { "name": "Plain", "rect": { "size": [10, 10] } },
      { "name": "Bad", "rect": { "anchor": "top" } } ] })",
                           "scene-file");
  ASSERT_TRUE(file);
  loader.LoadInto(scene, *file);
  ASSERT_EQ(loader.Problems().size(), 1u);
  EXPECT_THAT(loader.Problems().front().ToString(), HasSubstr("rect.anchor: expected [x, y]"));
  EXPECT_EQ(scene.Root().FindPath("Top")->Rect().anchor, (platform::Vector2{0.5f, 1.0f}));
  // A rectangle without an anchor is told apart from one anchored at (0, 0): the member itself
  // tests as false. A malformed anchor leaves it in that same state.
  EXPECT_FALSE(scene.Root().FindPath("Plain")->Rect().anchor);
  EXPECT_FALSE(scene.Root().FindPath("Bad")->Rect().anchor);
}

TEST_F(SceneLoaderTest, UnreadableJsonIsAProblemNotACrash) {
  SceneLoader loader = MakeLoader();
  EXPECT_EQ(loader.Parse("{ \"name\": ", "broken"), nullptr);
  // This is valid JSON, but a scene or template must be an object at the top, so the result is
  // null as well.
  EXPECT_EQ(loader.Parse("[1, 2]", "array"), nullptr);
  // Problems of several Parse calls gather in the same loader, in the order of the calls.
  ASSERT_EQ(loader.Problems().size(), 2u);
  EXPECT_THAT(loader.Problems()[0].ToString(), HasSubstr("broken"));
  EXPECT_THAT(loader.Problems()[0].problem, HasSubstr("unreadable JSON"));
}

TEST_F(SceneLoaderTest, TextNestedTooDeepIsUnreadableNotACrash) {
  SceneLoader loader = MakeLoader();
  // 1 << 20 is 1048576 open brackets. A parser that recursed once per level without a limit could
  // run out of stack on them, so the loader stops at a fixed depth.
  EXPECT_EQ(loader.Parse(std::string(1 << 20, '['), "deep"), nullptr);
  // The second brace already stands where a key must, so this text is broken before it is deep;
  // only the null result and the number of problems are checked for it.
  EXPECT_EQ(loader.Parse(std::string(1 << 20, '{'), "deep objects"), nullptr);
  ASSERT_EQ(loader.Problems().size(), 2u);
  EXPECT_THAT(loader.Problems()[0].problem, HasSubstr("nested deeper than 128 levels"));
}

TEST_F(SceneLoaderTest, ComponentEntriesThatAreNotObjectsAreReportedAndSkipped) {
  SceneLoader loader = MakeLoader();
  // The first four entries are not objects and the fifth is an object without a "type", which gets
  // a message of its own. The 7 among the children is the sixth problem.
  auto parsed = loader.Parse(R"({ "name": "Story", "components": [ 5, "x", null, [], {} ],
                                  "children": [ { "name": "Kept" }, 7 ] })",
                             "story");
  ASSERT_NE(parsed, nullptr);
  SceneObject& object = *loader.Instantiate(*parsed, scene.Root());
  EXPECT_EQ(object.Name(), "Story");
  EXPECT_TRUE(object.Components().empty());
  EXPECT_NE(object.FindChild("Kept"), nullptr);
  std::vector<std::string> problems;
  for (const auto& problem : loader.Problems()) problems.push_back(problem.ToString());
  // The order counts here: the component entries as they stand in the list, then the child.
  EXPECT_THAT(
      problems,
      ElementsAre(HasSubstr("components[0]: expected an object"), HasSubstr("components[1]: expected an object"),
                  HasSubstr("components[2]: expected an object"), HasSubstr("components[3]: expected an object"),
                  HasSubstr("each entry needs a \"type\""), HasSubstr("expected an object")));
}

TEST_F(SceneLoaderTest, ATransformOrRectThatIsNotAnObjectIsReportedAndTheObjectStillBuilds) {
  // The raw string keeps its inner quotes, so the first value is a JSON string and not a bare
  // word.
  for (const char* value : {R"("DanmageText")", "5", "[1, 2]", "null", "true"}) {
    SceneLoader loader = MakeLoader();
    // {0} is used twice, so one value becomes both the rect of A and the transform of B, which
    // makes two problems in each pass.
    const std::string text = fmt::format(R"({{ "name": "A", "rect": {0},
        "children": [ {{ "name": "B", "transform": {0} }} ] }})",
                                         value);
    auto parsed = loader.Parse(text, "bad");
    ASSERT_NE(parsed, nullptr) << value;
    // Each pass adds one more A under the same root, so the checks use the returned object and do
    // not look it up by name.
    SceneObject& object = *loader.Instantiate(*parsed, scene.Root());
    EXPECT_NE(object.FindChild("B"), nullptr) << value;
    std::vector<std::string> problems;
    for (const auto& problem : loader.Problems()) problems.push_back(problem.ToString());
    EXPECT_THAT(problems,
                ElementsAre(HasSubstr("rect: expected an object"), HasSubstr("transform: expected an object")))
        << value;
  }
}

TEST_F(SceneLoaderTest, TemplateReferencesAreRelativeToTheTemplate) {
  SceneLoader loader = MakeLoader();
  // "Icon" is looked up from the template's own root object, while the leading slash in
  // "/Global#Target" starts at the root of the scene.
  auto rowTemplate = loader.Parse(R"({ "name": "Row",
      "components": [ { "type": "Configured", "fields": { "other": "Icon", "target": "/Global#Target" } } ],
      "children": [ { "name": "Icon" } ] })",
                                  "row");
  // Global stands in the scene before the template is instantiated, so that the reference to it
  // can be resolved at that time.
  SceneObject& global = scene.Root().CreateChild("Global");
  global.AddComponent<Target>();
  SceneObject& list = scene.Root().CreateChild("List");
  // The parsed template is used twice and gives two objects of the same name under one parent.
  // Each must refer to its own Icon, and both may share the one Global.
  SceneObject* first = loader.Instantiate(*rowTemplate, list);
  SceneObject* second = loader.Instantiate(*rowTemplate, list);
  EXPECT_EQ(first->GetComponent<Configured>()->other.Get(), first->FindChild("Icon"));
  EXPECT_EQ(second->GetComponent<Configured>()->other.Get(), second->FindChild("Icon"));
  EXPECT_EQ(second->GetComponent<Configured>()->target.Get(), global.GetComponent<Target>());
  EXPECT_TRUE(loader.Problems().empty());
}

}  // namespace
