// RecordText: a record file's JSON as an ordered tree that keeps number texts, and its writer in
// the layout of the content tools, so that a file read and written again is the same bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace editor {

// One JSON value. Numbers keep the text they were written with; objects keep their members in
// file order, so members the editor does not manage are written back as they were read.
struct JsonNode {
  enum class Kind { Null, False, True, Number, String, Array, Object };

  Kind kind = Kind::Null;
  std::string text;  // a number's text or a string's value
  std::vector<JsonNode> items;
  std::vector<std::pair<std::string, JsonNode>> members;

  static JsonNode String(std::string value);
  static JsonNode Number(long long value);
  static JsonNode Array(std::vector<JsonNode> values);
  static JsonNode Object();

  const JsonNode* Find(std::string_view name) const;
  JsonNode* Find(std::string_view name);
  // Replaces the member's value, or adds the member after `after` (at the end when `after` is
  // not a member either).
  void Set(std::string_view name, JsonNode value, std::string_view after = {});
  void Remove(std::string_view name);
  // The number as an integer, when it is one.
  std::optional<long long> Integer() const;

  bool operator==(const JsonNode&) const = default;
};

// The JSON of a record file; nothing and `error` set when it is not JSON.
std::optional<JsonNode> ParseRecordJson(std::string_view text, std::string& error);

// The file text: one record member a line where the whole would be longer than 110 characters,
// short values and scripts on one line, a floor's 11 rows one a line, and a final newline.
std::string FormatRecordJson(const JsonNode& value);

// The same for a value that starts at `column` of its line (an entry of a file's array): its
// lines are as long and indented as they would be there, with no final newline.
std::string FormatRecordJsonAt(const JsonNode& value, std::size_t column);

// Where each entry of a JSON text's top array lies: [begin, end) byte offsets of the entries'
// own text, in order; nothing when the text's top value is not an array. The text is taken to
// be JSON (checked before).
struct TextSpan {
  std::size_t begin = 0;
  std::size_t end = 0;
};
std::optional<std::vector<TextSpan>> TopArraySpans(std::string_view text);

// The value on one line, with ", " and ": " between parts and non-ASCII text unescaped.
std::string FlatJson(const JsonNode& value);

}  // namespace editor
