// Reading the picture and sound recipes, and asking rsvg-convert, sox and node about their outputs.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <rapidjson/document.h>

namespace test_support {

// One picture a recipe makes: its asset path and its size in pixels.
struct RecipePicture {
  std::string asset;
  int width = 0;
  int height = 0;
};

inline std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline std::vector<std::filesystem::path> JsonFiles(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  }
  return files;
}

// Every picture of the recipe files in `folder`, idle frames (<path>_0, <path>_1) included.
inline std::vector<RecipePicture> RecipePictures(const std::filesystem::path& folder) {
  std::vector<RecipePicture> pictures;
  for (const std::filesystem::path& file : JsonFiles(folder)) {
    rapidjson::Document recipe;
    recipe.Parse(ReadFile(file).c_str());
    if (recipe.HasParseError() || !recipe.HasMember("sprites")) continue;
    for (const auto& sprite : recipe["sprites"].GetObject()) {
      const rapidjson::Value& size = sprite.value["size"];
      const int width = size.IsArray() ? size[0].GetInt() : size.GetInt();
      const int height = size.IsArray() ? size[1].GetInt() : size.GetInt();
      const std::string asset = sprite.name.GetString();
      pictures.push_back({asset, width, height});
      if (sprite.value.HasMember("idle")) {
        pictures.push_back({asset + "_0", width, height});
        pictures.push_back({asset + "_1", width, height});
      }
    }
  }
  return pictures;
}

// Every sound asset path of the recipe files in `folder`.
inline std::vector<std::string> RecipeSounds(const std::filesystem::path& folder) {
  std::vector<std::string> sounds;
  for (const std::filesystem::path& file : JsonFiles(folder)) {
    rapidjson::Document recipe;
    recipe.Parse(ReadFile(file).c_str());
    if (recipe.HasParseError() || !recipe.HasMember("sounds")) continue;
    for (const auto& sound : recipe["sounds"].GetObject()) sounds.emplace_back(sound.name.GetString());
  }
  return sounds;
}

// The width and height a PNG file's header gives, or nothing for a file that is not a PNG.
inline std::optional<std::array<int, 2>> PngSize(const std::filesystem::path& file) {
  const std::string bytes = ReadFile(file);
  if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0 || bytes.compare(12, 4, "IHDR") != 0) return std::nullopt;
  auto number = [&bytes](std::size_t at) {
    int value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
  };
  return std::array<int, 2>{number(16), number(20)};
}

struct CommandResult {
  int exitCode = -1;
  std::string output;  // standard output and standard error together
};

inline std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

inline CommandResult RunCommand(const std::string& command) {
  CommandResult result;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return result;
  std::array<char, 4096> buffer{};
  while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) result.output += buffer.data();
  const int status = ::pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// The number sox's `stat` prints after `label` (such as "Length (seconds):"), for `effects`
// applied to `file` ("trim 0 1s" measures the first sample alone).
inline std::optional<double> SoxStat(const std::filesystem::path& file, const std::string& effects,
                                     const std::string& label) {
  const CommandResult run = RunCommand("sox " + Quoted(file) + " -n " + effects + " stat");
  if (run.exitCode != 0) return std::nullopt;
  const std::size_t at = run.output.find(label);
  if (at == std::string::npos) return std::nullopt;
  return std::stod(run.output.substr(at + label.size()));
}

// The peak and RMS levels of a sound file in dB of full scale, as sox's `stats` reports them.
struct SoundLevels {
  double peakDb = 0.0;
  double rmsDb = 0.0;
};

inline std::optional<SoundLevels> SoxLevels(const std::filesystem::path& file) {
  const CommandResult run = RunCommand("sox " + Quoted(file) + " -n stats");
  auto number = [&run](const std::string& label) -> std::optional<double> {
    const std::size_t at = run.output.find(label);
    if (at == std::string::npos) return std::nullopt;
    return std::stod(run.output.substr(at + label.size()));
  };
  const std::optional<double> peak = number("Pk lev dB"), rms = number("RMS lev dB");
  if (run.exitCode != 0 || !peak || !rms) return std::nullopt;
  return SoundLevels{*peak, *rms};
}

// The samples of a sound file, mixed to one channel, full scale 1; empty when sox cannot read it.
inline std::vector<float> SoxSamples(const std::filesystem::path& file) {
  std::vector<float> samples;
  FILE* pipe = ::popen(("sox " + Quoted(file) + " -t f32 -c 1 - 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return samples;
  std::array<float, 4096> buffer{};
  for (std::size_t got; (got = std::fread(buffer.data(), sizeof(float), buffer.size(), pipe)) > 0;) {
    samples.insert(samples.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(got));
  }
  if (::pclose(pipe) != 0) samples.clear();
  return samples;
}

}  // namespace test_support
