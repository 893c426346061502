// Record files: reading one through the asset loader and parsing it, with a problem when either fails.
#include "model/record_file.h"

#include <algorithm>
#include <string_view>

#include <fmt/format.h>

#include "platform/json_reading.h"

namespace model {
namespace {

// "unreadable JSON at line 3, column 7: <what the parser says>".
std::string ParseErrorText(std::string_view text, const platform::JsonReadError& error) {
  // The offset is held to the text's length, so the loop below cannot index past the end.
  const std::size_t offset = std::min(error.offset, text.size());
  std::size_t line = 1;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < offset; ++i) {
    if (text[i] != '\n') continue;
    ++line;
    lineStart = i + 1;
  }
  return fmt::format("unreadable JSON at line {}, column {}: {}", line, offset - lineStart + 1, error.message);
}

void Report(std::vector<RecordProblem>* problems, const std::string& file, std::string problem) {
  // The empty field path says that the problem concerns the file as a whole.
  if (problems != nullptr) problems->push_back(RecordProblem{file, "", std::move(problem)});
}

}  // namespace

std::optional<RecordFile> ReadRecordFile(const platform::AssetLoader& assets, const std::string& assetPath,
                                         platform::AssetKind kind, std::vector<RecordProblem>* problems) {
  RecordFile read;
  // Set before the try block, so that a problem has a file name even when ResolveFile throws.
  read.file = assetPath;
  std::optional<std::string> text;
  try {
    read.file = assets.ResolveFile(assetPath, kind).value_or(assetPath);
    text = assets.ReadText(assetPath, kind);
  } catch (const platform::AssetError& error) {
    Report(problems, read.file, error.what());
    return std::nullopt;
  }
  if (!text) return std::nullopt;
  platform::JsonReadError error;
  // The flag makes text with invalid encoding a parse error.
  if (!platform::ReadJson<rapidjson::kParseValidateEncodingFlag>(*text, read.document, error)) {
    Report(problems, read.file, ParseErrorText(*text, error));
    return std::nullopt;
  }
  return read;
}

}  // namespace model
