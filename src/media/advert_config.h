// AdvertConfig: the advertising service's settings (ids, key, channel), read from a settings file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The settings the advertising service is initialised with. They come from the file
// "advert.settings.json" (an object with the string members mediaId, mediaName, mediaKey,
// channel and adSpaceId) and are never written to any log: messages name the file and the
// member, not the value.
struct AdvertConfig {
  static constexpr const char* kFileName = "advert.settings.json";

  std::string mediaId;
  std::string mediaName;
  std::string mediaKey;
  std::string channel;
  std::string adSpaceId;

  // Parses the file's text; nullopt with the reason in `problem` when it is not such an object,
  // a member is missing, the ids are not decimal numbers or the key is not 64 letters and digits.
  static std::optional<AdvertConfig> Parse(const std::string& text, std::string& problem);
  // The file read: nullopt with the reason in `problem` when it is not a regular file, is
  // larger than kMaxFileBytes, cannot be read or Parse refuses it.
  static std::optional<AdvertConfig> Read(const std::filesystem::path& file, std::string& problem);
  // The file of the first folder (in order) that holds one that can be used; a file that cannot
  // is skipped for the next. The diagnostic log says which file is used, and why each one
  // skipped before it was. Nullopt when none can be used, with every file's reason (or that
  // no folder holds one) in `problem`.
  static std::optional<AdvertConfig> ReadFirst(const std::vector<std::filesystem::path>& folders, std::string& problem);

  static constexpr std::uintmax_t kMaxFileBytes = 64 * 1024;
};
