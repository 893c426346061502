// Whether the build drew placeholder pictures for the icons (no icon set), which the screenshot references do not show.
#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace test_support {

// The sprite step's reason while the generated pictures are placeholders, else nothing.
inline std::optional<std::string> PlaceholderPicturesReason() {
  std::ifstream marker(std::filesystem::path(STAIRWISE_GENERATED_ASSET_ROOT) / "sprites.placeholders");
  if (!marker) return std::nullopt;
  std::string reason;
  std::getline(marker, reason);
  return reason;
}

// What a screenshot test says when it stands aside for placeholder pictures.
inline std::string PlaceholderSkipMessage(const std::string& reason) {
  return "the build drew placeholder pictures for the icons, which the reference shows (icon set: " + reason + ")";
}

}  // namespace test_support
