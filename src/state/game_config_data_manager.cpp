// GameConfigDataManager: finding a mod's folder, reading its record files, resolving and checking them.
#include "state/game_config_data_manager.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <utility>

#include <fmt/format.h>
#include <rapidjson/document.h>

#include "model/const_game_data.h"
#include "model/record_file.h"
#include "model/record_json.h"
#include "model/record_reader.h"
#include "platform/runtime.h"
#include "platform/diagnostic_log.h"
#include "platform/field_visitor.h"
#include "platform/scene_loader.h"
#include "platform/services.h"
#include "platform/json_scalar.h"

namespace {

using model::RecordProblem;
using platform::AssetKind;

// Loads a mod's records into lookup tables and starting save data, collecting problems instead of
// stopping at the first broken record. LoadConfig reads the global record, elements, floors and
// dialogues in that order, because floors and speakers are checked against the element tables.
// Elements and dialogues are layered, the shared base mod first and the current mod over it, while
// the global record, floors and stories come from the current mod alone. Each loader clears its
// own results and problem list before reading, and logs that list at the end; LoadProblems joins
// the lists.
void Report(std::vector<RecordProblem>& problems, std::string file, std::string field, std::string problem) {
  problems.push_back(RecordProblem{std::move(file), std::move(field), std::move(problem)});
}

void LogProblems(const std::vector<RecordProblem>& problems) {
  for (const RecordProblem& problem : problems) {
    platform::DiagnosticLog::Error(GameConfigDataManager::ProblemText(problem));
  }
}

// "file" or "file [2]": where a record is, for messages about another record.
std::string RecordPlace(const std::string& file, const std::string& path) {
  return path.empty() ? file : fmt::format("{} {}", file, path);
}

// Remembers where each key of one mod was first given, to report a second record with it.
template <typename Key>
class KeyPlaces {
 public:
  // Reports at `field` when `key` was given before; the later record still replaces it.
  void Note(const Key& key, std::string_view what, const std::string& file, const std::string& path,
            std::string_view field, std::vector<RecordProblem>& problems) {
    // try_emplace leaves an existing place untouched, so the message below can still name the
    // earlier record.
    auto [place, added] = places_.try_emplace(key, RecordPlace(file, path));
    if (added) return;
    Report(problems, file, model::JoinPath(path, field),
           fmt::format("{} is also given by {}; this record replaces it", what, place->second));
    // Moves on to the newest record: with the same key in A, B and C, B's report names A and C's
    // report names B, the record it really replaces.
    place->second = RecordPlace(file, path);
  }

 private:
  std::unordered_map<Key, std::string> places_;
};

// An element record read from a file, with where it came from; left out once it is broken.
struct ElementEntry {
  // Both element tables share this object, so references resolved in it are seen through either
  // key.
  std::shared_ptr<model::MapElementModel> record;
  std::string file;
  std::string path;
  bool skipped = false;
};

// A record's keys: a tileID, and a tileIndex other than 0 (the empty cell).
bool CheckElementKeys(const model::MapElementModel& element, const std::string& file, const std::string& path,
                      std::vector<RecordProblem>& problems) {
  // Collects the result instead of returning at the first fault, so a record lacking both keys
  // gets both reports in one load.
  bool ok = true;
  if (element.tileID.empty()) {
    Report(problems, file, model::JoinPath(path, "tileID"), "an element needs a tileID");
    ok = false;
  }
  if (element.tileIndex == 0) {
    Report(problems, file, model::JoinPath(path, "tileIndex"), "an element needs a tileIndex other than 0");
    ok = false;
  }
  return ok;
}

// Tells for a single dialogue what resolving a whole list cannot: whether every page found its
// speaker. A dialogue without pages passes.
bool SpeakersResolved(const model::DialogStruct& dialog) {
  for (const model::DialogItem& page : dialog.dialogItems) {
    if (page.Pawn.model == nullptr) return false;
  }
  return true;
}

// A floor's grid: mapSize × mapSize cells, each empty (0) or the tileIndex of a loaded element.
bool CheckFloorData(const model::LayerModel& layer, const GameConfigDataManager::ElementsByIndex& elements,
                    const std::string& file, const std::string& path, std::vector<RecordProblem>& problems) {
  const std::string dataPath = model::JoinPath(path, "mapData");
  // The size is checked first because the cell positions reported below mean something only on a
  // full grid.
  if (layer.mapData.size() != model::ConstGameData::mapCellCount) {
    Report(problems, file, dataPath, "a floor needs mapData or mapRows");
    return false;
  }
  const auto size = static_cast<std::size_t>(model::ConstGameData::mapSize);
  bool ok = true;
  for (std::size_t cell = 0; cell < layer.mapData.size(); ++cell) {
    const std::int32_t index = layer.mapData[cell];
    if (index == 0 || elements.Contains(index)) continue;
    // Every bad cell is reported before the floor is refused. Cells count along the second
    // coordinate first: with a mapSize of 11, cell 25 would be shown as 2,3.
    Report(problems, file, model::IndexPath(dataPath, cell),
           fmt::format("no element has tileIndex {} (cell {},{})", index, cell / size, cell % size));
    ok = false;
  }
  return ok;
}

// A dialogue record's named dialogues into `table`. Each named dialogue stands alone: a broken
// one (a bad field, an unknown speaker) is left out and the others are kept.
void ReadDialogs(const rapidjson::Value& json, const std::string& file, const std::string& path,
                 const model::ElementLookup& lookup, KeyPlaces<std::string>& names,
                 std::vector<RecordProblem>& problems, GameConfigDataManager::DialogTable& table) {
  if (!json.IsObject()) {
    Report(problems, file, path, platform::ExpectedJson("an object", json));
    return;
  }
  const auto member = json.FindMember("dialogStructs");
  // An absent or null list means no dialogues and is not a problem, unlike a list of the wrong
  // type.
  if (member == json.MemberEnd() || member->value.IsNull()) return;
  const std::string listPath = model::JoinPath(path, "dialogStructs");
  if (!member->value.IsArray()) {
    Report(problems, file, listPath, platform::ExpectedJson("an array", member->value));
    return;
  }
  // A dialogue that cannot be read keeps its place as an empty one, so that the paths of the
  // speakers' problems keep their indexes.
  model::DialogsModel dialogs;
  // Runs parallel to dialogStructs: if the second of three dialogues cannot be read it holds true,
  // false, true, and the third keeps index 2.
  std::vector<bool> read;
  for (rapidjson::SizeType i = 0; i < member->value.Size(); ++i) {
    const std::string dialogPath = model::IndexPath(listPath, i);
    auto dialog = model::ReadRecord<model::DialogStruct>(member->value[i], file, problems, dialogPath);
    read.push_back(dialog.has_value());
    dialogs.dialogStructs.push_back(dialog ? std::move(*dialog) : model::DialogStruct{});
  }
  // The overall result is ignored on purpose, since one unknown speaker must not cost the other
  // dialogues; the loop below judges each one.
  model::ResolveElementRefs(dialogs, lookup, file, problems, path);
  for (std::size_t i = 0; i < dialogs.dialogStructs.size(); ++i) {
    model::DialogStruct& dialog = dialogs.dialogStructs[i];
    if (!read[i] || !SpeakersResolved(dialog)) continue;
    const std::string dialogPath = model::IndexPath(listPath, i);
    if (dialog.dialogName.empty()) {
      Report(problems, file, model::JoinPath(dialogPath, "dialogName"), "a named dialogue needs a dialogName");
      continue;
    }
    // Noted only after the checks above, so a dialogue that is left out never counts as the
    // earlier holder of a name.
    names.Note(dialog.dialogName, fmt::format("dialogue \"{}\"", dialog.dialogName), file, dialogPath, "dialogName",
               problems);
    // A copy, because the key must not refer to a string inside the dialogue that is moved in the
    // same call.
    const std::string name = dialog.dialogName;
    table.Set(name, std::move(dialog));
  }
}

}  // namespace

// Paths are relative to an asset root, for example "ModsConfig/demo/Layer" for a mod named demo.
// The Dialog path names a single record file without its extension, where the others name folders.
std::string GameConfigDataManager::GetModPath(PathType pathType, std::string_view modName) {
  std::string folder = fmt::format("ModsConfig/{}", modName);
  switch (pathType) {
    case PathType::MapElement:
      return folder + "/MapElement";
    case PathType::All:
      return folder;
    case PathType::Layer:
      return folder + "/Layer";
    case PathType::Dialog:
      return folder + "/Dialogs/Dialogs";
    case PathType::Story:
      return folder + "/Story";
  }
  return {};
}

std::string GameConfigDataManager::ProblemText(const RecordProblem& problem) { return problem.ToString(); }

void GameConfigDataManager::InitSelf() {
  GameManagerBase::InitSelf();
  // Forgetting the name lets the next ChangeMod load again even when it asks for the same mod as
  // before.
  currentModName.clear();
}

void GameConfigDataManager::DescribeFields(platform::FieldVisitor& visitor) {
  visitor.Field("baseModName", baseModName);
}

void GameConfigDataManager::ChangeMod(const std::string& modName) {
  // Asking for the current mod keeps the loaded tables, and with them the pointers handed out; a
  // forced reload goes through LoadConfig.
  if (modName == currentModName) return;
  // Set before loading, because the loaders find their mod through currentModName.
  currentModName = modName;
  LoadConfig();
}

// Dropping the dialogues first also keeps LoadElementConfig from reading them at its end, so a
// full load reads them once, in the last step.
void GameConfigDataManager::LoadConfig() {
  // The dialogues are read after the elements anyway; none must outlive the old elements.
  dialogsModel.reset();
  LoadGlobalConfig();
  LoadElementConfig();
  LoadLayerConfig();
  LoadDialogConfig();
}

// The result has either assets, when the folder was found, or the reason in missing. Callers must
// test assets before using it.
GameConfigDataManager::ModSource GameConfigDataManager::FindMod(const std::string& modName) const {
  ModSource source{modName, GetModPath(PathType::All, modName), std::nullopt, {}};
  if (modName.empty()) {
    source.missing = "no mod is named";
    return source;
  }
  // With a slash or a dot name the path would no longer be a direct child folder of ModsConfig.
  if (modName.find('/') != std::string::npos || modName == "." || modName == "..") {
    source.missing = "a mod name is the name of one folder";
    return source;
  }
  try {
    platform::CheckAssetPath(source.folder);
  } catch (const platform::AssetPathError& error) {
    source.missing = error.what();
    return source;
  }
  // The whole folder comes from the first root that has it; later roots are not searched for
  // files it lacks.
  for (const std::string& root : GetScene().Runtime().Assets().Roots()) {
    const std::filesystem::path folder = std::filesystem::path(root) / source.folder;
    std::error_code error;
    // The overload with an error code does not throw, so a root that cannot be examined is passed
    // over like one without the folder.
    if (!std::filesystem::is_directory(folder, error)) continue;
    // From here on folder is the place on disk, which problem messages then show instead of the
    // relative path.
    source.folder = folder.generic_string();
    source.assets.emplace(std::vector<std::string>{root});
    return source;
  }
  source.missing = "no asset root has this mod folder";
  return source;
}

std::optional<std::string> GameConfigDataManager::MissingModReason(const std::string& modName) const {
  // Uses the same search as the loaders. No reason means only that the folder exists, not that its
  // records can be read.
  ModSource source = FindMod(modName);
  if (source.assets) return std::nullopt;
  return std::move(source.missing);
}

// The base mod comes first because later records replace earlier ones, so the current mod wins. A
// base mod that is itself the current mod is listed once. A mod that was not found stays in the
// list, without assets.
std::vector<GameConfigDataManager::ModSource> GameConfigDataManager::LayeredMods() const {
  std::vector<ModSource> mods;
  if (!baseModName.empty() && baseModName != currentModName) mods.push_back(FindMod(baseModName));
  mods.push_back(FindMod(currentModName));
  return mods;
}

void GameConfigDataManager::LoadGlobalConfig() {
  globalProblems_.clear();
  // Cleared before the search, so a mod that is missing or has no usable record does not keep the
  // previous mod's settings.
  globalConfigModel.reset();
  const ModSource mod = FindMod(currentModName);
  if (!mod.assets) {
    Report(globalProblems_, mod.folder, "", mod.missing);
    LogProblems(globalProblems_);
    return;
  }
  std::string usedPlace;
  model::VisitRecords(*mod.assets, GetModPath(PathType::All, mod.name), AssetKind::Global, &globalProblems_,
                      [&](const rapidjson::Value& json, const std::string& file, const std::string& path) {
                        auto record = model::ReadRecord<model::GlobalConfigModel>(json, file, globalProblems_, path);
                        if (!record) return;
                        // Here the first readable record wins, while for elements, floors and
                        // dialogues a later one replaces it. A broken record returns above and
                        // does not take the place.
                        if (globalConfigModel) {
                          Report(globalProblems_, file, path,
                                 fmt::format("a mod has one global record; the one in {} is used", usedPlace));
                          return;
                        }
                        globalConfigModel = std::move(*record);
                        usedPlace = RecordPlace(file, path);
                      });
  // Also reached when global records exist but none could be read; this then follows their own
  // reports.
  if (!globalConfigModel) {
    Report(globalProblems_, mod.folder, "", "the mod has no usable global record (*.global.json)");
  }
  LogProblems(globalProblems_);
}

void GameConfigDataManager::LoadElementConfig() {
  elementProblems_.clear();
  std::vector<ElementEntry> entries;
  for (const ModSource& mod : LayeredMods()) {
    if (!mod.assets) {
      // A missing current mod is the global record's problem; a missing shared mod is reported here.
      if (mod.name != currentModName) Report(elementProblems_, mod.folder, "", mod.missing);
      continue;
    }
    // Created anew for each mod, so a current mod's element that replaces one of the base mod is
    // not reported as a duplicate.
    KeyPlaces<std::string> ids;
    KeyPlaces<std::int32_t> indexes;
    model::VisitRecords(*mod.assets, GetModPath(PathType::MapElement, mod.name), AssetKind::Element, &elementProblems_,
                        [&](const rapidjson::Value& json, const std::string& file, const std::string& path) {
                          auto record = model::ReadRecord<model::MapElementModel>(json, file, elementProblems_, path);
                          if (!record || !CheckElementKeys(*record, file, path, elementProblems_)) return;
                          ids.Note(record->tileID, fmt::format("tileID \"{}\"", record->tileID), file, path, "tileID",
                                   elementProblems_);
                          indexes.Note(record->tileIndex, fmt::format("tileIndex {}", record->tileIndex), file, path,
                                       "tileIndex", elementProblems_);
                          // Replaced records are kept in the list too, since one may be needed
                          // again if the record over it drops out.
                          entries.push_back({std::make_shared<model::MapElementModel>(std::move(*record)), file, path});
                        });
  }

  // Speakers may name any element of either mod. A record left out for a bad speaker may be
  // another record's speaker, so resolve again until no more records drop out.
  const model::ElementLookup lookup = [this](std::string_view tileID) { return GetElementById(std::string(tileID)); };
  // Say A's speaker is B and B's speaker is unknown. The first pass drops B while A still finds it
  // in the table, the second drops A, and the third drops nothing and ends the loop. Each repeated
  // pass has dropped at least one entry, so the loop ends.
  for (bool dropped = true; dropped;) {
    // Rebuilding from nothing, rather than erasing the dropped record, brings back an earlier
    // record with the same key that it had replaced.
    mapElementConfigDic.Clear();
    indexToMEModelDic.Clear();
    for (const ElementEntry& entry : entries) {
      if (entry.skipped) continue;
      // The two keys are replaced separately: a later record with the same tileID but another
      // tileIndex takes over the name, while the old index still leads to the earlier record.
      mapElementConfigDic.Set(entry.record->tileID, entry.record);
      indexToMEModelDic.Set(entry.record->tileIndex, entry.record);
    }
    dropped = false;
    for (ElementEntry& entry : entries) {
      if (entry.skipped) continue;
      if (model::ResolveElementRefs(*entry.record, lookup, entry.file, elementProblems_, entry.path)) continue;
      entry.skipped = true;
      dropped = true;
    }
  }
  LogProblems(elementProblems_);
  // When the elements are reloaded alone, the loaded dialogues still hold speakers from the old
  // tables, so they are read again.
  if (dialogsModel) LoadDialogConfig();
}

void GameConfigDataManager::LoadLayerConfig() {
  layerProblems_.clear();
  layerModels.Clear();
  // Both limits start at 0, so the range always includes floor 0: floors 2 to 5 give 0 to 5, and
  // floors -2 to 3 give -2 to 3.
  maxLayerIndex = 0;
  minLayerIndex = 0;
  const ModSource mod = FindMod(currentModName);
  if (!mod.assets) return;  // reported with the global record

  const model::TileIndexLookup indexOf = [this](std::string_view tileID) -> std::optional<std::int32_t> {
    const model::MapElementModel* element = GetElementById(std::string(tileID));
    if (element == nullptr) return std::nullopt;
    return element->tileIndex;
  };
  // Owns the strings that knownTileIDs only views, so it must live until the records have been
  // visited.
  const std::vector<std::string> tileIDs = mapElementConfigDic.Keys();
  const std::vector<std::string_view> knownTileIDs(tileIDs.begin(), tileIDs.end());
  KeyPlaces<std::int32_t> floors;
  model::VisitRecords(*mod.assets, GetModPath(PathType::All, mod.name), AssetKind::Floor, &layerProblems_,
                      [&](const rapidjson::Value& json, const std::string& file, const std::string& path) {
                        auto layer = model::ReadRecord<model::LayerModel>(json, file, layerProblems_, path);
                        if (!layer || !model::ResolveLegend(*layer, indexOf, file, layerProblems_, path, knownTileIDs))
                          return;
                        // Comes after the legend is resolved, as it checks the numbers in mapData.
                        // One unknown tileIndex leaves out the whole floor.
                        if (!CheckFloorData(*layer, indexToMEModelDic, file, path, layerProblems_)) return;
                        floors.Note(layer->layerIndex, fmt::format("floor {}", layer->layerIndex), file, path,
                                    "layerIndex", layerProblems_);
                        maxLayerIndex = std::max(maxLayerIndex, layer->layerIndex);
                        minLayerIndex = std::min(minLayerIndex, layer->layerIndex);
                        // Copied out because the layer is moved into the table in the next call.
                        const std::int32_t layerIndex = layer->layerIndex;
                        layerModels.Set(layerIndex, std::move(*layer));
                      });
  LogProblems(layerProblems_);
}

void GameConfigDataManager::LoadDialogConfig() {
  dialogProblems_.clear();
  // Present even when no mod has a dialogue record, so an empty table means loaded and an absent
  // one not loaded.
  dialogsModel.emplace();
  const model::ElementLookup lookup = [this](std::string_view tileID) { return GetElementById(std::string(tileID)); };
  for (const ModSource& mod : LayeredMods()) {
    if (!mod.assets) continue;  // reported with the global record or the elements
    const std::string assetPath = GetModPath(PathType::Dialog, mod.name);
    // Checked up front so that a missing file gets a report of its own; the other mod's dialogues
    // are still read.
    if (!mod.assets->Exists(assetPath, AssetKind::Dialogue)) {
      Report(dialogProblems_, fmt::format("{}/Dialogs/Dialogs.dialogs.json", mod.folder), "",
             "the mod has no dialogue record");
      continue;
    }
    // One per mod, so the current mod may replace a base dialogue of the same name without a
    // report.
    KeyPlaces<std::string> names;
    model::VisitRecordFile(*mod.assets, assetPath, AssetKind::Dialogue, &dialogProblems_,
                           [&](const rapidjson::Value& json, const std::string& file, const std::string& path) {
                             ReadDialogs(json, file, path, lookup, names, dialogProblems_, *dialogsModel);
                           });
  }
  LogProblems(dialogProblems_);
}

// Looks in the current mod alone, without falling back to the base mod. The caller gets null when
// the mod or the story is missing, or when an asset error was logged.
std::shared_ptr<const platform::ObjectTemplate> GameConfigDataManager::LoadStory(std::string_view name) const {
  const ModSource mod = FindMod(currentModName);
  if (!mod.assets) return nullptr;
  const std::string assetPath = fmt::format("{}/{}", GetModPath(PathType::Story, mod.name), name);
  try {
    std::optional<std::string> text = mod.assets->ReadText(assetPath, AssetKind::Scene);
    if (!text) return nullptr;
    platform::SceneLoader loader;
    auto story = loader.Parse(*text, mod.assets->ResolveFile(assetPath, AssetKind::Scene).value_or(assetPath));
    // Problems found while parsing are logged but do not hold the story back.
    for (const platform::SceneProblem& problem : loader.Problems()) platform::DiagnosticLog::Error(problem.ToString());
    return story;
  } catch (const platform::AssetError& error) {
    // Story names come from scripts; one that leaves the story folder is refused here.
    platform::DiagnosticLog::ErrorFormat("story \"{}\": {}", name, error.what());
    return nullptr;
  }
}

// Builds the record a new game starts from. Without a global record the player attributes keep
// their defaults, and without floors the map table is present but empty.
SaveDataModel GameConfigDataManager::GetRunTiimeDataByConfig() const {
  SaveDataModel record;
  if (globalConfigModel) record.playerAttributes = globalConfigModel->playerAttributes;
  record.mapDatas.emplace();
  record.mapDatas->Reserve(layerModels.Count());
  for (const auto& [layerIndex, layer] : layerModels) {
    // Each floor's cells are copied, so changes to the save data leave the loaded floor as it was.
    // The key is the index as decimal text, "-1" for floor -1.
    record.mapDatas->Add(std::to_string(layerIndex), std::make_shared<std::vector<std::int32_t>>(layer.mapData));
  }
  record.vkPlayerFlags.emplace();
  return record;
}

// Returns null for an unknown index, and for 0, which no loaded element can have. The pointer is
// borrowed from the tables, so it must not be kept across a reload of the elements.
const model::MapElementModel* GameConfigDataManager::GetElementByIndex(std::int32_t tileIndex) const {
  const ElementRecord* found = indexToMEModelDic.Find(tileIndex);
  return found != nullptr ? found->get() : nullptr;
}

const model::MapElementModel* GameConfigDataManager::GetElementById(const std::string& tileID) const {
  const ElementRecord* found = mapElementConfigDic.Find(tileID);
  return found != nullptr ? found->get() : nullptr;
}

// Points into the floor table, which LoadLayerConfig clears, so look the floor up again after a
// load.
const model::LayerModel* GameConfigDataManager::LayerModelOf(std::int32_t layerIndex) const {
  return layerModels.Find(layerIndex);
}

// Returns a copy in load order: global record, elements, floors, dialogues. It reflects the latest
// run of each loader.
std::vector<RecordProblem> GameConfigDataManager::LoadProblems() const {
  std::vector<RecordProblem> problems = globalProblems_;
  for (const auto* kind : {&elementProblems_, &layerProblems_, &dialogProblems_}) {
    problems.insert(problems.end(), kind->begin(), kind->end());
  }
  return problems;
}
