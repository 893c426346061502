// AdvertConfig: the advertising service's settings (ids, key, channel), read from a settings file.
#pragma once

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
  // The first folder (in order) that holds the file, read; nullopt with the reason in `problem`
  // when none holds it or the one found cannot be used.
  static std::optional<AdvertConfig> ReadFirst(const std::vector<std::filesystem::path>& folders, std::string& problem);
};
