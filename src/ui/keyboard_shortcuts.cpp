// Keyboard shortcuts: the key table, finding a key's button and pressing it with a routed tap.
#include "ui/keyboard_shortcuts.h"

#include <map>

#include "platform/scene_object.h"
#include "platform/ui/tap_router.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas.h"

namespace {

// The transparent comparator std::less<> lets find and contains take a string_view without
// building a std::string for each key press.
const std::map<std::string, std::vector<std::string>, std::less<>>& KeyTable() {
  static const std::map<std::string, std::vector<std::string>, std::less<>> table = {
      {"z", {"Undo_Btn"}},
      {"y", {"Redo_Btn"}},
      {"s", {"Save_Btn"}},
      {"l", {"Load_Btn"}},
      {"x", {"HandBook_Btn"}},
      {"g", {"Jump_Btn"}},
      {"i", {"Inventory_Btn"}},
      {"m", {"BGM_Btn"}},
      {"h", {"Hint_Btn"}},
      // The innermost first: the help, the ability introduction, a finished advert, a panel, a
      // hint being thought out.
      {"escape", {"Help_Close_Btn", "Close_Btn", "ADClose_Btn", "BackToGame_Btn", "HintCancel_Btn"}},
  };
  return table;
}

// These keys are kept out of the table because Press switches the help panel itself for them
// instead of tapping a button.
bool IsHelpKey(std::string_view key) { return key == "f1" || key == "?"; }

// The outermost canvas above the object, or nullptr.
const platform::Canvas* CanvasOf(const platform::SceneObject& object) {
  const platform::Canvas* canvas = nullptr;
  for (const platform::SceneObject* above = &object; above != nullptr; above = above->Parent()) {
    // Each canvas met on the way up replaces the one before, so the value left at the end is the
    // one nearest the root.
    if (const auto* own = above->GetComponent<platform::Canvas>()) canvas = own;
  }
  return canvas;
}

// Several buttons may share a name, so the search goes on past an unusable one; nullptr means that
// no button of that name can be pressed now.
platform::Button* FirstUsable(platform::SceneObject& root, const std::string& name) {
  std::vector<platform::Button*> buttons;
  root.CollectComponents(buttons);
  for (platform::Button* button : buttons) {
    if (button->Object().Name() == name && button->IsUsable()) return button;
  }
  return nullptr;
}

}  // namespace

std::vector<std::string> KeyboardShortcuts::ButtonsFor(std::string_view key) {
  auto found = KeyTable().find(key);
  return found != KeyTable().end() ? found->second : std::vector<std::string>{};
}

bool KeyboardShortcuts::IsShortcut(std::string_view key) { return IsHelpKey(key) || KeyTable().contains(key); }

bool KeyboardShortcuts::Press(platform::SceneObject& root, platform::TapRouter& taps, std::string_view key) {
  if (IsHelpKey(key)) {
    // Flips the panel's own active flag, so the same key opens and closes it; without a help panel
    // the key still counts as handled.
    if (platform::SceneObject* help = root.FindDescendant(kHelpPanel)) help->SetActive(!help->ActiveSelf());
    return true;
  }
  if (!KeyTable().contains(key)) return false;
  // The order of the names decides. For escape, if Help_Close_Btn is not usable but Close_Btn is,
  // only Close_Btn is tapped and the later names are not tried.
  for (const std::string& name : ButtonsFor(key)) {
    platform::Button* button = FirstUsable(root, name);
    if (button == nullptr) continue;
    if (const platform::Canvas* canvas = CanvasOf(button->Object())) {
      taps.RouteTap(canvas->BoundsOf(button->Object()).Center());
    }
    return true;
  }
  // A shortcut with no usable button still returns true: false is kept for keys that are not
  // shortcuts.
  return true;
}
