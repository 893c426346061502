// stairwise check: loading each mod as the game does, reading its records again, listing the problems.
#include "app/content_check.h"

#include <cstdio>
#include <filesystem>
#include <set>
#include <system_error>
#include <unordered_set>
#include <utility>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "app/content_check_arrivals.h"
#include "app/content_check_defaults.h"
#include "app/content_check_members.h"
#include "app/content_check_records.h"
#include "app/game_components.h"
#include "app/game_scene.h"
#include "dialogue/story_panel.h"
#include "app/mods_folder.h"
#include "map/vk_game_manager.h"
#include "model/record_file.h"
#include "model/record_json.h"
#include "model/record_reader.h"
#include "platform/json_reading.h"
#include "platform/scene.h"
#include "platform/scene_loader.h"
#include "platform/runtime.h"
#include "script/event_parser.h"
#include "state/game_run_time_data.h"

namespace stairwise {
namespace {

using content_check::CheckTarget;
using content_check::ContentRecordChecker;
using content_check::TextFunctionNames;
using model::RecordProblem;
using platform::AssetKind;
using platform::AssetLoader;
using PathType = GameConfigDataManager::PathType;

constexpr std::string_view kGameScene = "Scenes/Game";
// The elements and dialogues the game looks up by name itself, with what it uses them for.
constexpr std::pair<std::string_view, std::string_view> kStairs[] = {
    {"上楼梯", "the up staircase, which floor changes and the floor jump look for"},
    {"下楼梯", "the down staircase, which floor changes and the floor jump look for"},
};
constexpr std::pair<std::string_view, std::string_view> kSystemDialogs[] = {
    {"快速商店", "the quick shop, opened by the shop button"},
    {"精灵强化", "opened by the fairy button"},
};

// The check's own runtime, with the checked roots as its assets, current for the whole check so
// that code without a scene at hand reaches it too. Its log keeps to itself: every problem is
// in the report, and the loader's copies of them would only repeat it.
class CheckRuntime {
 public:
  explicit CheckRuntime(const std::vector<std::string>& roots) {
    runtime_.Log().SetEcho(false);
    runtime_.SetAssets(AssetLoader(roots));
  }

  platform::Runtime& Get() { return runtime_; }
  const AssetLoader& Assets() { return runtime_.Assets(); }

 private:
  platform::Runtime runtime_;
  platform::Runtime::Scope current_{runtime_};
};

// The managers that loading a mod and expanding templates need, in a scene of their own,
// initialised by the registry as the game scene's are.
class CheckScene {
 public:
  CheckScene(platform::Runtime& runtime, const std::string& sharedModName) : scene_(runtime, "ContentCheck") {
    platform::SceneObject& managers = scene_.Root().CreateChild("Managers");
    config_ = managers.CreateChild("GameConfigDataManager").AddComponent<GameConfigDataManager>();
    config_->baseModName = sharedModName;
    managers.CreateChild("GameRunTimeData").AddComponent<GameRunTimeData>();
    functions_ = managers.CreateChild("EventParser").AddComponent<EventParser>();
    scene_.Root().AddComponent<VKGameManager>();  // collects the managers and runs their InitSelf
  }

  GameConfigDataManager& Config() { return *config_; }
  TextFunctionNames FunctionNames() const {
    const std::vector<std::string> names = functions_->TextFunctionNames();
    return TextFunctionNames(names.begin(), names.end());
  }
  // An inactive object to build story scenes under: their components are made and their fields
  // read, but none of them starts.
  platform::SceneObject& StoryHolder() {
    // Unnamed, so that the paths in problems start at the story's own top object.
    platform::SceneObject& holder = scene_.Root().CreateChild("");
    holder.SetActive(false);
    return holder;
  }

 private:
  platform::Scene scene_;
  GameConfigDataManager* config_ = nullptr;
  EventParser* functions_ = nullptr;
};

void Report(std::vector<RecordProblem>& problems, std::string file, std::string field, std::string problem) {
  problems.push_back(RecordProblem{std::move(file), std::move(field), std::move(problem)});
}

// ---- the shared mod's name -------------------------------------------------------------------

std::optional<std::string> FindBaseModName(const rapidjson::Value& object) {
  if (!object.IsObject()) return std::nullopt;
  const auto components = object.FindMember("components");
  if (components != object.MemberEnd() && components->value.IsArray()) {
    for (const rapidjson::Value& component : components->value.GetArray()) {
      if (!component.IsObject() || !component.HasMember("type") || component["type"] != "GameConfigDataManager") {
        continue;
      }
      const auto fields = component.FindMember("fields");
      if (fields == component.MemberEnd() || !fields->value.IsObject()) return std::string();
      const auto name = fields->value.FindMember("baseModName");
      if (name == fields->value.MemberEnd() || !name->value.IsString()) return std::string();
      return std::string(name->value.GetString(), name->value.GetStringLength());
    }
  }
  const auto children = object.FindMember("children");
  if (children == object.MemberEnd() || !children->value.IsArray()) return std::nullopt;
  for (const rapidjson::Value& child : children->value.GetArray()) {
    if (std::optional<std::string> found = FindBaseModName(child)) return found;
  }
  return std::nullopt;
}

// The shared mod as the game scene file sets it; "" (with a problem) when the file says nothing.
std::string SharedModName(const AssetLoader& assets, std::vector<RecordProblem>& problems) {
  const std::string file = assets.ResolveFile(kGameScene, AssetKind::Scene).value_or(std::string(kGameScene));
  constexpr std::string_view kWithout = "; the mods are checked without a shared mod";
  std::optional<std::string> text;
  try {
    text = assets.ReadText(kGameScene, AssetKind::Scene);
  } catch (const platform::AssetError& error) {
    Report(problems, file, "", fmt::format("{}{}", error.what(), kWithout));
    return {};
  }
  if (!text) {
    Report(problems, file, "", fmt::format("the game scene is in no asset folder{}", kWithout));
    return {};
  }
  rapidjson::Document document;
  platform::JsonReadError error;
  if (!platform::ReadJson(*text, document, error)) {
    Report(problems, file, "", fmt::format("unreadable JSON: {}{}", error.message, kWithout));
    return {};
  }
  std::optional<std::string> name = FindBaseModName(document);
  if (!name) Report(problems, file, "", fmt::format("no GameConfigDataManager names the shared mod{}", kWithout));
  return name.value_or("");
}

// ---- reading records again -------------------------------------------------------------------

// The root whose "ModsConfig/<mod>" folder the game reads the mod from: the first that has it.
std::optional<std::string> ModRoot(const AssetLoader& assets, const std::string& modName) {
  if (modName.empty() || modName.find('/') != std::string::npos || modName == "." || modName == "..") {
    return std::nullopt;
  }
  const std::string folder = GameConfigDataManager::GetModPath(PathType::All, modName);
  try {
    platform::CheckAssetPath(folder);
  } catch (const platform::AssetPathError&) {
    return std::nullopt;
  }
  for (const std::string& root : assets.Roots()) {
    std::error_code error;
    if (std::filesystem::is_directory(std::filesystem::path(root) / folder, error)) return root;
  }
  return std::nullopt;
}

std::string ModFolder(const std::string& root, const std::string& modName) {
  return (std::filesystem::path(root) / GameConfigDataManager::GetModPath(PathType::All, modName)).generic_string();
}

// The records are read again after the loader, which has reported the files that do not read.
constexpr std::vector<RecordProblem>* kReportedByTheLoader = nullptr;

// The record, or nothing when it has faults (the loader has reported them).
template <typename Record>
std::optional<Record> ReadQuietly(const rapidjson::Value& json, const std::string& file, const std::string& path) {
  std::vector<RecordProblem> ignored;
  return model::ReadRecord<Record>(json, file, ignored, path);
}

// The records that lie under every mod: elements and named dialogues.
void CheckLayeredRecords(const AssetLoader& assets, const std::string& modName, ContentRecordChecker& checker,
                         std::vector<RecordProblem>& warnings) {
  model::VisitRecords(assets, GameConfigDataManager::GetModPath(PathType::MapElement, modName), AssetKind::Element,
                      kReportedByTheLoader,
                      [&](const rapidjson::Value& json, const std::string& file, const std::string& path) {
                        content_check::WarnUnknownMembers<model::MapElementModel>(json, file, path, warnings);
                        if (auto element = ReadQuietly<model::MapElementModel>(json, file, path)) {
                          checker.Element(file, path, *element);
                        }
                      });
  model::VisitRecordFile(assets, GameConfigDataManager::GetModPath(PathType::Dialog, modName), AssetKind::Dialogue,
                         kReportedByTheLoader,
                         [&](const rapidjson::Value& json, const std::string& file, const std::string& path) {
                           content_check::WarnUnknownMembers<model::DialogsModel>(json, file, path, warnings);
                           if (!json.IsObject()) return;
                           const auto list = json.FindMember("dialogStructs");
                           if (list == json.MemberEnd() || !list->value.IsArray()) return;
                           const std::string listPath = model::JoinPath(path, "dialogStructs");
                           for (rapidjson::SizeType i = 0; i < list->value.Size(); ++i) {
                             const std::string dialogPath = model::IndexPath(listPath, i);
                             if (auto dialog = ReadQuietly<model::DialogStruct>(list->value[i], file, dialogPath)) {
                               checker.NamedDialog(file, dialogPath, *dialog);
                             }
                           }
                         });
}

// The records of the played mod alone: its floors and the global record the game uses.
void CheckOwnRecords(const AssetLoader& assets, const std::string& modName, ContentRecordChecker& checker,
                     std::vector<RecordProblem>& warnings) {
  const std::string folder = GameConfigDataManager::GetModPath(PathType::All, modName);
  model::VisitRecords(assets, folder, AssetKind::Floor, kReportedByTheLoader,
                      [&](const rapidjson::Value& json, const std::string& file, const std::string& path) {
                        content_check::WarnUnknownMembers<model::LayerModel>(json, file, path, warnings);
                        if (auto layer = ReadQuietly<model::LayerModel>(json, file, path))
                          checker.Floor(file, path, *layer);
                      });
  bool used = false;
  model::VisitRecords(assets, folder, AssetKind::Global, kReportedByTheLoader,
                      [&](const rapidjson::Value& json, const std::string& file, const std::string& path) {
                        if (used) return;
                        content_check::WarnUnknownMembers<model::GlobalConfigModel>(json, file, path, warnings);
                        if (auto global = ReadQuietly<model::GlobalConfigModel>(json, file, path)) {
                          used = true;
                          checker.Global(file, path, *global);
                        }
                      });
}

// The path of an object from the story's top object ("Die/Events").
std::string StoryObjectPath(const platform::SceneObject& object, const platform::SceneObject& story) {
  std::string path = object.Name();
  for (const platform::SceneObject* above = &object; above != &story && above->Parent() != nullptr;) {
    above = above->Parent();
    path = fmt::format("{}/{}", above->Name(), path);
  }
  return path;
}

// The events of every StoryEvent of a built story: what closing the story runs.
void CheckStoryEvents(const platform::SceneObject& story, const std::string& file, ContentRecordChecker& checker) {
  std::vector<StoryEvent*> events;
  story.CollectComponents(events);
  for (const StoryEvent* event : events) {
    checker.StoryEvents(file, fmt::format("{}#StoryEvent.storyGameEvent", StoryObjectPath(event->Object(), story)),
                        event->storyGameEvent);
  }
}

// Every story scene of the mod, built as the story panel builds it, with each problem of the
// file (JSON, objects, components, fields) reported where the scene loader finds it.
void CheckStories(const AssetLoader& assets, const AssetLoader& modAssets, const std::string& modName,
                  CheckScene& scene, ContentRecordChecker& checker, std::vector<RecordProblem>& problems) {
  platform::SceneLoader loader([&assets](std::string_view path) -> std::optional<std::string> {
    try {
      return assets.ReadText(path, AssetKind::Scene);
    } catch (const platform::AssetError&) {
      return std::nullopt;
    }
  });
  for (const std::string& assetPath :
       modAssets.ListAll(GameConfigDataManager::GetModPath(PathType::Story, modName), AssetKind::Scene)) {
    std::string file = assetPath;
    std::optional<std::string> text;
    try {
      file = modAssets.ResolveFile(assetPath, AssetKind::Scene).value_or(assetPath);
      text = modAssets.ReadText(assetPath, AssetKind::Scene);
    } catch (const platform::AssetError& error) {
      Report(problems, file, "", error.what());
      continue;
    }
    if (!text) continue;
    loader.ClearProblems();
    platform::SceneObject* built = nullptr;
    if (auto story = loader.Parse(*text, file)) built = loader.Instantiate(*story, scene.StoryHolder());
    for (const platform::SceneProblem& problem : loader.Problems()) {
      Report(problems, problem.file, problem.path, problem.problem);
    }
    if (built != nullptr) CheckStoryEvents(*built, file, checker);
  }
}

// The elements and dialogues that the game itself opens by name.
void CheckSystemNames(const GameConfigDataManager& config, const std::string& modFolder,
                      const ContentRecordChecker& checker, std::vector<RecordProblem>& problems) {
  for (const auto& [tileID, use] : kStairs) {
    if (config.GetElementById(std::string(tileID)) != nullptr) continue;
    Report(problems, modFolder, "",
           fmt::format("no element has the tileID \"{}\" ({}) in {}", tileID, use, checker.LayeredModsText()));
  }
  for (const auto& [name, use] : kSystemDialogs) {
    if (config.dialogsModel && config.dialogsModel->Contains(std::string(name))) continue;
    Report(problems, modFolder + "/Dialogs/Dialogs.dialogs.json", "dialogStructs",
           fmt::format("no dialogue is named \"{}\" ({}) in {}", name, use, checker.LayeredModsText()));
  }
}

// Loads `modName` (on its own when it is the shared mod) and checks its records and those of
// the shared mod under it.
void CheckMod(CheckRuntime& runtime, const std::string& modName, const std::string& sharedModName,
              std::vector<RecordProblem>& problems, std::vector<RecordProblem>& warnings) {
  const bool sharedAlone = !sharedModName.empty() && modName == sharedModName;
  const AssetLoader& assets = runtime.Assets();
  CheckScene scene(runtime.Get(), sharedModName);
  GameConfigDataManager& config = scene.Config();
  if (sharedAlone) {
    // The shared mod has no global record and no floors: only its elements and dialogues load
    // (reloading the elements reloads loaded dialogues).
    config.currentModName = modName;
    config.dialogsModel.emplace();
    config.LoadElementConfig();
  } else {
    config.ChangeMod(modName);
  }
  const std::vector<RecordProblem> loadProblems = config.LoadProblems();
  problems.insert(problems.end(), loadProblems.begin(), loadProblems.end());

  const std::optional<std::string> root = ModRoot(assets, modName);
  if (!root) return;  // the loader has said why
  const AssetLoader modAssets(std::vector<std::string>{*root});
  const TextFunctionNames functions = scene.FunctionNames();
  const CheckTarget target{.config = config,
                           .modName = modName,
                           .sharedModName = sharedAlone ? std::string() : sharedModName,
                           .playedMod = !sharedAlone,
                           .textFunctions = functions,
                           .assets = assets,
                           .modAssets = modAssets};
  ContentRecordChecker checker(target, problems, warnings);
  if (!sharedAlone && !sharedModName.empty()) {
    if (const std::optional<std::string> sharedRoot = ModRoot(assets, sharedModName)) {
      CheckLayeredRecords(AssetLoader(std::vector<std::string>{*sharedRoot}), sharedModName, checker, warnings);
    }
  }
  CheckLayeredRecords(modAssets, modName, checker, warnings);
  if (sharedAlone) return;
  if (!sharedModName.empty()) {
    if (const std::optional<std::string> sharedRoot = ModRoot(assets, sharedModName)) {
      content_check::WarnTileIndexCollisions(AssetLoader(std::vector<std::string>{*sharedRoot}), sharedModName,
                                             modAssets, modName, config, warnings);
    }
  }
  CheckOwnRecords(modAssets, modName, checker, warnings);
  CheckStories(assets, modAssets, modName, scene, checker, problems);
  CheckSystemNames(config, ModFolder(*root, modName), checker, problems);
  content_check::CheckStairArrivals(config, ModFolder(*root, modName) + "/Layer", problems);
  content_check::WarnArrivalPoints(config, ModFolder(*root, modName) + "/Layer", warnings);
}

std::vector<std::string> UniqueLines(const std::vector<RecordProblem>& problems) {
  std::vector<std::string> lines;
  std::unordered_set<std::string> seen;
  for (const RecordProblem& problem : problems) {
    std::string line = GameConfigDataManager::ProblemText(problem);
    if (seen.insert(line).second) lines.push_back(std::move(line));
  }
  return lines;
}

// The roots GameScene installs: the --mods folder, the shipped assets, the generated pictures and sounds.
ContentCheckReport CheckWithGameRoots(const std::vector<std::string>& modNames,
                                      const std::optional<std::string>& modsFolder) {
  std::vector<std::string> folderProblems;
  if (modsFolder) {
    if (std::optional<std::string> problem = ModsFolderProblem(*modsFolder)) folderProblems.push_back(*problem);
  }
  const std::vector<std::string> roots = GameScene::AssetRoots(modsFolder);
  ContentCheckReport report = CheckContent(modNames, roots);
  report.problems.insert(report.problems.begin(), folderProblems.begin(), folderProblems.end());
  return report;
}

}  // namespace

std::vector<std::string> DefaultCheckModNames(const std::vector<std::string>& roots, const std::string& sharedModName) {
  std::set<std::string> names;
  for (const std::string& root : roots) {
    std::error_code error;
    std::filesystem::directory_iterator entries(std::filesystem::path(root) / "ModsConfig", error);
    if (error) continue;
    for (const std::filesystem::directory_entry& entry : entries) {
      if (!entry.is_directory(error)) continue;
      std::string name = entry.path().filename().string();
      if (name != sharedModName && !name.starts_with('.')) names.insert(std::move(name));
    }
  }
  return {names.begin(), names.end()};
}

ContentCheckReport CheckContent(const std::vector<std::string>& modNames, const std::vector<std::string>& roots) {
  RegisterGameComponents();  // story scenes are built from the game's component types
  CheckRuntime runtime(roots);
  std::vector<RecordProblem> problems;
  std::vector<RecordProblem> warnings;
  const std::string sharedModName = SharedModName(runtime.Assets(), problems);
  ContentCheckReport report;
  report.checkedMods = modNames.empty() ? DefaultCheckModNames(roots, sharedModName) : modNames;
  for (const std::string& modName : report.checkedMods) CheckMod(runtime, modName, sharedModName, problems, warnings);
  report.problems = UniqueLines(problems);
  report.warnings = UniqueLines(warnings);
  return report;
}

std::vector<std::string> RunContentCheck(const std::vector<std::string>& modNames,
                                         const std::optional<std::string>& modsFolder) {
  return CheckWithGameRoots(modNames, modsFolder).problems;
}

ContentCheckReport RunContentCheckReport(const std::vector<std::string>& modNames,
                                         const std::optional<std::string>& modsFolder) {
  return CheckWithGameRoots(modNames, modsFolder);
}

int PrintCheckReport(const ContentCheckReport& report, std::FILE* out, std::FILE* err, bool strict) {
  for (const std::string& line : report.problems) std::fprintf(out, "%s\n", line.c_str());
  for (const std::string& line : report.warnings) std::fprintf(out, "warning: %s\n", line.c_str());
  std::fflush(out);
  const std::size_t count = report.problems.size();
  const std::size_t warningCount = report.warnings.size();
  std::string found = fmt::format("{} problem{}", count, count == 1 ? "" : "s");
  if (warningCount != 0) {
    found += fmt::format(", {} warning{}{}", warningCount, warningCount == 1 ? "" : "s",
                         strict ? " (failures under --strict)" : "");
  }
  if (report.checkedMods.empty()) {
    // Nothing checked is not a clean bill of health: say so and fail.
    const bool any = count != 0 || warningCount != 0;
    std::fprintf(err, "stairwise check: no mod to check%s\n", any ? fmt::format(" ({})", found).c_str() : "");
    return 1;
  }
  const std::string mods = fmt::format("{}", fmt::join(report.checkedMods, ", "));
  const bool fails = count != 0 || (strict && warningCount != 0);
  if (count == 0 && warningCount == 0) {
    std::fprintf(err, "stairwise check: no problems (%s)\n", mods.c_str());
  } else {
    std::fprintf(err, "stairwise check: %s (%s)\n", found.c_str(), mods.c_str());
  }
  return fails ? 1 : 0;
}

int RunCheckCommand(const std::vector<std::string>& modNames, const std::optional<std::string>& modsFolder,
                    bool strict) {
  return PrintCheckReport(CheckWithGameRoots(modNames, modsFolder), stdout, stderr, strict);
}

}  // namespace stairwise
