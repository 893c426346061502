// ModListPanel and ModListItem: finding the mods of every asset root, listing them, starting one.
#include "ui/mod_list_panel.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <system_error>

#include <fmt/format.h>

#include "model/record_file.h"
#include "platform/field_visitor.h"
#include "platform/runtime.h"
#include "state/game_config_data_manager.h"
#include "ui/main_ui.h"

namespace {

using PathType = GameConfigDataManager::PathType;

// Counts by visiting: the callback runs for the floor records and only adds one, whatever they
// hold, so three records give 3 and a mod without floors gives 0. The loader is built on this
// single root, which keeps a folder of the same name under another root out of the count.
std::int32_t CountFloors(const std::string& root, const std::string& modName) {
  const platform::AssetLoader modAssets(std::vector<std::string>{root});
  std::int32_t floors = 0;
  model::VisitRecords(modAssets, GameConfigDataManager::GetModPath(PathType::All, modName), platform::AssetKind::Floor,
                      nullptr,
                      [&floors](const rapidjson::Value&, const std::string&, const std::string&) { ++floors; });
  return floors;
}

// The name the mod's global record gives the tower: its displayName, else the mod's own name;
// nothing without a global record. The first record counts, as the game reads only that one.
std::optional<std::string> ShownName(const std::string& root, const std::string& modName) {
  // Limited to the one root, like the loader in CountFloors, so that the name and the floor count
  // describe the same copy of the mod.
  const platform::AssetLoader modAssets(std::vector<std::string>{root});
  const std::string folder = GameConfigDataManager::GetModPath(PathType::All, modName);
  // This is the only way to return nothing, and FindMods drops the mod on it. Past this line the
  // mod is listed, however poor its record.
  if (modAssets.ListAll(folder, platform::AssetKind::Global).empty()) return std::nullopt;
  std::optional<std::string> shown;
  model::VisitRecords(modAssets, folder, platform::AssetKind::Global, nullptr,
                      [&shown](const rapidjson::Value& record, const std::string&, const std::string&) {
                        // Later records are still visited but change nothing.
                        if (shown) return;
                        // Set before the record is checked, so a malformed first record still
                        // counts as the first and a later one cannot supply the name.
                        shown = std::string();
                        if (!record.IsObject()) return;
                        const auto field = record.FindMember("displayName");
                        if (field != record.MemberEnd() && field->value.IsString()) shown = field->value.GetString();
                      });
  // A first record with displayName 5, or with none, leaves an empty string here, and the folder
  // name takes its place.
  return shown && !shown->empty() ? *shown : modName;
}

}  // namespace

// Works in two passes: the first settles which root each name belongs to, the second reads the
// records from that root alone. A folder without a global record in its first root is therefore
// left out, and later roots are not asked.
std::vector<ModEntry> FindMods(const platform::AssetLoader& assets, const std::string& sharedModName) {
  std::map<std::string, std::string> rootOf;  // sorted by name; the first root that has the mod
  for (const std::string& root : assets.Roots()) {
    std::error_code error;
    // With the error code, a root that has no "ModsConfig" folder is reported in `error` instead
    // of throwing, and is skipped.
    std::filesystem::directory_iterator entries(std::filesystem::path(root) / "ModsConfig", error);
    if (error) continue;
    for (const std::filesystem::directory_entry& entry : entries) {
      if (!entry.is_directory(error)) continue;
      const std::string name = entry.path().filename().string();
      if (name == sharedModName || name.starts_with('.')) continue;
      // emplace keeps an entry that is already there, so the order of Roots() is the priority:
      // with "X" under both A and B, and A first, X stays with A.
      rootOf.emplace(name, root);
    }
  }
  std::vector<ModEntry> mods;
  for (const auto& [name, root] : rootOf) {
    if (std::optional<std::string> shown = ShownName(root, name)) {
      mods.push_back({name, CountFloors(root, name), std::move(*shown)});
    }
  }
  return mods;
}

// ---- ModListPanel ------------------------------------------------------------------------------

void ModListPanel::OnCreate() {
  // The listeners hold a handle instead of `this` and resolve it at each click, so a click does
  // nothing once the panel can no longer be reached.
  const platform::Handle<ModListPanel> self(this);
  if (platform::Button* open = openButton.Get()) {
    open->onClick.AddListener([self] {
      if (ModListPanel* list = self.Get()) list->Open();
    });
  }
  if (platform::Button* close = closeButton.Get()) {
    close->onClick.AddListener([self] {
      if (ModListPanel* list = self.Get()) list->Close();
    });
  }
}

// Searches the roots anew at each opening, so the rows follow what the folders hold at that
// moment.
void ModListPanel::Open() {
  ClearItem();
  const GameConfigDataManager& config = GetManager<GameConfigDataManager>();
  const std::vector<ModEntry> mods = FindMods(GetScene().Runtime().Assets(), config.baseModName);
  // Counts the rows made, not the mods, so a mod whose item could not be made leaves no gap.
  std::int32_t row = 0;
  for (const ModEntry& mod : mods) {
    platform::SceneObject* item = AddItem(mod);
    if (item == nullptr) continue;
    // Half a row below the row's upper edge: at a height of 76, row 0 lies at -38 and row 1 at
    // -114.
    item->Rect().position = {0.0f, -rowHeight * (static_cast<float>(row) + 0.5f)};
    ++row;
  }
  // Sized to the rows placed: three rows of 76 give 228, and no mods give 0.
  if (platform::SceneObject* list = content.Get()) list->Rect().size.y = rowHeight * static_cast<float>(row);
  if (platform::SceneObject* shown = panel.Get()) shown->SetActive(true);
}

void ModListPanel::Close() {
  if (platform::SceneObject* shown = panel.Get()) shown->SetActive(false);
}

// `modName` may refer into the data of the tapped row. Close only deactivates the panel and leaves
// the rows in place, so the name is still valid when the main screen receives it.
void ModListPanel::StartMod(const std::string& modName) {
  Close();
  if (MainUI* screen = MainUI::FindIn(GetScene().Runtime())) screen->StartMod(modName);
}

void ModListPanel::DescribeFields(platform::FieldVisitor& visitor) {
  ListContent<ModEntry>::DescribeFields(visitor);
  visitor.Field("openButton", openButton);
  visitor.Field("closeButton", closeButton);
  visitor.Field("panel", panel);
  visitor.Field("rowHeight", rowHeight);
}

// ---- ModListItem -------------------------------------------------------------------------------

void ModListItem::OnCreate() {
  platform::Button* button = Object().GetComponent<platform::Button>();
  if (button == nullptr) return;
  const platform::Handle<ModListItem> self(this);
  button->onClick.AddListener([self] {
    ModListItem* row = self.Get();
    if (row == nullptr) return;
    // The name is read at the tap, not when the listener is added, so it is the one SetData stored
    // last. An owner that is not a ModListPanel ignores the tap.
    if (auto* list = dynamic_cast<ModListPanel*>(row->owner.Get())) list->StartMod(row->data.name);
  });
}

void ModListItem::SetData(ModEntry value, QFrame::ListContent<ModEntry>* list) {
  // Must come first: `value` is moved away here, and the lines below read the row's own `data`.
  ListItem<ModEntry>::SetData(std::move(value), list);
  Object().SetName("ModItem_" + data.name);
  if (platform::Text* name = nameText.Get()) name->text = data.displayName.empty() ? data.name : data.displayName;
  if (platform::Text* floors = floorsText.Get()) floors->text = fmt::format("{} 层", data.floors);
}

void ModListItem::DescribeFields(platform::FieldVisitor& visitor) {
  visitor.Field("nameText", nameText);
  visitor.Field("floorsText", floorsText);
}
