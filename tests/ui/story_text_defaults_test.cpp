// Tests of the defaults a story's texts get: what the story leaves out is filled in, what it sets is kept.
#include "ui/story_text_defaults.h"

#include <gtest/gtest.h>

#include "app/game_components.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/ui/ui_text.h"

namespace {

// Puts a Text with the fields of each case into a small story, passes the story through
// WithStoryTextDefaults, loads the result into a scene and reads the finished component. A case
// holds the fields as the story writes them, followed by the values expected after loading.
// Checking the loaded component shows both that the defaults were added and that the loader
// accepts them.
struct StoryCase {
  const char* label;
  const char* fields;  // the Text component's fields in the story
  int fontSize;
  float lineSpacing;
  platform::TextAnchor alignment;
};

class StoryTextDefaultsTest : public testing::TestWithParam<StoryCase> {};

// The story's text one level down, built as the story panel builds it.
TEST_P(StoryTextDefaultsTest, TextsGetTheStorysLookWhereTheySetNone) {
  platform::ObjectTemplate story;
  story.source = "Die.scene.json";
  // The case's fields are pasted in as they are, so they must form a complete JSON object, braces
  // included.
  const std::string json = std::string(R"({ "name": "Die", "children": [ { "name": "Page", "children": [)") +
                           R"({ "name": "Words", "components": [ { "type": "Text", "fields": )" + GetParam().fields +
                           R"( } ] } ] } ] })";
  story.document.Parse(json.c_str());
  ASSERT_FALSE(story.document.HasParseError()) << json;

  // The loader can build a Text only once its type is registered, so this comes before loading.
  stairwise::RegisterGameComponents();
  platform::Scene scene;
  platform::SceneLoader loader;
  // The text lies two levels below the story's root, so the defaults have to reach nested
  // children.
  platform::SceneObject* shown = loader.Instantiate(stairwise::WithStoryTextDefaults(story), scene.Root());
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(loader.Problems().empty());
  const auto* text = shown->FindPath("Page/Words")->GetComponent<platform::Text>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "勇者倒下了");
  // Each field is settled by itself: a story that sets just the size 18 keeps it and still gets
  // the default spacing and centring.
  EXPECT_EQ(text->fontSize, GetParam().fontSize);
  EXPECT_FLOAT_EQ(text->lineSpacing, GetParam().lineSpacing);
  EXPECT_EQ(text->alignment, GetParam().alignment);
}

// The label becomes part of the test's name, so labels must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Stories, StoryTextDefaultsTest,
    testing::Values(
        StoryCase{"NothingSet", R"({ "text": "勇者倒下了" })", stairwise::kStoryFontSize, stairwise::kStoryLineSpacing,
                  platform::TextAnchor::MiddleCenter},
        StoryCase{"AllSet", R"({ "text": "勇者倒下了", "fontSize": 40, "lineSpacing": 1.1, "alignment": "UpperLeft" })",
                  40, 1.1f, platform::TextAnchor::UpperLeft},
        StoryCase{"OnlyTheSizeSet", R"({ "text": "勇者倒下了", "fontSize": 18 })", 18, stairwise::kStoryLineSpacing,
                  platform::TextAnchor::MiddleCenter}),
    [](const testing::TestParamInfo<StoryCase>& testCase) { return std::string(testCase.param.label); });

}  // namespace
