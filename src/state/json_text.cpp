// The compact JSON form of stored records: string escaping, the writer's strings and the reader's checks.
#include "state/json_text.h"

#include <rapidjson/error/en.h>

#include <fmt/format.h>

#include "platform/json_reading.h"
#include "platform/json_scalar.h"

namespace state {
namespace {

// Turns text into pure ASCII JSON strings for the writer and turns faults in parsed JSON into
// messages that name their place. On the way out, keys and string values pass through
// AppendJsonString into a scratch buffer, and the finished token goes to the writer raw. On the
// way in, ParseJsonText builds the document, then the json_detail helpers check one value at a
// time and throw JsonReadFault with the JsonPath of the value they refuse.
constexpr char32_t kReplacementCharacter = 0xFFFD;

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 sequence at `at` and its character, or 0 when the bytes
// there are not one (overlong forms, surrogates and values beyond U+10FFFF included).
std::size_t DecodeUtf8(std::string_view text, std::size_t at, char32_t& character) {
  const auto byte = [&](std::size_t offset) { return static_cast<unsigned char>(text[at + offset]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  // The allowed range of the second byte, narrowed below for four lead bytes: E0 80 would begin an
  // overlong form, ED A0 a surrogate, F0 80 another overlong form and F4 90 a value beyond
  // U+10FFFF.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    character = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    character = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    character = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // Must come before byte(1) is read: a sequence cut off at the end of the text would otherwise be
  // read past its end.
  if (at + length > text.size()) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  // Each continuation byte adds six bits. For E4 B8 AD the lead gives 4, B8 makes it 0x138 and AD
  // makes it 0x4E2D.
  character = (character << 6) | (byte(1) & 0x3F);
  for (std::size_t i = 2; i < length; ++i) {
    if (!IsContinuation(byte(i))) return 0;
    character = (character << 6) | (byte(i) & 0x3F);
  }
  return length;
}

// Writes exactly four hex digits, so `unit` must fit in 16 bits; AppendCharacter splits larger
// characters first.
void AppendUnicodeEscape(std::string& out, char32_t unit) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const char escape[] = {
      '\\', 'u', kHex[(unit >> 12) & 0xF], kHex[(unit >> 8) & 0xF], kHex[(unit >> 4) & 0xF], kHex[unit & 0xF]};
  out.append(escape, sizeof escape);
}

void AppendCharacter(std::string& out, char32_t character) {
  if (character > 0xFFFF) {
    const char32_t offset = character - 0x10000;
    AppendUnicodeEscape(out, 0xD800 + (offset >> 10));
    AppendUnicodeEscape(out, 0xDC00 + (offset & 0x3FF));
  } else {
    AppendUnicodeEscape(out, character);
  }
}

// The short escape of a control character, or 0 when it has none.
char ShortEscape(unsigned char byte) {
  switch (byte) {
    case '"':
      return '"';
    case '\\':
      return '\\';
    case '\b':
      return 'b';
    case '\f':
      return 'f';
    case '\n':
      return 'n';
    case '\r':
      return 'r';
    case '\t':
      return 't';
    default:
      return 0;
  }
}

bool IsPlainAscii(unsigned char byte) { return byte >= 32 && byte <= 126 && byte != '"' && byte != '\\'; }

}  // namespace

void AppendJsonString(std::string& out, std::string_view utf8) {
  out.push_back('"');
  std::size_t at = 0;
  while (at < utf8.size()) {
    // Runs of plain characters are copied in one append; only the byte that ends a run is looked
    // at singly.
    std::size_t plainEnd = at;
    while (plainEnd < utf8.size() && IsPlainAscii(static_cast<unsigned char>(utf8[plainEnd]))) ++plainEnd;
    out.append(utf8.data() + at, plainEnd - at);
    at = plainEnd;
    if (at == utf8.size()) break;
    const auto byte = static_cast<unsigned char>(utf8[at]);
    if (const char escape = ShortEscape(byte)) {
      out.push_back('\\');
      out.push_back(escape);
      ++at;
    } else if (byte < 0x80) {
      // Control characters without a short form, and DEL, end here.
      AppendUnicodeEscape(out, byte);
      ++at;
    } else {
      char32_t character = 0;
      const std::size_t length = DecodeUtf8(utf8, at, character);
      // A failed decode may leave a half-built value in `character`, so the length decides which
      // one is written.
      AppendCharacter(out, length == 0 ? kReplacementCharacter : character);
      // After a bad byte, decoding resumes at the very next one. E4 B8 followed by 'A' gives two
      // replacement characters and then the 'A' itself.
      at += length == 0 ? 1 : length;
    }
  }
  out.push_back('"');
}

void JsonTextWriter::Key(std::string_view name) { String(name); }

// The writer's own escaping leaves DEL raw and stops at bytes that are not UTF-8, so strings are
// escaped here and handed over as finished JSON.
void JsonTextWriter::String(std::string_view text) {
  scratch_.clear();
  AppendJsonString(scratch_, text);
  // RawValue still places the commas and colons around the token. The string type matters for Key,
  // because the writer asserts that member names are strings.
  writer_.RawValue(scratch_.data(), scratch_.size(), rapidjson::kStringType);
}

void JsonTextWriter::FixedDecimals(const JsonFixedDecimals& number) {
  scratch_ = fmt::format("{:.{}f}", number.value, number.decimals);
  writer_.RawValue(scratch_.data(), scratch_.size(), rapidjson::kNumberType);
}

std::string JsonPath::ToString() const {
  // The top value is the one path without a parent; it ends the recursion and adds no text, so a
  // top-level member gets no leading dot.
  if (parent == nullptr) return {};
  std::string text = parent->ToString();
  if (index != kNoIndex) {
    text += fmt::format("[{}]", index);
  } else {
    if (!text.empty()) text += '.';
    text.append(name);
  }
  return text;
}

// The path is turned into text here because its chain lives in the stack frames that the throw
// unwinds. The base class is initialised first, so `problem` is formatted before it is moved away.
JsonReadFault::JsonReadFault(const JsonPath& path, std::string problem)
    : std::runtime_error(fmt::format("{}: {}", path.parent == nullptr ? "the text" : path.ToString(), problem)),
      path_(path.ToString()),
      problem_(std::move(problem)) {}

bool ParseJsonText(std::string_view text, rapidjson::Document& document, std::string& error) {
  platform::JsonReadError failure;
  if (platform::ReadJson<rapidjson::kParseValidateEncodingFlag>(text, document, failure)) return true;
  error = fmt::format("not JSON at offset {}: {}", failure.offset, failure.message);
  return false;
}

namespace json_detail {

void Expected(const rapidjson::Value& json, const JsonPath& path, std::string_view what) {
  throw JsonReadFault(path, platform::ExpectedJson(what, json));
}

const rapidjson::Value* FindMember(const rapidjson::Value& object, std::string_view name) {
  // StringRef borrows the name with its length, so the lookup copies nothing and needs no
  // terminating zero.
  const auto found = object.FindMember(rapidjson::Value(rapidjson::StringRef(name.data(), name.size())));
  return found == object.MemberEnd() ? nullptr : &found->value;
}

std::int32_t ReadInt32(const rapidjson::Value& json, const JsonPath& path) {
  const std::optional<std::int32_t> value = platform::ReadJsonScalar<std::int32_t>(json);
  if (!value) throw JsonReadFault(path, platform::JsonScalarProblem<std::int32_t>(json));
  return *value;
}

// A missing coordinate keeps the default of Vector2Int, and other members are ignored.
platform::Vector2Int ReadCell(const rapidjson::Value& json, const JsonPath& path) {
  if (!json.IsObject()) Expected(json, path, "a cell object");
  platform::Vector2Int cell;
  if (const rapidjson::Value* x = FindMember(json, "x")) cell.x = ReadInt32(*x, path.Member("x"));
  if (const rapidjson::Value* y = FindMember(json, "y")) cell.y = ReadInt32(*y, path.Member("y"));
  return cell;
}

}  // namespace json_detail
}  // namespace state
