// EditorContent: loading a mod's elements and hero with the game's loader, and finding its floor files.
#include "editor/editor_content.h"

#include <filesystem>
#include <string>

#include "map/vk_game_manager.h"
#include "model/record_file.h"
#include "platform/asset_loader.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "state/game_config_data_manager.h"
#include "state/game_run_time_data.h"

namespace editor {
namespace {

using PathType = GameConfigDataManager::PathType;

// The element records in the mod's own folder, by tileID (a later record of a tileID wins, as in loading).
std::map<std::string, ElementSource> OwnElements(const platform::AssetLoader& modAssets, const std::string& modName) {
  // Maps a tileID to the place its record was read from. LoadEditorContent also uses the keys to
  // tell the mod's own elements from the shared ones.
  std::map<std::string, ElementSource> sources;
  model::VisitRecords(modAssets, GameConfigDataManager::GetModPath(PathType::MapElement, modName),
                      platform::AssetKind::Element, nullptr,
                      [&](const rapidjson::Value& json, const std::string& file, const std::string& recordPath) {
                        // A record that is no object or has no text as its tileID is passed over,
                        // as there is no key to file it under.
                        if (!json.IsObject()) return;
                        const auto id = json.FindMember("tileID");
                        if (id == json.MemberEnd() || !id->value.IsString()) return;
                        // The record's path is "" for a file of one record, "[i]" in an array.
                        const int index = recordPath.empty() ? -1 : std::stoi(recordPath.substr(1));
                        // The stoi above starts after the bracket and stops at the closing one, so
                        // "[12]" gives 12. Assigning through [] replaces an earlier source of the
                        // same tileID.
                        sources[id->value.GetString()] = ElementSource{file, index};
                      });
  return sources;
}

// The order of the roots decides: the first one with the mod's folder is taken, even if a later
// one has it too.
std::optional<std::string> ModRoot(const std::vector<std::string>& roots, const std::string& modName) {
  const std::string folder = GameConfigDataManager::GetModPath(PathType::All, modName);
  for (const std::string& root : roots) {
    // With an error code, is_directory answers false for a root that cannot be read instead of
    // throwing, and the search goes on.
    std::error_code error;
    if (std::filesystem::is_directory(std::filesystem::path(root) / folder, error)) return root;
  }
  return std::nullopt;
}

}  // namespace

// Takes two levels off the folder: "assets/ModsConfig/demo" becomes "assets". The folder must not
// end in a slash, because parent_path would then remove just that slash as its first level.
std::string ModsRootOf(const EditorContent& content) {
  return std::filesystem::path(content.modFolder).parent_path().parent_path().generic_string();
}

std::optional<EditorContent> LoadEditorContent(const std::string& modName, const std::string& sharedModName,
                                               const std::vector<std::string>& roots, std::string& error) {
  platform::Runtime runtime;
  runtime.Log().SetEcho(false);
  runtime.SetAssets(platform::AssetLoader(roots));
  // Declared after the runtime and before the scene, so on every return the scene goes first, then
  // this scope, then the runtime they both refer to.
  const platform::Runtime::Scope current(runtime);
  platform::Scene scene(runtime, "Editor");
  platform::SceneObject& managers = scene.Root().CreateChild("Managers");
  auto* config = managers.CreateChild("GameConfigDataManager").AddComponent<GameConfigDataManager>();
  config->baseModName = sharedModName;
  managers.CreateChild("GameRunTimeData").AddComponent<GameRunTimeData>();
  scene.Root().AddComponent<VKGameManager>();
  // Asked before ChangeMod, so a mod that cannot be loaded ends here with the reason in the error.
  if (std::optional<std::string> missing = config->MissingModReason(modName)) {
    error = "mod \"" + modName + "\": " + *missing;
    return std::nullopt;
  }
  const std::optional<std::string> root = ModRoot(roots, modName);
  if (!root) {
    error = "mod \"" + modName + "\": no asset root has this mod folder";
    return std::nullopt;
  }
  config->ChangeMod(modName);

  EditorContent content;
  content.modName = modName;
  content.modFolder =
      (std::filesystem::path(*root) / GameConfigDataManager::GetModPath(PathType::All, modName)).generic_string();
  // This loader knows the one root found above, unlike the runtime's, so a folder of the same mod
  // in another root adds neither sources nor floor files.
  const platform::AssetLoader modAssets(std::vector<std::string>{*root});
  content.elementSources = OwnElements(modAssets, modName);
  // The dictionary is the outcome of loading the mod over the shared one. The sources must be
  // filled before this loop, since they decide which elements are marked as the mod's own.
  for (const auto& [tileID, record] : config->mapElementConfigDic) {
    content.catalog.Add(record, content.elementSources.contains(tileID));
  }
  // Without a global configuration the hero keeps the default attributes.
  if (config->globalConfigModel) content.startHero = config->globalConfigModel->playerAttributes;
  for (const std::string& path :
       modAssets.ListAll(GameConfigDataManager::GetModPath(PathType::All, modName), platform::AssetKind::Floor)) {
    // A path that does not resolve to a file is kept as listed, so the floor still has an entry.
    content.floorFiles.push_back(modAssets.ResolveFile(path, platform::AssetKind::Floor).value_or(path));
  }
  for (const model::RecordProblem& problem : config->LoadProblems()) content.problems.push_back(problem.ToString());
  return content;
}

}  // namespace editor
