// ModListPanel: the start menu's list of every mod found, shipped or of --mods, to start one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/list_content.h"
#include "platform/asset_loader.h"
#include "platform/handle.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_text.h"

// One mod of the list: its folder name and how many floor records it has.
struct ModEntry {
  std::string name;
  std::int32_t floors = 0;
  // The global record's displayName, or the name when it has none.
  std::string displayName;
};

// The mods of the asset roots: every folder under "ModsConfig/" of any root, but the shared mod
// and hidden folders, that has a global record, each once (from the first root that has it, as
// the game reads it), sorted by name, with its floor records counted and its shown name.
std::vector<ModEntry> FindMods(const platform::AssetLoader& assets, const std::string& sharedModName);

// Opens from `openButton` (the start menu's "更多游戏"), fills `content` with one row per mod
// of FindMods, and starts the mod of the row tapped. `closeButton` closes the list.
class ModListPanel : public QFrame::ListContent<ModEntry> {
 public:
  platform::Handle<platform::Button> openButton;
  platform::Handle<platform::Button> closeButton;
  // The list itself, shown while open.
  platform::Handle<platform::SceneObject> panel;
  // The height of one row.
  float rowHeight = 76.0f;

  void Open();
  void Close();
  // Closes the list and starts the mod as the start menu's buttons do.
  void StartMod(const std::string& modName);

  void DescribeFields(platform::FieldVisitor& visitor) override;

 protected:
  void OnCreate() override;
};

// A row of the mod list: the mod's name and floor count; a tap starts it. Its object is named
// "ModItem_<mod>", so that routes reach a mod's row by name.
class ModListItem : public QFrame::ListItem<ModEntry> {
 public:
  platform::Handle<platform::Text> nameText;
  platform::Handle<platform::Text> floorsText;

  void SetData(ModEntry value, QFrame::ListContent<ModEntry>* list) override;
  void DescribeFields(platform::FieldVisitor& visitor) override;

 protected:
  void OnCreate() override;
};
