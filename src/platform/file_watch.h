// FileWatch: whether anything in a folder tree changed, by the system's file-change notification.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace platform {

// Watches a folder and every folder below it (folders made later included, with the files
// already in them when they are noticed) for files that are written, made, removed or renamed. On Linux it asks inotify
// and costs nothing between changes; elsewhere, or when inotify cannot be had, each TakeChanges compares the files'
// sizes and times with the last look. Changes are gathered until taken; none is lost between
// two calls.
class FileWatch {
 public:
  explicit FileWatch(std::filesystem::path root);
  ~FileWatch();
  FileWatch(const FileWatch&) = delete;
  FileWatch& operator=(const FileWatch&) = delete;

  // The files that changed since the last call (paths below the root, each once, sorted);
  // empty when nothing did. Never blocks.
  std::vector<std::string> TakeChanges();
  // True when the system's notification is used, false when the tree is polled.
  bool Notified() const { return inotify_ >= 0; }

 private:
  struct Stamp {
    std::uintmax_t size = 0;
    std::int64_t time = 0;
  };
  using Snapshot = std::map<std::string, Stamp>;

  void WatchTree(const std::filesystem::path& folder);
  std::vector<std::string> TakeNotified();
  std::vector<std::string> TakePolled();
  Snapshot Look() const;

  std::filesystem::path root_;
  int inotify_ = -1;
  std::map<int, std::filesystem::path> folders_;  // watch descriptor → folder
  Snapshot snapshot_;
};

}  // namespace platform
