// FileWatch: inotify on Linux, over every folder of the tree; a comparison of file stamps elsewhere.
#include "platform/file_watch.h"

#include <algorithm>
#include <set>
#include <system_error>

#ifdef __linux__
#include <sys/inotify.h>
#include <unistd.h>
#endif

namespace platform {
namespace fs = std::filesystem;

namespace {

#ifdef __linux__
// One save can raise several of these events, such as create, modify and close; the set in
// TakeNotified folds them into one path.
constexpr std::uint32_t kWatchedEvents =
    IN_CLOSE_WRITE | IN_MODIFY | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF;
#endif

std::string Relative(const fs::path& root, const fs::path& path) {
  // Works on the text of the paths alone, so a file already deleted still gets its name: root
  // "data" and "data/ui/a.json" give "ui/a.json".
  return path.lexically_relative(root).generic_string();
}

// Every file in the folder tree.
std::vector<std::string> FilesBelow(const fs::path& folder) {
  std::vector<std::string> files;
  std::error_code error;
  for (fs::recursive_directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    if (entry->is_regular_file(error)) files.push_back(entry->path().string());
  }
  return files;
}

}  // namespace

FileWatch::FileWatch(fs::path root) : root_(std::move(root)) {
#ifdef __linux__
  // Non-blocking, so that the read in TakeNotified returns at once when no event is queued.
  inotify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
#endif
  if (inotify_ >= 0) {
    WatchTree(root_);
  } else {
    // The first look is the baseline: files already present are not reported as changes.
    snapshot_ = Look();
  }
}

FileWatch::~FileWatch() {
#ifdef __linux__
  if (inotify_ >= 0) ::close(inotify_);
#endif
}

void FileWatch::WatchTree(const fs::path& folder) {
#ifdef __linux__
  std::error_code error;
  if (!fs::is_directory(folder, error)) return;
  // An inotify watch covers one folder, not its subtree, hence the recursion. The watch is set
  // before the subfolders are listed, so one made in between is either listed or raises an event.
  const int descriptor = ::inotify_add_watch(inotify_, folder.c_str(), kWatchedEvents);
  if (descriptor >= 0) folders_[descriptor] = folder;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
    if (entry->is_directory(error)) WatchTree(entry->path());
  }
#else
  (void)folder;
#endif
}

std::vector<std::string> FileWatch::TakeChanges() { return inotify_ >= 0 ? TakeNotified() : TakePolled(); }

std::vector<std::string> FileWatch::TakeNotified() {
  std::set<std::string> changed;
#ifdef __linux__
  // Events vary in length and are read in place through a cast, so the buffer needs the alignment
  // of inotify_event.
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    const ssize_t length = ::read(inotify_, buffer, sizeof buffer);
    if (length <= 0) break;
    for (ssize_t at = 0; at < length;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      // Steps past the header and the padded name before any test, so that the continue below
      // cannot stay on the same event.
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      const auto folder = folders_.find(event->wd);
      if (folder == folders_.end()) continue;
      // An event without a name concerns the watched folder itself.
      const fs::path path = event->len > 0 ? folder->second / event->name : folder->second;
      if ((event->mask & IN_ISDIR) != 0 && (event->mask & (IN_CREATE | IN_MOVED_TO)) != 0) {
        WatchTree(path);
        // Files written into the new folder before its watch was set are changes all the same.
        for (const std::string& file : FilesBelow(path)) changed.insert(Relative(root_, file));
      }
      if ((event->mask & IN_ISDIR) == 0) changed.insert(Relative(root_, path));
    }
  }
#endif
  return {changed.begin(), changed.end()};
}

FileWatch::Snapshot FileWatch::Look() const {
  Snapshot files;
  std::error_code error;
  for (fs::recursive_directory_iterator entry(root_, error), end; !error && entry != end; entry.increment(error)) {
    if (!entry->is_regular_file(error)) continue;
    Stamp stamp;
    stamp.size = entry->file_size(error);
    stamp.time = static_cast<std::int64_t>(entry->last_write_time(error).time_since_epoch().count());
    files[Relative(root_, entry->path())] = stamp;
  }
  return files;
}

std::vector<std::string> FileWatch::TakePolled() {
  Snapshot now = Look();
  std::vector<std::string> changed;
  for (const auto& [path, stamp] : now) {
    const auto before = snapshot_.find(path);
    // Either difference is enough: a rewrite that keeps the size still shows by its time.
    if (before == snapshot_.end() || before->second.size != stamp.size || before->second.time != stamp.time) {
      changed.push_back(path);
    }
  }
  // Paths only in the old snapshot were removed; a rename therefore gives both the old and the new
  // path.
  for (const auto& [path, stamp] : snapshot_) {
    if (!now.contains(path)) changed.push_back(path);
  }
  // Removed paths were appended last, so "b" changed and "a" removed stand as b, a until sorted.
  std::ranges::sort(changed);
  // Replaced only after both comparisons have read the old snapshot; from here on each change
  // counts as taken.
  snapshot_ = std::move(now);
  return changed;
}

}  // namespace platform
