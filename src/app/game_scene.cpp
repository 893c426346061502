// The game scene: registering components and building the scene file.
#include "app/game_scene.h"

#include <cstdio>
#include <ctime>
#include <filesystem>

#include "app/game_components.h"
#include "app/game_queries.h"
#include "dialogue/dialog_panel.h"
#include "framework/main_game_manager.h"
#include "platform/asset_loader.h"
#include "platform/scene_loader.h"
#include "framework/extend_grid.h"
#include "framework/input_manager.h"
#include "map/hero_reference.h"
#include "map/map_clicker.h"
#include "map/map_manager.h"
#include "map/player.h"
#include "media/ad_video_manager.h"
#include "media/advert_config.h"
#include "media/own_rewarded_video.h"
#include "media/reward_video_card.h"
#include "model/const_game_data.h"
#include "platform/camera.h"
#include "platform/diagnostic_log.h"
#include "platform/render/offscreen_screen.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/tap_router.h"
#include "state/game_run_time_data.h"
#include "state/screen_capture.h"
#include "ui/keyboard_shortcuts.h"
#include "ui/main_ui.h"

namespace stairwise {
namespace {

// A fresh runtime whose log echoes as the current one's does (the command line may have silenced it).
std::unique_ptr<platform::Runtime> RuntimeEchoingAs(const platform::Runtime& current) {
  auto runtime = std::make_unique<platform::Runtime>();
  runtime->Log().SetEcho(current.Log().Echo(), current.Log().LowestEchoed());
  return runtime;
}

}  // namespace

GameScene::GameScene(std::optional<std::string> modsFolder, std::optional<std::string> dataFolder)
    : modsFolder_(std::move(modsFolder)),
      dataFolder_(std::move(dataFolder)),
      runtime_(RuntimeEchoingAs(platform::Runtime::Current())) {}

GameScene::~GameScene() {
  // The scene's handlers still reach the runtime while it is taken down.
  tapRouter_.reset();
  scene_.reset();
}

std::string GameScene::AssetRoot() { return STAIRWISE_ASSET_ROOT; }

std::string GameScene::GeneratedAssetRoot() { return STAIRWISE_GENERATED_ASSET_ROOT; }

std::vector<std::string> GameScene::AssetRoots(const std::optional<std::string>& modsFolder) {
  std::vector<std::string> roots;
  if (modsFolder) roots.push_back(*modsFolder);
  roots.push_back(AssetRoot());
  roots.push_back(GeneratedAssetRoot());
  return roots;
}

// Debian's fonts-wqy-microhei; an Android build ships the same file among its assets.
const char* GameScene::FontFile() {
#ifdef __ANDROID__
  return "Fonts/wqy-microhei.ttc";
#else
  return "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
#endif
}

bool GameScene::InstallServices() {
  runtime_->SetAssets(platform::AssetLoader(AssetRoots(modsFolder_)));
  runtime_->SetFontFile(FontFile());
  std::filesystem::path file;
  try {
    std::optional<std::filesystem::path> dataFolder;
    if (dataFolder_) dataFolder = *dataFolder_;
    file = platform::StoreFilePath(dataFolder);
    storeFile_ = file;
  } catch (const platform::KeyValueStoreError& error) {
    std::fprintf(stderr, "stairwise: %s\n", error.what());
    return false;
  }
  if (OpenStore(file)) return true;
  // A store that cannot be read must not keep the game from starting, nor be lost: it is kept
  // beside a fresh one under a name that says so.
  std::error_code ignored;
  if (!std::filesystem::is_regular_file(file, ignored)) return false;
  const std::filesystem::path kept = file.string() + ".unreadable-" + std::to_string(std::time(nullptr));
  std::filesystem::rename(file, kept, ignored);
  if (ignored) return false;
  runtime_->Log().Write(
      platform::LogLevel::Error,
      fmt::format("the saves and settings in {} cannot be read; they are kept as {}", file.string(), kept.string()));
  std::fprintf(stderr, "stairwise: the store %s cannot be read; it is kept as %s and a new one is used\n",
               file.string().c_str(), kept.string().c_str());
  if (!OpenStore(file)) return false;
  RecoverEntries(kept);
  return true;
}

void GameScene::RecoverEntries(const std::filesystem::path& kept) {
  // The entries that still read are the player's saves on pages that are not damaged: copied
  // into the new store, they stay loadable. The rest stays in the kept file.
  const auto entries = platform::SqliteKeyValueStore::ReadableEntries(kept);
  platform::KeyValueStore& store = runtime_->Store();
  for (const auto& [key, value] : entries) {
    if (const std::string* text = std::get_if<std::string>(&value)) {
      store.SetString(key, *text);
    } else {
      store.SetFloat(key, std::get<float>(value));
    }
  }
  runtime_->Log().Write(platform::LogLevel::Error,
                        fmt::format("{} saves and settings could be read from {} and are kept in the new store",
                                    entries.size(), kept.string()));
}

bool GameScene::OpenStore(const std::filesystem::path& file) {
  try {
    runtime_->SetStore(std::make_unique<platform::SqliteKeyValueStore>(file));
    return true;
  } catch (const platform::KeyValueStoreError& error) {
    std::fprintf(stderr, "stairwise: %s\n", error.what());
    return false;
  }
}

bool GameScene::Load() {
  RegisterGameComponents();
  storeUnusable_ = !InstallServices();
  if (storeUnusable_) return false;
  scene_ = std::make_unique<platform::Scene>(*runtime_, "Game");
  const platform::AssetLoader& assets = runtime_->Assets();
  platform::SceneLoader loader([&assets](std::string_view path) -> std::optional<std::string> {
    try {
      return assets.ReadText(path, platform::AssetKind::Scene);
    } catch (const platform::AssetError& error) {
      std::fprintf(stderr, "%s\n", error.what());
      return std::nullopt;
    }
  });
  auto sceneFile = loader.LoadTemplate("Scenes/Game");
  if (!sceneFile) {
    problems_ = loader.Problems();
    for (const auto& problem : problems_) std::fprintf(stderr, "%s\n", problem.ToString().c_str());
    return false;
  }
  loader.LoadInto(*scene_, *sceneFile);
  problems_ = loader.Problems();
  ConnectServices();
  return true;
}

void GameScene::ConnectServices() {
  auto* runTimeData = scene_->FindFirstComponent<GameRunTimeData>(true);
  auto* capture = scene_->FindFirstComponent<ScreenCapture>(true);
  if (runTimeData != nullptr && capture != nullptr) ConnectScreenCapture(*runTimeData, *capture);
  ConnectAdverts();

  // Taps go to the user interface first; those it does not catch reach the floor.
  tapRouter_ = std::make_unique<platform::TapRouter>(*scene_);
  platform::Handle<MapClicker> clicker(scene_->FindFirstComponent<MapClicker>(true));
  tapRouter_->SetWorldTapHandler([clicker](platform::Vector2 screenPoint) {
    if (MapClicker* target = clicker.Get()) target->OnPointerClick(screenPoint);
  });
  // The arrow keys step the hero one cell, as a tap on the neighbouring cell would, unless the
  // input gate or a fade holds input.
  platform::TapRouter* taps = tapRouter_.get();
  platform::Scene* scene = scene_.get();
  tapRouter_->SetKeyHandler([clicker, taps, scene](const std::string& key) {
    // Command keys press their buttons, gated as taps are; up and down move the highlight over
    // a dialogue's options; the arrows step the hero.
    if (KeyboardShortcuts::Press(scene->Root(), *taps, key)) return;
    if (key == "up" || key == "down") {
      DialogPanel* dialogue = ShownDialogPanel(*scene);
      if (dialogue != nullptr && dialogue->MoveHighlight(key == "up" ? -1 : 1)) return;
    }
    MapClicker* target = clicker.Get();
    Player* hero = HeroReference::Of(scene->Runtime());
    if (target == nullptr || hero == nullptr || InputIsHeld(scene->Runtime())) return;
    platform::Vector2Int step;
    if (key == "up") step = {0, 1};
    else if (key == "down") step = {0, -1};
    else if (key == "left") step = {-1, 0};
    else if (key == "right") step = {1, 0};
    else return;
    const platform::Vector2Int cell = hero->cellPosition + step;
    if (!QFrame::Extend::IsValidCoordinate(cell, model::ConstGameData::mapSize)) return;
    // The step is a tap on the cell: a panel, card or overlay lying over the cell takes it.
    if (const platform::Camera* camera = platform::Camera::FindMain(scene->Root())) {
      const platform::Vector3 point = camera->View().WorldToScreenPoint(
          QFrame::MainGameManager::GetIn<MapManager>(scene->Runtime()).CellToWorldPos(cell));
      if (taps->HitTest({point.x, point.y}) != nullptr) return;
    }
    target->ClickCell(cell);
  });
  tapRouter_->Install();
}

void GameScene::ConnectAdverts() {
  auto* adverts = scene_->FindFirstComponent<ADVideoManager>(true);
  if (adverts == nullptr) return;
  // The settings file in the data folder wins over the one beside the assets.
  std::vector<std::filesystem::path> folders;
  if (!storeFile_.empty()) folders.push_back(storeFile_.parent_path());
  for (const std::string& root : AssetRoots(modsFolder_)) folders.emplace_back(root);
  std::string problem;
  std::optional<AdvertConfig> config = AdvertConfig::ReadFirst(folders, problem);
  platform::Handle<RewardVideoCard> card(scene_->FindFirstComponent<RewardVideoCard>(true));
  adverts->SetRewardedVideo(std::make_shared<OwnRewardedVideo>(card, std::move(config), std::move(problem)));
}

bool GameScene::InputIsHeld() { return InputIsHeld(platform::Runtime::Current()); }

bool GameScene::InputIsHeld(platform::Runtime& runtime) {
  if (QFrame::MainGameManager::GetIn<InputManager>(runtime).IsPaused()) return true;
  MainUI* screen = MainUI::FindIn(runtime);
  return screen != nullptr && screen->fadeCanvasGroup && screen->fadeCanvasGroup->blocksRaycasts;
}

platform::RgbImage GameScene::Screenshot() {
  platform::Vector2Int size{540, 960};
  if (const auto* canvas = scene_->FindFirstComponent<platform::Canvas>()) size = canvas->pixelSize;
  if (!offscreen_ || offscreen_->Size() != size) {
    offscreen_ = std::make_unique<platform::OffscreenScreen>(size, runtime_->Assets(), runtime_->FontFile());
  }
  return offscreen_->RenderFrame(scene_->Root());
}

std::size_t GameScene::ManagerCount() { return QFrame::MainGameManager::GameManagersIn(*runtime_).size(); }

}  // namespace stairwise
