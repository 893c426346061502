// Fuzz target: a whole mod folder, unpacked from a small archive, loaded and checked.
//
// The archive is a list of files, each a byte choosing its place in the mod folder (kPlaces),
// two bytes of length (little-endian) and the file's bytes; a short tail is dropped.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "app/content_check.h"
#include "app/game_scene.h"
#include "platform/diagnostic_log.h"

namespace {

constexpr std::array<const char*, 8> kPlaces = {
    "Fuzz.global.json",          "Layer/a.layer.json",           "Layer/b.layer.json",   "MapElement/a.element.json",
    "MapElement/b.element.json", "Dialogs/Dialogs.dialogs.json", "Story/Die.scene.json", "Story/a.scene.json",
};

// In memory when the system has a RAM file system: the files are rewritten for every input.
std::filesystem::path& ModsRoot() {
  static std::filesystem::path root = [] {
    std::error_code error;
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", error) ? "/dev/shm" : std::filesystem::temp_directory_path();
    return base / ("stairwise-fuzz-mods-" + std::to_string(::getpid()));
  }();
  return root;
}

void Unpack(const std::uint8_t* data, std::size_t size, const std::filesystem::path& folder) {
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::size_t at = 0;
  while (at + 3 <= size) {
    const std::size_t place = data[at] % kPlaces.size();
    const std::size_t length = std::min<std::size_t>(data[at + 1] | (data[at + 2] << 8), size - at - 3);
    const std::filesystem::path file = folder / kPlaces[place];
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::app)
        .write(reinterpret_cast<const char*>(data + at + 3), static_cast<std::streamsize>(length));
    at += 3 + length;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::DiagnosticLog::SetEcho(false);
  std::atexit([] { std::filesystem::remove_all(ModsRoot()); });
  // A game scene of one manager, found before the shipped one: the check only reads the shared
  // mod's name from it, and the whole scene would cost most of each run.
  std::filesystem::create_directories(ModsRoot() / "Scenes");
  std::ofstream(ModsRoot() / "Scenes" / "Game.scene.json")
      << R"({ "name": "Game", "components": [ { "type": "GameConfigDataManager",
                                                 "fields": { "baseModName": "Common" } } ] })";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Unpack(data, size, ModsRoot() / "ModsConfig" / "Fuzz");
  // The shared mod and the pictures its records name come from the test fixtures.
  stairwise::CheckContent({"Fuzz"}, {ModsRoot().string(), STAIRWISE_FUZZ_FIXTURES, stairwise::GameScene::AssetRoot()});
  platform::DiagnosticLog::Clear();
  return 0;
}
