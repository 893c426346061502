// Keyboard shortcuts: each command key presses its main-screen button through the tap routing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {
class SceneObject;
class TapRouter;
}  // namespace platform

// The command keys, by the key names the backends post (lower case): z undo, y redo, s the
// save panel, l the load panel, x the handbook, g the floor jump, i the inventory, m music on
// or off, h asks for a hint, escape closes what is open (or cancels the hint being searched), f1 and ? show or hide the
// help overlay. A key presses the first active, usable button of its names with a tap at the button's centre, so
// whatever would swallow a tap there swallows the key, and a key whose button is hidden or unusable does nothing.
class KeyboardShortcuts {
 public:
  // The help overlay's object name below the canvas.
  static constexpr const char* kHelpPanel = "Help_Panel";

  // The buttons a key presses, first match wins; empty for a key that is no shortcut.
  static std::vector<std::string> ButtonsFor(std::string_view key);
  static bool IsShortcut(std::string_view key);
  // Handles the key against the scene below root; false when it is no shortcut.
  static bool Press(platform::SceneObject& root, platform::TapRouter& taps, std::string_view key);
};
