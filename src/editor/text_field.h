// TextField: a line of text being typed, with what an input method is still composing.
#pragma once

#include <string>
#include <string_view>

namespace editor {

// The text grows at its end: typed text is appended, Backspace takes the last character (a
// whole UTF-8 sequence, so a Chinese character goes at once). Control characters and broken
// UTF-8 in typed text are dropped. An input method's composition is shown after the text
// until it is committed (typed) or given up (an empty composition).
class TextField {
 public:
  static constexpr std::size_t kMaxCharacters = 40;

  void Begin(std::string text);
  void Type(std::string_view typed);
  void Compose(std::string composing) { composition_ = std::move(composing); }
  void Backspace();

  const std::string& Text() const { return text_; }
  const std::string& Composition() const { return composition_; }
  // The text, the composition in brackets while there is one, and a caret.
  std::string Shown() const;

 private:
  std::string text_;
  std::string composition_;
};

// The characters of UTF-8 text; nothing counted for a broken sequence's bytes.
std::size_t Utf8Length(std::string_view text);

}  // namespace editor
