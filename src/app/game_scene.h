// The game scene: the scene built from the asset root's game scene file, with its services.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/scene_loader.h"

#include "platform/rgb_image.h"

namespace platform {
class OffscreenScreen;
class TapRouter;
}  // namespace platform

namespace stairwise {

// Owns the runtime and the scene of a running game and builds the scene from "Scenes/Game".
// While it lives, its runtime is the current one unless a newer runtime is made.
class GameScene {
 public:
  GameScene(std::optional<std::string> modsFolder, std::optional<std::string> dataFolder);
  ~GameScene();

  // Builds the scene; false (after reporting every problem on standard error) when the scene
  // file cannot be read or no key-value store can be opened in the data folder.
  bool Load();
  // True after a Load that failed because the data folder holds no usable store (a folder or a
  // device where the store file should be, a folder that cannot be made): a fault of the
  // command line's --data, not of the game.
  bool StoreUnusable() const { return storeUnusable_; }
  // The --mods folder the game reads mods from, if one was given.
  const std::optional<std::string>& ModsFolder() const { return modsFolder_; }

  platform::Scene& GetScene() { return *scene_; }
  platform::Runtime& Runtime() { return *runtime_; }
  // Where a backend or the headless driver posts taps and keys.
  platform::TapRouter& Taps() { return *tapRouter_; }
  std::size_t ManagerCount();
  // The current screen drawn offscreen at the logical screen size, as the window shows it.
  platform::RgbImage Screenshot();
  // The font texts are drawn with on this platform.
  static const char* FontFile();
  // What the scene loader reported while building (empty for a sound scene file).
  const std::vector<platform::SceneProblem>& Problems() const { return problems_; }
  // True while the runtime's input gate or a fade keeps input from the floor.
  static bool InputIsHeld(platform::Runtime& runtime);
  // The same in the current runtime (platform::Runtime::Current()): an ambient wrapper for
  // code with no runtime at hand.
  static bool InputIsHeld();
  // The asset roots in search order: the --mods folder (when given), the shipped assets, then
  // the pictures and sounds the build made from the recipes.
  static std::vector<std::string> AssetRoots(const std::optional<std::string>& modsFolder);
  // The folder of the shipped assets.
  static std::string AssetRoot();
  // The build's folder of generated pictures and sounds.
  static std::string GeneratedAssetRoot();

 private:
  // The asset roots (see AssetRoots) and the key-value store.
  bool InstallServices();
  bool OpenStore(const std::filesystem::path& file);
  // Copies what can still be read from the store kept aside into the new one.
  void RecoverEntries(const std::filesystem::path& kept);
  // Hooks between managers that the scene file cannot express (the save photo).
  void ConnectServices();
  // The game's own advert card as the advertising layer, with the settings file's values.
  void ConnectAdverts();

  std::optional<std::string> modsFolder_;
  std::optional<std::string> dataFolder_;
  std::filesystem::path storeFile_;
  std::unique_ptr<platform::Runtime> runtime_;  // outlives the scene
  std::unique_ptr<platform::Scene> scene_;
  std::vector<platform::SceneProblem> problems_;
  std::unique_ptr<platform::TapRouter> tapRouter_;
  bool storeUnusable_ = false;
  std::unique_ptr<platform::OffscreenScreen> offscreen_;
};

}  // namespace stairwise
