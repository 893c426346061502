// Reading JSON text into a document with a bound on nesting, for every reader of untrusted text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

namespace platform {

// No text the game reads nests deeper than this; deeper text is refused before parsing, so
// that neither the recursive parser nor the readers walking the result can exhaust the stack.
inline constexpr int kMaxJsonDepth = 128;

// Why a text could not be read: the parser's message (or the nesting bound's) and the offset
// of the byte where reading stopped.
struct JsonReadError {
  std::string message;
  std::size_t offset = 0;
};

// The offset of the first '[' or '{' (outside strings) that opens level `maxDepth` + 1, or
// std::string_view::npos when the text never nests that deep.
std::size_t FindTooDeepNesting(std::string_view text, int maxDepth = kMaxJsonDepth);

// Parses `text` into `document` with the parser flags `Flags`. True when it reads; false, with
// `error` filled, when it is not JSON, has anything but white space after its value or nests
// deeper than kMaxJsonDepth (the document is then left null).
template <unsigned Flags = rapidjson::kParseDefaultFlags>
bool ReadJson(std::string_view text, rapidjson::Document& document, JsonReadError& error) {
  if (const std::size_t deep = FindTooDeepNesting(text); deep != std::string_view::npos) {
    document.SetNull();
    error = {"nested deeper than " + std::to_string(kMaxJsonDepth) + " levels", deep};
    return false;
  }
  document.Parse<Flags>(text.data(), text.size());
  // The parser takes a NUL byte for the end of the text; no JSON text holds one, so a NUL
  // byte after a value that read is content after the value.
  if (const std::size_t nul = text.find('\0'); !document.HasParseError() && nul != std::string_view::npos) {
    document.SetNull();
    error = {"content after the JSON value", nul};
    return false;
  }
  if (!document.HasParseError()) return true;
  error = {rapidjson::GetParseError_En(document.GetParseError()), document.GetErrorOffset()};
  return false;
}

}  // namespace platform
