// A virtual X display for a real-window test: Xvfb with its frame buffer in a file, and xdotool.
#pragma once

#include <signal.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/rgb_image.h"
#include "support/child_process.h"

namespace test_support {

namespace fs = std::filesystem;

// A program on PATH.
inline std::optional<fs::path> FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path != nullptr ? path : "/usr/bin:/bin");
  for (std::string folder; std::getline(folders, folder, ':');) {
    if (fs::exists(fs::path(folder) / name)) return fs::path(folder) / name;
  }
  return std::nullopt;
}

// The screen of an Xvfb server, read from the XWD file it keeps its frame buffer in (-fbdir).
struct XvfbScreen {
  int width = 0;
  int height = 0;
  int bytesPerLine = 0;
  std::size_t pixelsAt = 0;
  std::vector<std::uint8_t> bytes;

  static std::optional<XvfbScreen> Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    XvfbScreen screen;
    screen.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (screen.bytes.size() < 100) return std::nullopt;
    auto field = [&](int index) {
      const std::uint8_t* at = screen.bytes.data() + index * 4;
      return static_cast<std::uint32_t>(at[0]) << 24 | at[1] << 16 | at[2] << 8 | at[3];
    };
    // XWD header: size, version, format, depth, width, height, … bits per pixel (11), bytes per
    // line (12), … number of colours (19); the pixels follow the colour map.
    if (field(11) != 32) return std::nullopt;
    screen.width = static_cast<int>(field(4));
    screen.height = static_cast<int>(field(5));
    screen.bytesPerLine = static_cast<int>(field(12));
    screen.pixelsAt = field(0) + field(19) * 12;
    if (screen.bytes.size() < screen.pixelsAt + static_cast<std::size_t>(screen.bytesPerLine) * screen.height) {
      return std::nullopt;
    }
    return screen;
  }
  platform::RgbPixel Pixel(int x, int y) const {
    const std::uint8_t* at = bytes.data() + pixelsAt + static_cast<std::size_t>(y) * bytesPerLine + x * 4;
    return {at[2], at[1], at[0]};  // little-endian BGRX
  }
  platform::RgbImage Crop(int left, int top, int w, int h) const {
    platform::RgbImage image{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 3)};
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) image.SetPixel(x, y, Pixel(left + x, top + y));
    }
    return image;
  }
};

struct WindowPlace {
  std::string id;
  int left = 0, top = 0, width = 0, height = 0;
};

class XvfbDisplay {
 public:
  explicit XvfbDisplay(fs::path folder) : folder_(std::move(folder)) {}
  ~XvfbDisplay() {
    if (!server_) return;
    server_->Signal(SIGTERM);  // Xvfb removes its lock and socket when asked, not when killed
    server_->Wait(5.0);
  }

  // False, with the reason, when no display can be started here.
  bool Start(std::string& reason) {
    const std::optional<fs::path> xvfb = FindProgram("Xvfb");
    if (!xvfb || !FindProgram("xdotool")) {
      reason = "Xvfb or xdotool is not installed (scripts/setup.sh installs them)";
      return false;
    }
    fs::create_directories(folder_ / "fb");
    for (int number = 140; number < 200; ++number) {
      if (fs::exists("/tmp/.X11-unix/X" + std::to_string(number)) ||
          fs::exists("/tmp/.X" + std::to_string(number) + "-lock")) {
        continue;
      }
      name_ = ":" + std::to_string(number);
      server_ = std::make_unique<test_support::ChildProcess>(
          std::vector<std::string>{xvfb->string(), name_, "-screen", "0", "1400x1100x24", "-nolisten", "tcp", "-fbdir",
                                   (folder_ / "fb").string()},
          test_support::ChangedEnvironment({}, {}), folder_);
      for (int i = 0; i < 500; ++i) {
        if (fs::exists("/tmp/.X11-unix/X" + std::to_string(number)) && fs::exists(FrameBuffer()) &&
            LockHolder(number) == server_->Pid()) {
          return true;
        }
        if (server_->Wait(0.01)) break;
      }
      server_.reset();
    }
    reason = "Xvfb did not start";
    return false;
  }

  const std::string& Name() const { return name_; }
  fs::path FrameBuffer() const { return folder_ / "fb" / "Xvfb_screen0"; }

  // The process that holds display `number`'s lock. Two tests starting at once may both try one
  // number: only the server that won it is ours, the other exits and the next number is tried.
  static pid_t LockHolder(int number) {
    std::ifstream lock("/tmp/.X" + std::to_string(number) + "-lock");
    long pid = -1;
    lock >> pid;
    return static_cast<pid_t>(pid);
  }
  std::optional<XvfbScreen> Screen() const { return XvfbScreen::Read(FrameBuffer()); }

  // Runs xdotool; its output, or nothing when it fails.
  std::optional<std::string> Tool(std::vector<std::string> arguments, double seconds = 10.0) const {
    arguments.insert(arguments.begin(), "xdotool");
    test_support::ChildProcess tool(arguments, test_support::ChangedEnvironment({"DISPLAY=" + name_}, {}), folder_);
    if (tool.Wait(seconds) != 0) return std::nullopt;
    return tool.Output();
  }

  // The first visible window whose title matches, and where it is. Tried again until `seconds`
  // have passed: a search fails outright when a window goes away while it looks (the editor's
  // window is closed and opened again around a play-test).
  std::optional<WindowPlace> FindWindow(const std::string& title, double seconds = 60.0) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
      if (std::optional<WindowPlace> place = FindWindowOnce(title)) return place;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return std::nullopt;
  }

  // A click at a point of the window, in window pixels from its top-left corner.
  bool Click(const WindowPlace& window, int x, int y) const {
    return Tool({"mousemove", "--window", window.id, std::to_string(x), std::to_string(y), "click", "1"}).has_value();
  }
  // Keys go to the focused window; the display has no window manager to focus it.
  bool Key(const WindowPlace& window, const std::string& key) const {
    return Tool({"windowfocus", "--sync", window.id}).has_value() && Tool({"key", key}).has_value();
  }

 private:
  std::optional<WindowPlace> FindWindowOnce(const std::string& title) const {
    const std::optional<std::string> found = Tool({"search", "--onlyvisible", "--name", title}, 5.0);
    if (!found || found->empty()) return std::nullopt;
    WindowPlace place;
    place.id = found->substr(0, found->find('\n'));
    const std::optional<std::string> shell = Tool({"getwindowgeometry", "--shell", place.id});
    if (!shell) return std::nullopt;
    std::map<std::string, int> values;
    std::stringstream lines(*shell);
    for (std::string line; std::getline(lines, line);) {
      const std::size_t equals = line.find('=');
      if (equals != std::string::npos) values[line.substr(0, equals)] = std::stoi(line.substr(equals + 1));
    }
    place.left = values["X"];
    place.top = values["Y"];
    place.width = values["WIDTH"];
    place.height = values["HEIGHT"];
    if (place.width <= 0 || place.height <= 0) return std::nullopt;
    return place;
  }

  fs::path folder_;
  std::string name_;
  std::unique_ptr<test_support::ChildProcess> server_;
};

}  // namespace test_support
