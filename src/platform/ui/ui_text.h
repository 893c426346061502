// UI text: the text component, its colour markup parsed into runs, and a size estimate for layouts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/ui/text_anchor.h"
#include "platform/vector.h"

namespace platform {

// A stretch of text drawn in one colour.
struct TextRun {
  std::string text;
  Color color;

  bool operator==(const TextRun&) const = default;
};

// Splits UTF-8 text with colour markup into runs. `<color=#RRGGBB>` (also #RGB, #RGBA and
// #RRGGBBAA), `<color=red>` (a name of the table in ui_text.cpp; quotes around the value are
// allowed) start a colour and `</color>` ends the innermost one; tags nest. Text outside every
// tag has `baseColor`. A tag's alpha is multiplied by the base alpha, so fading the text fades
// its coloured parts too. Handled sanely rather than rejected: a colour left open lasts to the
// end; a `</color>` with nothing open, a tag with an unknown colour and any other tag stay in
// the text as written. Adjacent runs of one colour are merged and empty runs dropped.
std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor = {});
// The text without its colour markup.
std::string StripRichText(std::string_view text);
// A colour value as a tag writes it ("#FF8000", "#F80", "red", case ignored); nothing when
// it is not one.
std::optional<Color> ParseColorValue(std::string_view value);

// The width estimate layouts use, in multiples of the font size per character (code point):
// East Asian wide characters (CJK ideographs and punctuation, kana, Hangul, full-width forms,
// emoji) are 1, combining marks and zero-width characters 0, everything else 0.5. Bytes that
// are not valid UTF-8 count as one narrow character each.
float EstimateCharacterWidth(char32_t character);

// Whether `character` may not begin a wrapped line (closing punctuation such as "。", "，", "！",
// "）" and their narrow forms): wrapping keeps it with the character before it.
bool StaysWithPrevious(char32_t character);
// The estimated width of one line of plain text at this font size.
float EstimateLineWidth(std::string_view line, float fontSize);
// The number of lines plain text takes: one per explicit line break ('\n'; '\r' is ignored),
// each wrapped when it is wider than `width` as the renderer wraps it (between words of narrow
// characters and around each wide one; a word wider than the line between its characters; no
// wrapping when width is 0 or less). The empty text takes no line.
int EstimateLineCount(std::string_view text, float fontSize, float width);

// A text shown by the backend. `text` may hold colour markup when richText is set; the backend
// draws Runs(), tests read PlainText().
class Text : public Component {
 public:
  // A text outside every canvas is sized in hundredths of a world unit per font-size point,
  // the scale of sprites at 100 pixels per unit.
  static constexpr float kWorldUnitsPerPoint = 0.01f;

  std::string text;
  Color color;
  std::int32_t fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool richText = true;
  // Line height in multiples of the font size.
  float lineSpacing = 1.0f;
  // When set, a layout rebuild sets the object's height to PreferredHeight of its width.
  bool fitContentHeight = false;

  std::vector<TextRun> Runs() const;
  std::string PlainText() const;

  float LineHeight() const { return static_cast<float>(fontSize) * lineSpacing; }
  int LineCount(float width) const;
  // Lines (from the estimate above, for text wrapped at `width`) times the line height.
  float PreferredHeight(float width, float lineHeight) const;
  float PreferredHeight(float width) const { return PreferredHeight(width, LineHeight()); }
  // The estimated width of the widest explicit line.
  float PreferredWidth() const;

  // Fields: text, color, fontSize, alignment (an anchor name, "MiddleCenter"), richText,
  // lineSpacing, fitContentHeight.
  void DescribeFields(FieldVisitor& visitor) override;
};

}  // namespace platform
