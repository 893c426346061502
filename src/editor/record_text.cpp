// RecordText: reading a record file into an ordered tree and writing it in the content tools' layout.
#include "editor/record_text.h"

#include <charconv>
#include <cstddef>

#include <fmt/format.h>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

namespace editor {
namespace {

// Reads JSON into a JsonNode tree and writes it back with number texts and member order kept.
// ParseRecordJson feeds the parser's events to TreeBuilder, which holds the open containers on a
// stack and ends with the finished root. For writing, Format tries the one-line text from
// AppendFlat first and breaks a container over several lines when that text is too wide.
// TopArraySpans works without the tree: it scans the text for the bytes of each entry, so that a
// caller can replace one entry and leave the rest alone.
constexpr std::size_t kLineWidth = 110;
constexpr std::size_t kFloorRows = 11;

// Builds the tree from the parser's events.
class TreeBuilder {
 public:
  JsonNode root;

  bool Null() { return Add(JsonNode{}); }
  bool Bool(bool value) {
    JsonNode node;
    node.kind = value ? JsonNode::Kind::True : JsonNode::Kind::False;
    return Add(std::move(node));
  }
  // Returning false stops the parse, so a number that came through these handlers would be an
  // error, not a silent loss of its text.
  bool Int(int) { return false; }  // numbers arrive as RawNumber
  bool Uint(unsigned) { return false; }
  bool Int64(std::int64_t) { return false; }
  bool Uint64(std::uint64_t) { return false; }
  bool Double(double) { return false; }
  bool RawNumber(const char* text, rapidjson::SizeType length, bool) {
    JsonNode node;
    node.kind = JsonNode::Kind::Number;
    node.text.assign(text, length);
    return Add(std::move(node));
  }
  bool String(const char* text, rapidjson::SizeType length, bool) {
    return Add(JsonNode::String(std::string(text, length)));
  }
  bool StartObject() { return Open(JsonNode::Object()); }
  // The name waits in key_ until its value arrives; Add or Open then moves it out.
  bool Key(const char* text, rapidjson::SizeType length, bool) {
    key_.assign(text, length);
    return true;
  }
  bool EndObject(rapidjson::SizeType) { return Close(); }
  bool StartArray() { return Open(JsonNode::Array({})); }
  bool EndArray(rapidjson::SizeType) { return Close(); }

 private:
  // The containers being filled, each with the key it goes under in its parent.
  struct Open_ {
    JsonNode node;
    std::string key;
  };

  // Puts a finished value into the innermost open container, or makes it the root when none is
  // open. In an array key_ is ignored.
  bool Add(JsonNode node) {
    if (open_.empty()) {
      root = std::move(node);
      return true;
    }
    JsonNode& parent = open_.back().node;
    if (parent.kind == JsonNode::Kind::Array) {
      parent.items.push_back(std::move(node));
    } else {
      parent.members.emplace_back(std::move(key_), std::move(node));
    }
    return true;
  }
  // The container's own key goes on the stack with it, because the keys inside it overwrite key_.
  bool Open(JsonNode node) {
    open_.push_back(Open_{std::move(node), std::move(key_)});
    return true;
  }
  // Pops before adding, so that Add sees the parent as the innermost container. In {"a":{"b":1}}
  // the inner object was opened with "a", key_ then held "b", and "a" is put back here for Add to
  // use.
  bool Close() {
    Open_ done = std::move(open_.back());
    open_.pop_back();
    key_ = std::move(done.key);
    return Add(std::move(done.node));
  }

  std::vector<Open_> open_;
  std::string key_;
};

void AppendString(std::string& out, std::string_view value) {
  out += '"';
  for (const char c : value) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      default:
        // The cast matters where char is signed: the bytes of non-ASCII text would be negative
        // there and be escaped as control characters.
        if (static_cast<unsigned char>(c) < 0x20) {
          out += fmt::format("\\u{:04x}", static_cast<unsigned>(c));
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

void AppendFlat(std::string& out, const JsonNode& value) {
  switch (value.kind) {
    case JsonNode::Kind::Null:
      out += "null";
      return;
    case JsonNode::Kind::False:
      out += "false";
      return;
    case JsonNode::Kind::True:
      out += "true";
      return;
    case JsonNode::Kind::Number:
      out += value.text;
      return;
    case JsonNode::Kind::String:
      AppendString(out, value.text);
      return;
    case JsonNode::Kind::Array:
      out += '[';
      for (std::size_t i = 0; i < value.items.size(); ++i) {
        if (i > 0) out += ", ";
        AppendFlat(out, value.items[i]);
      }
      out += ']';
      return;
    case JsonNode::Kind::Object:
      out += '{';
      for (std::size_t i = 0; i < value.members.size(); ++i) {
        if (i > 0) out += ", ";
        AppendString(out, value.members[i].first);
        out += ": ";
        AppendFlat(out, value.members[i].second);
      }
      out += '}';
      return;
  }
}

// Characters, not bytes: the tools measure lines of text.
std::size_t CharacterCount(std::string_view text) {
  std::size_t count = 0;
  for (const char c : text) {
    // UTF-8 continuation bytes have the top bits 10 and are skipped: "第3层" is 7 bytes but 3
    // characters.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  }
  return count;
}

// Goes by shape alone: eleven items, all strings, under whatever name the array has.
bool IsFloorRows(const JsonNode& value) {
  if (value.items.size() != kFloorRows) return false;
  for (const JsonNode& item : value.items) {
    if (item.kind != JsonNode::Kind::String) return false;
  }
  return true;
}

std::string Format(const JsonNode& value, std::size_t indent) {
  std::string flat = FlatJson(value);
  const bool container = value.kind == JsonNode::Kind::Array || value.kind == JsonNode::Kind::Object;
  // Exactly 110 characters still fit on the line. The width is the indent plus the value; a
  // member's name in front of the value is not counted.
  if (!container || CharacterCount(flat) + indent <= kLineWidth) return flat;
  const std::string pad(indent + 2, ' ');
  std::string out;
  if (value.kind == JsonNode::Kind::Array) {
    const bool rows = IsFloorRows(value);
    out = "[\n";
    for (std::size_t i = 0; i < value.items.size(); ++i) {
      if (i > 0) out += ",\n";
      out += pad;
      out += rows ? FlatJson(value.items[i]) : Format(value.items[i], indent + 2);
    }
    // The closing bracket stays on the last item's line instead of getting its own.
    return out + " ]";
  }
  out = "{\n";
  for (std::size_t i = 0; i < value.members.size(); ++i) {
    if (i > 0) out += ",\n";
    out += pad;
    AppendString(out, value.members[i].first);
    out += ": ";
    out += Format(value.members[i].second, indent + 2);
  }
  return out + " }";
}

}  // namespace

JsonNode JsonNode::String(std::string value) {
  JsonNode node;
  node.kind = Kind::String;
  node.text = std::move(value);
  return node;
}

JsonNode JsonNode::Number(long long value) {
  JsonNode node;
  node.kind = Kind::Number;
  node.text = std::to_string(value);
  return node;
}

JsonNode JsonNode::Array(std::vector<JsonNode> values) {
  JsonNode node;
  node.kind = Kind::Array;
  node.items = std::move(values);
  return node;
}

JsonNode JsonNode::Object() {
  JsonNode node;
  node.kind = Kind::Object;
  return node;
}

const JsonNode* JsonNode::Find(std::string_view name) const {
  for (const auto& [key, value] : members) {
    if (key == name) return &value;
  }
  return nullptr;
}

JsonNode* JsonNode::Find(std::string_view name) {
  // Dropping const is allowed because this overload runs on a non-const node.
  return const_cast<JsonNode*>(static_cast<const JsonNode*>(this)->Find(name));
}

// An existing member keeps its position and only its value changes. With members a, b, c and
// `after` "a", a new member lands between a and b.
void JsonNode::Set(std::string_view name, JsonNode value, std::string_view after) {
  if (JsonNode* existing = Find(name)) {
    *existing = std::move(value);
    return;
  }
  auto at = members.end();
  for (auto it = members.begin(); it != members.end(); ++it) {
    if (!after.empty() && it->first == after) at = it + 1;
  }
  members.emplace(at, std::string(name), std::move(value));
}

void JsonNode::Remove(std::string_view name) {
  std::erase_if(members, [&](const auto& member) { return member.first == name; });
}

std::optional<long long> JsonNode::Integer() const {
  if (kind != Kind::Number) return std::nullopt;
  long long value = 0;
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value);
  // The whole text must be used up: "12" gives 12, while "1.0" and "1e3" stop early and give
  // nothing, as does a number too big for long long.
  if (error != std::errc() || at != end) return std::nullopt;
  return value;
}

std::optional<JsonNode> ParseRecordJson(std::string_view text, std::string& error) {
  TreeBuilder builder;
  rapidjson::Reader reader;
  rapidjson::MemoryStream stream(text.data(), text.size());
  // The first flag sends numbers to RawNumber as text; the second makes broken UTF-8 a parse
  // error.
  constexpr unsigned kFlags = rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseValidateEncodingFlag;
  const rapidjson::ParseResult result = reader.Parse<kFlags>(stream, builder);
  if (result.IsError()) {
    error =
        fmt::format("unreadable JSON at offset {}: {}", result.Offset(), rapidjson::GetParseError_En(result.Code()));
    return std::nullopt;
  }
  return std::move(builder.root);
}

std::string FlatJson(const JsonNode& value) {
  std::string out;
  AppendFlat(out, value);
  return out;
}

std::string FormatRecordJson(const JsonNode& value) { return Format(value, 0) + "\n"; }

// The first line gets no padding, since the caller's text already reaches `column`; the lines
// after it are indented from there.
std::string FormatRecordJsonAt(const JsonNode& value, std::size_t column) { return Format(value, column); }

std::optional<std::vector<TextSpan>> TopArraySpans(std::string_view text) {
  const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  std::size_t at = 0;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") at = 3;  // a byte order mark
  while (at < text.size() && isSpace(text[at])) ++at;
  if (at >= text.size() || text[at] != '[') return std::nullopt;
  // An entry with end 0 is still open. No finished entry can end at 0, because the opening bracket
  // comes before it. For [1, {"a":2}] the spans are [1, 2) and [4, 11).
  std::vector<TextSpan> spans;
  int depth = 0;
  bool inString = false;
  std::size_t last = 0;  // one past the last byte of the open entry's text
  for (++at; at < text.size(); ++at) {
    const char c = text[at];
    if (inString) {
      if (c == '\\') {
        // Skips the escaped character, so that \" does not end the string.
        ++at;
      } else if (c == '"') {
        inString = false;
      }
      last = at + 1;
      continue;
    }
    if (isSpace(c)) continue;
    // Must come before an entry is opened below, or the comma or closing bracket would count as
    // the start of one.
    if (depth == 0 && (c == ',' || c == ']')) {
      if (!spans.empty() && spans.back().end == 0) spans.back().end = last;
      if (c == ']') break;
      continue;
    }
    if (depth == 0 && (spans.empty() || spans.back().end != 0)) spans.push_back({at, 0});
    if (c == '"') inString = true;
    if (c == '{' || c == '[') ++depth;
    if (c == '}' || c == ']') --depth;
    last = at + 1;
  }
  return spans;
}

}  // namespace editor
