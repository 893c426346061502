// UI text: colour markup, the width estimate and the text component's fields.
#include "platform/ui/ui_text.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "platform/diagnostic_log.h"
#include "platform/field_visitor.h"

namespace platform {
namespace {

// Turns text with colour tags into coloured runs and estimates how much room text takes, without
// measuring a real font. ParseRichText splits the text with a stack of open colours, and
// StripRichText joins the same runs again so that measuring sees no markup. The estimates decode
// UTF-8 one code point at a time, give each a width as a fraction of the font size, and group them
// into tokens that lines can break between. The Text methods apply both halves to the component's
// own fields.
struct NamedColor {
  std::string_view name;
  std::uint32_t rgb;
};

// Colours are packed as 0xRRGGBB. The array size must match the number of entries: a spare one
// would have an empty name and so match an empty colour value.
constexpr std::array<NamedColor, 23> kNamedColors = {{
    {"aqua", 0x00ffff},      {"black", 0x000000},   {"blue", 0x0000ff},    {"brown", 0xa52a2a},  {"cyan", 0x00ffff},
    {"darkblue", 0x0000a0},  {"fuchsia", 0xff00ff}, {"green", 0x008000},   {"grey", 0x808080},   {"gray", 0x808080},
    {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},    {"magenta", 0xff00ff}, {"maroon", 0x800000}, {"navy", 0x000080},
    {"olive", 0x808000},     {"orange", 0xffa500},  {"purple", 0x800080},  {"red", 0xff0000},    {"silver", 0xc0c0c0},
    {"teal", 0x008080},      {"white", 0xffffff},   {"yellow", 0xffff00},
}};

// Folds ASCII letters only, so the result does not depend on the locale and bytes of UTF-8
// sequences pass unchanged.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = Lower(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Accepts 3, 4, 6 or 8 digits after the '#'. Alpha starts at 1 and is overwritten only when a
// fourth channel is given, so F80 gives 255, 136 and 0 over 255, fully opaque.
std::optional<Color> ParseHexColor(std::string_view digits) {
  const bool shortForm = digits.size() == 3 || digits.size() == 4;
  if (!shortForm && digits.size() != 6 && digits.size() != 8) return std::nullopt;
  const std::size_t width = shortForm ? 1 : 2;
  std::array<float, 4> channels = {0, 0, 0, 1};
  for (std::size_t i = 0; i * width < digits.size(); ++i) {
    int value = 0;
    for (std::size_t k = 0; k < width; ++k) {
      const int digit = HexDigit(digits[i * width + k]);
      if (digit < 0) return std::nullopt;
      value = value * 16 + digit;
    }
    if (shortForm) value *= 17;  // #F80 is #FF8800
    channels[i] = static_cast<float>(value) / 255.0f;
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

// Removes one pair of matching quotes; a lone or mismatched quote stays and makes the colour
// lookup fail.
std::string_view Unquoted(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

// The length of the UTF-8 sequence a lead byte starts, 1 for a byte that cannot lead one.
int SequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0 && lead < 0xF0) return 3;
  if (lead >= 0xC0 && lead < 0xE0) return 2;
  return 1;
}

// Decodes the code point at `at` and moves past it; an invalid byte is returned alone.
char32_t NextCodePoint(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const auto length = static_cast<std::size_t>(SequenceLength(lead));
  // A sequence cut off by the end of the text is taken as a single byte. Each path moves at least
  // one byte on, which the callers' loops rely on to end.
  if (length == 1 || at + length > text.size()) {
    ++at;
    return lead;
  }
  // The mask keeps the payload bits of the lead byte, four of them for length 3. The bytes E2 82
  // AC give 0x2, then 0x82, then 0x20AC.
  char32_t value = lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[at + k]);
    // Only the lead byte is consumed here, so the byte that broke the sequence is decoded afresh
    // by the next call.
    if ((next & 0xC0) != 0x80) {
      ++at;
      return lead;
    }
    value = (value << 6) | (next & 0x3F);
  }
  at += length;
  return value;
}

bool InRange(char32_t c, char32_t first, char32_t last) { return c >= first && c <= last; }

// Calls `line` with each explicit line of the text.
template <typename Visit>
void ForEachLine(std::string_view text, Visit line) {
  std::size_t start = 0;
  while (true) {
    // A trailing newline yields one more, empty line: "a\n" is visited as "a" and "". Empty text
    // is visited once.
    const std::size_t end = text.find('\n', start);
    line(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return;
    start = end + 1;
  }
}

// A unit that lines break between, as the renderer breaks them: a word of narrow characters,
// one wide character, or one space.
struct WrapToken {
  std::size_t begin = 0;
  std::size_t end = 0;
  float width = 0.0f;
  bool space = false;
};

// Tokens hold byte offsets into the line, not copies, so a word too wide for a line can be decoded
// again from the same text.
std::vector<WrapToken> WrapTokens(std::string_view line, float fontSize) {
  std::vector<WrapToken> tokens;
  bool inWord = false;
  for (std::size_t at = 0; at < line.size();) {
    const std::size_t begin = at;
    const char32_t c = NextCodePoint(line, at);
    const float advance = EstimateCharacterWidth(c) * fontSize;
    const bool space = c == ' ' || c == '\t';
    const bool wordCharacter = !space && EstimateCharacterWidth(c) < 1.0f;
    // Closing punctuation extends the token before it, even a wide character, so that it never
    // starts a line by itself. After a space, or at the start of the line, it begins a token of
    // its own.
    const bool glued = StaysWithPrevious(c) && !tokens.empty() && !tokens.back().space;
    if ((wordCharacter && inWord) || glued) {
      tokens.back().end = at;
      tokens.back().width += advance;
    } else {
      tokens.push_back({begin, at, advance, space});
    }
    inWord = wordCharacter;
  }
  return tokens;
}

// Lines of one explicit line wrapped at `width` as the renderer wraps: between words, a space
// that would end a line dropped, and a word wider than a whole line broken between characters.
int WrappedLineCount(std::string_view line, float fontSize, float width) {
  if (width <= 0.0f) return 1;
  // The small tolerance keeps text that fits exactly from wrapping because of rounding in the
  // summed widths.
  const float limit = width * (1.0f + 1e-5f);
  int lines = 1;
  float used = 0.0f;
  for (const WrapToken& token : WrapTokens(line, fontSize)) {
    // At font size 10 and width 20, "ab cd" uses 10, then 15 with the space; "cd" would make 25,
    // so it moves to a second line.
    if (used > 0.0f && used + token.width > limit) {
      if (token.space) continue;
      ++lines;
      used = 0.0f;
    }
    if (token.space && used == 0.0f && lines > 1) continue;  // no leading space on a wrapped line
    if (token.width <= limit) {
      used += token.width;
      continue;
    }
    // The check above has already started a fresh line if the current one held anything. Ten
    // narrow characters at font size 10 and width 20 break as 4, 4 and 2; the last part leaves its
    // width in use for the tokens that follow.
    for (std::size_t at = token.begin; at < token.end;) {
      const float advance = EstimateCharacterWidth(NextCodePoint(line, at)) * fontSize;
      // Requiring something on the line lets a character wider than the whole line still be
      // placed, without counting an empty line before it.
      if (used > 0.0f && used + advance > limit) {
        ++lines;
        used = 0.0f;
      }
      used += advance;
    }
  }
  return lines;
}

// Collects runs, merging neighbours of one colour.
class RunBuilder {
 public:
  void Append(char c) { pending_.push_back(c); }
  // Ends the pending text in the given colour, so it must be called before the stack of open
  // colours changes. With nothing pending it adds no run.
  void Flush(Color color) {
    if (pending_.empty()) return;
    if (!runs_.empty() && runs_.back().color == color) runs_.back().text += pending_;
    else runs_.push_back({std::move(pending_), color});
    // Needed after the move as well, since a moved-from string has no specified content.
    pending_.clear();
  }
  std::vector<TextRun> Take() { return std::move(runs_); }

 private:
  std::string pending_;
  std::vector<TextRun> runs_;
};

constexpr std::string_view kOpenTag = "color=";
constexpr std::string_view kCloseTag = "/color";

}  // namespace

std::optional<Color> ParseColorValue(std::string_view value) {
  value = Unquoted(value);
  if (!value.empty() && value.front() == '#') return ParseHexColor(value.substr(1));
  for (const NamedColor& named : kNamedColors) {
    if (EqualsIgnoringCase(named.name, value)) {
      return Color{static_cast<float>((named.rgb >> 16) & 0xff) / 255.0f,
                   static_cast<float>((named.rgb >> 8) & 0xff) / 255.0f, static_cast<float>(named.rgb & 0xff) / 255.0f,
                   1.0f};
    }
  }
  return std::nullopt;
}

// Handles nested tags in one pass: a closing tag restores the colour around it, and an unclosed
// one lasts to the end. Tags that are not understood stay in the text as written.
std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor) {
  RunBuilder runs;
  std::vector<Color> open;
  auto current = [&] { return open.empty() ? baseColor : open.back(); };
  for (std::size_t at = 0; at < text.size();) {
    if (text[at] == '<') {
      const std::size_t end = text.find('>', at + 1);
      if (end != std::string_view::npos) {
        const std::string_view tag = text.substr(at + 1, end - at - 1);
        if (tag.size() > kOpenTag.size() && EqualsIgnoringCase(tag.substr(0, kOpenTag.size()), kOpenTag)) {
          if (const auto color = ParseColorValue(tag.substr(kOpenTag.size()))) {
            runs.Flush(current());
            // The tag's alpha is scaled by the base alpha, so fading the whole text fades its
            // coloured parts too: 0.5 in the tag over a base of 0.5 gives 0.25.
            open.push_back({color->r, color->g, color->b, color->a * baseColor.a});
            at = end + 1;
            continue;
          }
        } else if (EqualsIgnoringCase(tag, kCloseTag) && !open.empty()) {
          runs.Flush(current());
          open.pop_back();
          at = end + 1;
          continue;
        }
      }
    }
    // Only this character is taken as text, not everything up to the '>', so in "a < b
    // <color=red>" the first '<' stays literal and the real tag is still found.
    runs.Append(text[at]);
    ++at;
  }
  runs.Flush(current());
  return runs.Take();
}

std::string StripRichText(std::string_view text) {
  std::string plain;
  for (const TextRun& run : ParseRichText(text)) plain += run.text;
  return plain;
}

// The result is a fraction of the font size: 0 for combining marks and other invisible code
// points, 1 for wide ones such as CJK, Hangul, fullwidth forms and emoji, and 0.5 for the rest.
float EstimateCharacterWidth(char32_t c) {
  if (InRange(c, 0x0300, 0x036F) || InRange(c, 0x200B, 0x200F) || InRange(c, 0xFE00, 0xFE0F) || c == 0xFEFF) {
    return 0.0f;
  }
  const bool wide = InRange(c, 0x1100, 0x115F) || InRange(c, 0x2E80, 0x303E) || InRange(c, 0x3041, 0x33FF) ||
                    InRange(c, 0x3400, 0x4DBF) || InRange(c, 0x4E00, 0x9FFF) || InRange(c, 0xA000, 0xA4CF) ||
                    InRange(c, 0xAC00, 0xD7A3) || InRange(c, 0xF900, 0xFAFF) || InRange(c, 0xFE30, 0xFE4F) ||
                    InRange(c, 0xFF00, 0xFF60) || InRange(c, 0xFFE0, 0xFFE6) || InRange(c, 0x1F300, 0x1F64F) ||
                    InRange(c, 0x1F900, 0x1F9FF) || InRange(c, 0x20000, 0x3FFFD);
  return wide ? 1.0f : 0.5f;
}

// Compares whole code points, so the caller must pass a decoded character and not a UTF-8 byte.
bool StaysWithPrevious(char32_t c) {
  static constexpr std::u32string_view kClosing = U"。，、．！？；：…—）」』】》〉〕’”!?,.;:)]}%";
  return kClosing.find(c) != std::u32string_view::npos;
}

float EstimateLineWidth(std::string_view line, float fontSize) {
  float width = 0.0f;
  for (std::size_t at = 0; at < line.size();) {
    const char32_t c = NextCodePoint(line, at);
    if (c != '\r') width += EstimateCharacterWidth(c) * fontSize;
  }
  return width;
}

// Empty text has no lines, but an empty line within text counts as one, so "a\n" gives 2.
int EstimateLineCount(std::string_view text, float fontSize, float width) {
  if (text.empty()) return 0;
  int lines = 0;
  ForEachLine(text, [&](std::string_view line) {
    // A carriage return left from a CRLF ending would otherwise count as half a character and
    // could push a full line over the limit.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines += WrappedLineCount(line, fontSize, width);
  });
  return lines;
}

std::vector<TextRun> Text::Runs() const {
  if (!richText) {
    if (text.empty()) return {};
    return {{text, color}};
  }
  return ParseRichText(text, color);
}

std::string Text::PlainText() const { return richText ? StripRichText(text) : text; }

int Text::LineCount(float width) const { return EstimateLineCount(PlainText(), static_cast<float>(fontSize), width); }

float Text::PreferredHeight(float width, float lineHeight) const {
  return static_cast<float>(LineCount(width)) * lineHeight;
}

// The width the text needs to avoid wrapping, set by its widest explicit line.
float Text::PreferredWidth() const {
  float widest = 0.0f;
  ForEachLine(PlainText(), [&](std::string_view line) {
    widest = std::max(widest, EstimateLineWidth(line, static_cast<float>(fontSize)));
  });
  return widest;
}

void Text::DescribeFields(FieldVisitor& visitor) {
  visitor.Field("text", text);
  visitor.Field("color", color);
  visitor.Field("fontSize", fontSize);
  // The visitor sees the alignment as a name in a local string, which is parsed back afterwards. A
  // visitor that leaves the string alone therefore changes nothing, and an unknown name keeps the
  // old alignment and logs an error.
  std::string anchor(TextAnchorName(alignment));
  visitor.Field("alignment", anchor);
  if (const auto parsed = ParseTextAnchor(anchor)) {
    alignment = *parsed;
  } else {
    DiagnosticLog::ErrorFormat("Text: alignment: '{}' is not an anchor name; it stays {}", anchor,
                               TextAnchorName(alignment));
  }
  visitor.Field("richText", richText);
  visitor.Field("lineSpacing", lineSpacing);
  visitor.Field("fitContentHeight", fitContentHeight);
}

}  // namespace platform
