// TextField: typed UTF-8 text is appended whole, Backspace takes whole characters, controls are dropped.
#include <gtest/gtest.h>

#include "editor/text_field.h"

namespace {

TEST(TextField, TypingAndBackspaceWorkInWholeCharacters) {
  struct Case {
    const char* start;
    const char* typed;
    int backspaces;
    const char* text;
  };
  const Case cases[] = {
      {"", "第二层", 0, "第二层"},
      {"第二层", "", 1, "第二"},
      {"ab", "😀", 1, "ab"},           // four bytes go at once
      {"a", "\tb\nc\x7f", 0, "abc"},  // controls are not text
      {"a", "\xE4\xB8", 0, "a"},      // a broken sequence is dropped
      {"", "", 3, ""},
      {"é", "", 1, ""},
  };
  for (const Case& c : cases) {
    editor::TextField field;
    field.Begin(c.start);
    field.Type(c.typed);
    for (int i = 0; i < c.backspaces; ++i) field.Backspace();
    EXPECT_EQ(field.Text(), c.text) << c.start << " + " << c.typed;
  }
}

TEST(TextField, ACompositionShowsUntilTypedAndTheLengthIsCapped) {
  editor::TextField field;
  field.Begin("塔");
  field.Compose("ceng");
  EXPECT_EQ(field.Shown(), "塔[ceng]|");
  field.Type("层");
  EXPECT_EQ(field.Composition(), "");
  EXPECT_EQ(field.Shown(), "塔层|");
  field.Type(std::string(100, 'x'));
  EXPECT_EQ(editor::Utf8Length(field.Text()), editor::TextField::kMaxCharacters);
}

}  // namespace
