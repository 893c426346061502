// The asset loader: files of the game's content by asset path and kind, over ordered roots.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The kinds of asset files; a kind decides the file suffix added to an asset path.
enum class AssetKind { Element, Floor, Global, Dialogue, Scene, Sprite, Sound };

// The suffixes of a kind in the order they are tried (".ogg" before ".wav" for sounds).
std::span<const std::string_view> AssetSuffixes(AssetKind kind);
std::string_view AssetKindName(AssetKind kind);
// The largest file of the kind the loader reads, in bytes: far above any real asset, so that
// a runaway file (gigabytes, or a device that never ends) is refused before it is read.
std::uint64_t AssetSizeLimit(AssetKind kind);

// A failure to load an asset; the message names the asset path.
class AssetError : public std::runtime_error {
 public:
  AssetError(std::string_view path, std::string_view problem);
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// An asset path that is not allowed: empty, absolute, with a backslash or NUL character, with
// an empty, "." or ".." segment. Such a path could reach outside the asset roots.
class AssetPathError : public AssetError {
 public:
  using AssetError::AssetError;
};

// Throws AssetPathError unless `path` is a valid asset path. An empty path is the roots
// themselves: valid only when `allowEmpty` (for folders).
void CheckAssetPath(std::string_view path, bool allowEmpty = false);

// Reads content files addressed by asset path: relative, '/'-separated, without suffix, e.g.
// "ModsConfig/Base/MapElement/slime" with AssetKind::Element for
// "<root>/ModsConfig/Base/MapElement/slime.element.json".
//
// The loader searches its roots in the order they were given, and the first root holding a
// file for the path wins, so an earlier root shadows the files of later ones. Files are read
// through SDL's file abstraction. An empty root string means paths relative to SDL's own
// base, which is the application package on Android.
//
// Errors: every operation throws AssetPathError for an invalid path. A file that no root
// holds is not an error: the operations answer nothing (or false). A file that exists but
// cannot be read throws AssetError: one that is not a regular file (a named pipe, a device),
// is larger than AssetSizeLimit of its kind, or fails to read. Such a file is never opened
// for reading, so a pipe cannot block and a device cannot fill the memory.
class AssetLoader {
 public:
  AssetLoader() = default;
  explicit AssetLoader(std::vector<std::string> roots);

  // Adds a root searched after all roots given so far.
  void AddRoot(std::string root);
  const std::vector<std::string>& Roots() const { return roots_; }

  // The full file name of the asset in the first root that has it, trying the kind's
  // suffixes in order within each root.
  std::optional<std::string> ResolveFile(std::string_view path, AssetKind kind) const;
  bool Exists(std::string_view path, AssetKind kind) const;
  // Throws AssetError when the asset's file is there but would not be read (not a regular
  // file, or too large); does nothing when it is readable or absent.
  void CheckReadable(std::string_view path, AssetKind kind) const;
  // The file's text; a leading UTF-8 byte-order mark is dropped.
  std::optional<std::string> ReadText(std::string_view path, AssetKind kind) const;
  std::optional<std::vector<std::uint8_t>> ReadBytes(std::string_view path, AssetKind kind) const;

  // The asset paths of every file of the kind in `folder` ("" for everything) and all folders
  // below it, each path once, in byte order of the files' paths relative to their root
  // (suffix included). A path present in several roots is listed once; reading it then gives
  // the first root's file, as ResolveFile does. Files that are not regular (a named pipe)
  // are listed, and reading them throws. Listing walks real folders only, so roots inside the
  // Android package list nothing.
  std::vector<std::string> ListAll(std::string_view folder, AssetKind kind) const;

 private:
  std::vector<std::string> roots_;
};

}  // namespace platform
