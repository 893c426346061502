// AdvertConfig: reading and checking the advertising settings file.
#include "media/advert_config.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <rapidjson/document.h>

#include "platform/diagnostic_log.h"

namespace {

// The empty check matters because all_of is true for an empty range. Taking each char as unsigned
// keeps bytes above 127 from reaching isdigit as negative values, which is undefined. There is no
// limit on length or value: "007" passes, "-5" and "1.5" do not.
bool IsDecimal(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

bool IsMediaKey(const std::string& text) {
  return text.size() == 64 && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isalnum(c); });
}

}  // namespace

std::optional<AdvertConfig> AdvertConfig::Parse(const std::string& text, std::string& problem) {
  rapidjson::Document document;
  // Iterative parsing: a deeply nested file cannot exhaust the stack.
  document.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
  if (document.HasParseError() || !document.IsObject()) {
    problem = "not a JSON object";
    return std::nullopt;
  }
  AdvertConfig config;
  // Pairs each member name with the field it fills, so one loop both checks and copies. The
  // pointers lead into the local config, so the table must not outlive it.
  const std::pair<const char*, std::string*> members[] = {{"mediaId", &config.mediaId},
                                                          {"mediaName", &config.mediaName},
                                                          {"mediaKey", &config.mediaKey},
                                                          {"channel", &config.channel},
                                                          {"adSpaceId", &config.adSpaceId}};
  for (const auto& [name, value] : members) {
    auto member = document.FindMember(name);
    // The order of the tests counts: the iterator may be dereferenced only after the MemberEnd
    // test, and the length may be asked only of a string.
    if (member == document.MemberEnd() || !member->value.IsString() || member->value.GetStringLength() == 0) {
      problem = std::string(name) + ": missing or not a text";
      return std::nullopt;
    }
    // The explicit length keeps text after an embedded null character, which a plain C string copy
    // would cut off.
    value->assign(member->value.GetString(), member->value.GetStringLength());
  }
  // The chain stops at the first failure, so problem names one member even when several are wrong.
  // Success returns from the last branch, leaving the final return to refusals.
  if (!IsDecimal(config.mediaId)) {
    problem = "mediaId: not a decimal number";
  } else if (!IsDecimal(config.adSpaceId)) {
    problem = "adSpaceId: not a decimal number";
  } else if (!IsMediaKey(config.mediaKey)) {
    problem = "mediaKey: not 64 letters and digits";
  } else {
    return config;
  }
  return std::nullopt;
}

std::optional<AdvertConfig> AdvertConfig::Read(const std::filesystem::path& file, std::string& problem) {
  std::error_code error;
  // With an error_code the call reports a missing or unreadable file instead of throwing.
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error || !std::filesystem::is_regular_file(file, error)) {
    problem = "not a regular file";
    return std::nullopt;
  }
  // Tested before the file is opened, so an oversized one is never loaded. The limit itself is
  // allowed: 65536 bytes pass, 65537 are refused.
  if (size > kMaxFileBytes) {
    problem = fmt::format("has {} bytes, more than the {} a settings file may have", size, kMaxFileBytes);
    return std::nullopt;
  }
  std::ifstream stream(file, std::ios::binary);
  std::ostringstream text;
  // A failed open shows in stream and is caught below. An empty file sets the fail bit of text
  // only, so it goes on to Parse, which refuses it as no JSON object.
  text << stream.rdbuf();
  if (!stream) {
    problem = "cannot be read";
    return std::nullopt;
  }
  return Parse(text.str(), problem);
}

std::optional<AdvertConfig> AdvertConfig::ReadFirst(const std::vector<std::filesystem::path>& folders,
                                                    std::string& problem) {
  std::vector<std::string> refused;
  for (const std::filesystem::path& folder : folders) {
    const std::filesystem::path file = folder / kFileName;
    std::error_code ignored;
    // A folder without the file is passed over without a reason, and so is one whose lookup fails,
    // since the error is dropped.
    if (!std::filesystem::exists(file, ignored)) continue;
    std::string why;
    std::optional<AdvertConfig> config = Read(file, why);
    if (!config) {
      refused.push_back(file.string() + ": " + why);
      continue;
    }
    // The reasons wait until a usable file is found. If none is, they are not logged here but
    // handed to the caller in problem.
    for (const std::string& line : refused) {
      platform::DiagnosticLog::ErrorFormat("advert settings: {}; the next file is tried", line);
    }
    platform::DiagnosticLog::InfoFormat("advert settings: {} is used", file.string());
    return config;
  }
  problem = refused.empty() ? std::string("no ") + kFileName + " in the data folder or beside the assets"
                            : fmt::format("{}", fmt::join(refused, "; "));
  return std::nullopt;
}
