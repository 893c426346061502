// The asset loader: path checks, suffixes per kind, reading through SDL and folder walks.
#include "platform/asset_loader.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <system_error>

#include <SDL_error.h>
#include <SDL_rwops.h>
#include <fmt/format.h>

namespace platform {
namespace {

// Turns an asset path and a kind into a file below one of several ordered roots, then reads or
// lists such files. A lookup checks the path first, then tries each root in order and each suffix
// within it, so an earlier root outranks an earlier suffix. Reading text builds on reading bytes,
// which builds on that lookup, so they agree on which file wins. Listing walks folders with
// std::filesystem instead of SDL and merges the roots by the same precedence. The root list is the
// loader's only state.
constexpr std::array<std::string_view, 1> kElementSuffixes{".element.json"};
constexpr std::array<std::string_view, 1> kFloorSuffixes{".layer.json"};
constexpr std::array<std::string_view, 1> kGlobalSuffixes{".global.json"};
constexpr std::array<std::string_view, 1> kDialogueSuffixes{".dialogs.json"};
constexpr std::array<std::string_view, 1> kSceneSuffixes{".scene.json"};
constexpr std::array<std::string_view, 1> kSpriteSuffixes{".png"};
// The position in this array is the priority: lookups try ".ogg" first, and listing uses the index
// as a rank.
constexpr std::array<std::string_view, 2> kSoundSuffixes{".ogg", ".wav"};

// The reason a path is not a valid asset path, or nothing when it is valid.
std::optional<std::string_view> PathProblem(std::string_view path, bool allowEmpty) {
  if (path.empty()) {
    if (allowEmpty) return std::nullopt;
    return "is empty";
  }
  if (path.front() == '/') return "is absolute";
  // Catches a drive prefix with or without a slash after it, such as "C:/maps" or "c:maps".
  if (path.size() >= 2 && path[1] == ':' &&
      ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'))) {
    return "is absolute";
  }
  // Windows treats a backslash as a separator, so "a\..\b" would otherwise pass the segment checks
  // below as one harmless name.
  if (path.find('\\') != std::string_view::npos) return "contains a backslash";
  // File names reach SDL through c_str(), where a NUL would cut the name short and drop the
  // suffix.
  if (path.find('\0') != std::string_view::npos) return "contains a NUL character";
  std::size_t start = 0;
  // The `<=` catches a trailing slash: for "a/" the start becomes 2, equal to the size, and the
  // last segment is found empty. For "a" the start also becomes 2, but that is past the size of 1,
  // so the loop ends.
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string_view segment = path.substr(start, end - start);
    if (segment.empty()) return "has an empty segment";
    if (segment == ".") return "has a '.' segment";
    if (segment == "..") return "has a '..' segment";
    start = end + 1;
  }
  return std::nullopt;
}

std::string JoinRoot(std::string_view root, std::string_view relative) {
  // An empty root adds no slash, because "/maps/a" would turn a relative path into an absolute
  // one.
  if (root.empty()) return std::string(relative);
  if (root.back() == '/') return fmt::format("{}{}", root, relative);
  return fmt::format("{}/{}", root, relative);
}

constexpr std::uint64_t kMegabyte = 1024 * 1024;

struct CloseFile {
  void operator()(SDL_RWops* file) const { SDL_RWclose(file); }
};

// The file's type on disk; not_found also for a file only SDL can see (inside the Android
// package), whose size the reading bounds instead.
std::filesystem::file_type TypeOnDisk(const std::string& file) {
  std::error_code error;
  return std::filesystem::status(file, error).type();
}

// Why the file is not read, or nothing when it may be: not a regular file, or beyond the limit.
std::optional<std::string> UnreadableReason(const std::string& file, AssetKind kind) {
  const std::filesystem::file_type type = TypeOnDisk(file);
  if (type == std::filesystem::file_type::not_found || type == std::filesystem::file_type::none) return std::nullopt;
  if (type != std::filesystem::file_type::regular) {
    return fmt::format("{} {} is not a regular file", AssetKindName(kind), file);
  }
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (!error && size > AssetSizeLimit(kind)) {
    return fmt::format("{} {} has {} bytes, more than the {} MB a {} may have", AssetKindName(kind), file, size,
                       AssetSizeLimit(kind) / kMegabyte, AssetKindName(kind));
  }
  return std::nullopt;
}

// The file's bytes, at most `limit` of them; nothing when it cannot be opened, and `tooLarge`
// when it holds more (a file that grew after its size was checked, or one SDL alone can see).
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& file, std::uint64_t limit, bool& tooLarge) {
  tooLarge = false;
  const std::unique_ptr<SDL_RWops, CloseFile> handle(SDL_RWFromFile(file.c_str(), "rb"));
  if (!handle) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  const Sint64 size = SDL_RWsize(handle.get());
  if (size > 0)
    bytes.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(size), limit)));
  std::array<std::uint8_t, 65536> chunk;
  for (;;) {
    const std::size_t read = SDL_RWread(handle.get(), chunk.data(), 1, chunk.size());
    if (read == 0) break;
    if (bytes.size() + read > limit) {
      tooLarge = true;
      return std::nullopt;
    }
    bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(read));
  }
  return bytes;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// The files of a kind found below one root: asset path → relative file path. When one asset
// path has files with several suffixes of the kind, the earliest suffix wins.
std::map<std::string, std::string> FilesBelow(std::string root, std::string_view folder, AssetKind kind) {
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  const std::filesystem::path rootPath = root.empty() ? "." : root;
  const std::filesystem::path start = rootPath / std::filesystem::path(folder);
  std::map<std::string, std::pair<std::size_t, std::string>> found;  // by suffix rank
  std::error_code error;
  if (!std::filesystem::is_directory(start, error)) return {};
  const auto suffixes = AssetSuffixes(kind);
  auto entry = std::filesystem::recursive_directory_iterator(
      start, std::filesystem::directory_options::skip_permission_denied, error);
  for (; !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error)) {
    // Files that are not regular are listed too: reading one then says why it is refused.
    std::error_code typeError;
    const std::filesystem::file_type type = entry->status(typeError).type();
    if (type == std::filesystem::file_type::directory || type == std::filesystem::file_type::not_found ||
        type == std::filesystem::file_type::none) {
      continue;
    }
    const std::string relative = entry->path().lexically_relative(rootPath).generic_string();
    for (std::size_t rank = 0; rank < suffixes.size(); ++rank) {
      if (!EndsWith(relative, suffixes[rank])) continue;
      std::string asset = relative.substr(0, relative.size() - suffixes[rank].size());
      if (PathProblem(asset, false)) break;  // e.g. a file named only by its suffix
      auto [slot, added] = found.try_emplace(std::move(asset), rank, relative);
      if (!added && rank < slot->second.first) slot->second = {rank, relative};
      break;
    }
  }
  std::map<std::string, std::string> files;
  for (auto& [asset, ranked] : found) files.emplace(asset, std::move(ranked.second));
  return files;
}

// The path with control characters written as \xNN, so a message stays one readable line.
std::string Printable(std::string_view path) {
  std::string text;
  for (char c : path) {
    // Plain char may be signed, and UTF-8 bytes from 0x80 up would then be negative and be escaped
    // as control characters.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      text += fmt::format("\\x{:02X}", byte);
    } else {
      text += c;
    }
  }
  return text;
}

}  // namespace

// The spans point at constants with static lifetime, so callers may keep them.
std::span<const std::string_view> AssetSuffixes(AssetKind kind) {
  switch (kind) {
    case AssetKind::Element:
      return kElementSuffixes;
    case AssetKind::Floor:
      return kFloorSuffixes;
    case AssetKind::Global:
      return kGlobalSuffixes;
    case AssetKind::Dialogue:
      return kDialogueSuffixes;
    case AssetKind::Scene:
      return kSceneSuffixes;
    case AssetKind::Sprite:
      return kSpriteSuffixes;
    case AssetKind::Sound:
      return kSoundSuffixes;
  }
  // A value outside the enumeration has no suffixes, so lookups and listings find nothing for it.
  return {};
}

std::string_view AssetKindName(AssetKind kind) {
  switch (kind) {
    case AssetKind::Element:
      return "element record";
    case AssetKind::Floor:
      return "floor record";
    case AssetKind::Global:
      return "global record";
    case AssetKind::Dialogue:
      return "dialogue record";
    case AssetKind::Scene:
      return "scene";
    case AssetKind::Sprite:
      return "sprite";
    case AssetKind::Sound:
      return "sound";
  }
  return "asset";
}

std::uint64_t AssetSizeLimit(AssetKind kind) {
  switch (kind) {
    case AssetKind::Sprite:
      return 16 * kMegabyte;
    case AssetKind::Sound:
      return 64 * kMegabyte;
    default:
      return 32 * kMegabyte;  // records and scenes
  }
}

// Only the message holds the escaped path; Path() returns it exactly as given.
AssetError::AssetError(std::string_view path, std::string_view problem)
    : std::runtime_error(fmt::format("asset path \"{}\": {}", Printable(path), problem)), path_(path) {}

void CheckAssetPath(std::string_view path, bool allowEmpty) {
  if (const auto problem = PathProblem(path, allowEmpty)) throw AssetPathError(path, *problem);
}

AssetLoader::AssetLoader(std::vector<std::string> roots) : roots_(std::move(roots)) {}

void AssetLoader::AddRoot(std::string root) { roots_.push_back(std::move(root)); }

std::optional<std::string> AssetLoader::ResolveFile(std::string_view path, AssetKind kind) const {
  CheckAssetPath(path);
  for (const std::string& root : roots_) {
    for (std::string_view suffix : AssetSuffixes(kind)) {
      std::string file = JoinRoot(root, fmt::format("{}{}", path, suffix));
      const std::filesystem::file_type type = TypeOnDisk(file);
      // SDL opens a directory on some systems as if it were an empty file.
      if (type == std::filesystem::file_type::directory) continue;
      // Opening a named pipe waits for a writer: the file is there, and reading it is refused.
      if (type != std::filesystem::file_type::regular && type != std::filesystem::file_type::not_found &&
          type != std::filesystem::file_type::none) {
        return file;
      }
      const std::unique_ptr<SDL_RWops, CloseFile> handle(SDL_RWFromFile(file.c_str(), "rb"));
      if (handle) return file;
    }
  }
  return std::nullopt;
}

bool AssetLoader::Exists(std::string_view path, AssetKind kind) const { return ResolveFile(path, kind).has_value(); }

void AssetLoader::CheckReadable(std::string_view path, AssetKind kind) const {
  const std::optional<std::string> file = ResolveFile(path, kind);
  if (!file) return;
  if (const std::optional<std::string> reason = UnreadableReason(*file, kind)) throw AssetError(path, *reason);
}

std::optional<std::vector<std::uint8_t>> AssetLoader::ReadBytes(std::string_view path, AssetKind kind) const {
  const std::optional<std::string> file = ResolveFile(path, kind);
  if (!file) return std::nullopt;
  if (const std::optional<std::string> reason = UnreadableReason(*file, kind)) throw AssetError(path, *reason);
  bool tooLarge = false;
  std::optional<std::vector<std::uint8_t>> bytes = ReadWholeFile(*file, AssetSizeLimit(kind), tooLarge);
  if (tooLarge) {
    throw AssetError(path, fmt::format("{} {} holds more than the {} MB a {} may have", AssetKindName(kind), *file,
                                       AssetSizeLimit(kind) / kMegabyte, AssetKindName(kind)));
  }
  if (!bytes) {
    throw AssetError(path, fmt::format("{} {} cannot be read: {}", AssetKindName(kind), *file, SDL_GetError()));
  }
  return bytes;
}

std::optional<std::string> AssetLoader::ReadText(std::string_view path, AssetKind kind) const {
  const std::optional<std::vector<std::uint8_t>> bytes = ReadBytes(path, kind);
  if (!bytes) return std::nullopt;
  std::string text(bytes->begin(), bytes->end());
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.starts_with(kByteOrderMark)) text.erase(0, kByteOrderMark.size());
  return text;
}

std::vector<std::string> AssetLoader::ListAll(std::string_view folder, AssetKind kind) const {
  CheckAssetPath(folder, true);
  std::map<std::string, std::string> chosen;  // asset path → relative file path
  for (const std::string& root : roots_) {
    // Roots are visited in search order and try_emplace keeps the existing entry, so the earliest
    // root's file decides where the asset is sorted.
    for (auto& [asset, file] : FilesBelow(root, folder, kind)) chosen.try_emplace(asset, file);
  }
  // Sorting by file differs from the map's order by asset: "a" precedes "a-b", but "a-b.png"
  // precedes "a.png" because '-' is a lower byte than '.'.
  std::vector<std::pair<std::string, std::string>> byFile;
  byFile.reserve(chosen.size());
  for (auto& [asset, file] : chosen) byFile.emplace_back(file, asset);
  std::sort(byFile.begin(), byFile.end());
  std::vector<std::string> assets;
  assets.reserve(byFile.size());
  for (auto& entry : byFile) assets.push_back(std::move(entry.second));
  return assets;
}

}  // namespace platform
