// GameConfigDataManager: loads a mod's records over the shared mod and keeps them in lookup tables.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/game_manager_base.h"
#include "model/dialog_models.h"
#include "model/global_config_model.h"
#include "model/layer_model.h"
#include "model/map_element_model.h"
#include "model/record_problem.h"
#include "platform/asset_loader.h"
#include "platform/ordered_table.h"
#include "state/save_data_model.h"

namespace platform {
struct ObjectTemplate;
}

// The manager that loads one mod's records and keeps them for the rest of the game: elements by
// tileID and by tileIndex, floors by number, named dialogues, the mod's global record and the
// range of floor numbers. Elements and dialogues come from the shared mod (`baseModName`) with
// the current mod's records over them; floors and the global record come from the current mod
// alone. It also builds a new game's initial save record and loads story scenes by name.
//
// A mod's files are read from one asset root only: the first root that has the folder
// "ModsConfig/<mod>", so a mod folder given with --mods hides the whole shipped folder of that
// name, not file by file.
//
// Loading runs in passes: every record of both mods is read, references between records are
// resolved once all elements are known (a floor's legend, dialogue speakers), then the result
// is checked. Bad content never throws: each broken record is reported with its file and JSON
// path (LoadProblems(), and an error line in the diagnostic log) and left out; loading goes on.
//
// The records are owned by the manager and read-only; a reload replaces them all, so pointers
// into one load (GetElementById, ElementRef::model) must not be kept across ChangeMod.
class GameConfigDataManager : public QFrame::GameManagerBase {
 public:
  enum class PathType : std::int32_t {
    MapElement = 0,
    All = 1,
    Layer = 2,
    Dialog = 3,
    Story = 4,
  };

  using ElementRecord = std::shared_ptr<const model::MapElementModel>;
  using ElementsById = platform::OrderedTable<std::string, ElementRecord>;
  using ElementsByIndex = platform::OrderedTable<std::int32_t, ElementRecord>;
  using LayerTable = platform::OrderedTable<std::int32_t, model::LayerModel>;
  using DialogTable = platform::OrderedTable<std::string, model::DialogStruct>;

  // The shared mod under every mod's elements and dialogues (a scene field); empty for none.
  std::string baseModName;
  // The loaded mod; empty before the first load.
  std::string currentModName;
  // The loaded mod's global record; absent before a load and for a mod without a good one.
  std::optional<model::GlobalConfigModel> globalConfigModel;
  // Element records by tileID and by tileIndex, the current mod's over the shared ones.
  ElementsById mapElementConfigDic;
  ElementsByIndex indexToMEModelDic;
  // The current mod's floors by layerIndex, in the order the files were read.
  LayerTable layerModels;
  // Named dialogues by dialogName; absent until the first load.
  std::optional<DialogTable> dialogsModel;
  // The largest and smallest layerIndex of the loaded floors; both bounds start at 0.
  std::int32_t maxLayerIndex = 0;
  std::int32_t minLayerIndex = 0;

  // "ModsConfig/<mod>" followed by "/MapElement", "", "/Layer", "/Dialogs/Dialogs" or "/Story";
  // the empty string for a value outside PathType.
  static std::string GetModPath(PathType pathType, std::string_view modName);
  // "file: field: problem", or "file: problem" for a fault of the record or file itself.
  static std::string ProblemText(const model::RecordProblem& problem);

  // Forgets which mod is loaded (currentModName becomes empty).
  void InitSelf() override;
  // "baseModName".
  void DescribeFields(platform::FieldVisitor& visitor) override;

  // Why `modName` cannot be played ("no asset root has this mod folder"), or nothing when a
  // folder for it exists.
  std::optional<std::string> MissingModReason(const std::string& modName) const;
  // Makes `modName` the current mod and loads it, unless it already is the current one.
  void ChangeMod(const std::string& modName);
  // Loads the global record, the elements, the floors and the dialogues of the current mod.
  void LoadConfig();
  // The first good global record anywhere in the current mod's folder.
  void LoadGlobalConfig();
  // The shared mod's elements, then the current mod's, over them. Loaded dialogues are loaded
  // again, so that their speakers point at the new records.
  void LoadElementConfig();

  // The story scene "ModsConfig/<current mod>/Story/<name>", or null when there is none. A name
  // that leaves the story folder ("../x") or a scene that cannot be read gives null and an
  // error line in the diagnostic log.
  std::shared_ptr<const platform::ObjectTemplate> LoadStory(std::string_view name) const;

  // A new game's initial state: a copy of the global record's hero, a copy of every floor's
  // mapData keyed by its layerIndex as decimal text (in layerModels order), no flags, no date
  // and no photo. A mod without a global record starts a hero whose numbers are all 0.
  SaveDataModel GetRunTiimeDataByConfig() const;

  // Lookups that answer null for an unknown key.
  const model::MapElementModel* GetElementByIndex(std::int32_t tileIndex) const;
  const model::MapElementModel* GetElementById(const std::string& tileID) const;
  const model::LayerModel* LayerModelOf(std::int32_t layerIndex) const;

  // Every problem found by the last load of each kind, in loading order: global record,
  // elements, floors, dialogues.
  std::vector<model::RecordProblem> LoadProblems() const;

 private:
  // Where one mod's files are read: the first asset root holding its folder.
  struct ModSource {
    std::string name;
    std::string folder;                           // the folder's file name, for problems
    std::optional<platform::AssetLoader> assets;  // absent when the folder cannot be read
    std::string missing;                          // why, when `assets` is absent
  };

  void LoadLayerConfig();
  void LoadDialogConfig();

  ModSource FindMod(const std::string& modName) const;
  // The shared mod, then the current one; the shared one is left out when it is unnamed or is
  // the current mod itself.
  std::vector<ModSource> LayeredMods() const;

  std::vector<model::RecordProblem> globalProblems_;
  std::vector<model::RecordProblem> elementProblems_;
  std::vector<model::RecordProblem> layerProblems_;
  std::vector<model::RecordProblem> dialogProblems_;
};
