// EditorContent: what the editor reads of a mod before it opens its floors: elements, hero, files.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "editor/element_catalog.h"
#include "model/player_attributes.h"

namespace editor {

// Where one of the mod's own element records is: its file and its place in a file of records.
struct ElementSource {
  std::string file;
  int index = -1;  // -1 for a file of one record
};

struct EditorContent {
  std::string modName;
  std::string modFolder;  // the folder "…/ModsConfig/<mod>" the mod is read from and saved to
  ElementCatalog catalog;
  model::PlayerAttributes startHero;                    // the mod's new-game hero
  std::vector<std::string> floorFiles;                  // the mod's floor record files, in the loader's order
  std::map<std::string, ElementSource> elementSources;  // the mod's own elements by tileID
  std::vector<std::string> problems;                    // what the loader reported, "file: field: problem"
};

// The asset root the mod was read from: the folder that holds "ModsConfig/<mod>".
std::string ModsRootOf(const EditorContent& content);

// Loads `modName` over `sharedModName` from the first of `roots` that has it, as the game loads
// it, on a runtime of its own. Nothing, with `error` set, when no root has the mod.
std::optional<EditorContent> LoadEditorContent(const std::string& modName, const std::string& sharedModName,
                                               const std::vector<std::string>& roots, std::string& error);

}  // namespace editor
