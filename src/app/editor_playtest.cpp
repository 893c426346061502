// EditorPlayTest: writing the edited mod into a scratch copy and starting its game on one floor.
#include "app/editor_playtest.h"

#include <filesystem>
#include <fstream>

#include "app/game_queries.h"
#include "framework/main_game_manager.h"
#include "platform/game_clock.h"
#include "state/game_config_data_manager.h"
#include "state/game_process_manager.h"
#include "ui/main_ui.h"

namespace stairwise {
namespace {

namespace fs = std::filesystem;

// Enough frames for the start menu to hand over to the game screen and the fade to end.
constexpr int kStartFrames = 600;

// The roots are tried in order and the first that holds the mod wins. The error_code form makes a
// root that cannot be read count as not holding it, instead of throwing.
std::optional<fs::path> FirstModFolder(const std::vector<std::string>& roots, const std::string& mod) {
  for (const std::string& root : roots) {
    const fs::path folder = fs::path(root) / "ModsConfig" / mod;
    std::error_code error;
    if (fs::is_directory(folder, error)) return folder;
  }
  return std::nullopt;
}

void StepFrame(GameScene& game) { game.GetScene().Step(static_cast<float>(platform::GameClock::kHeadlessFrameTime)); }

}  // namespace

// Copies the mod from disk first and then lays the editor's state over it: removed files go,
// changed element files and the floors are written. The copy has to come first, or it would bring
// back the old files. On false, error holds the reason.
bool EditorPlayTest::WriteMods(const editor::TowerEditor& tower, const std::vector<std::string>& roots,
                               const std::string& sharedModName, std::string& error) {
  const fs::path target = fs::path(scratch_.Path()) / "mods" / "ModsConfig";
  const fs::path modFolder(tower.Content().modFolder);
  std::error_code code;
  fs::create_directories(target, code);
  fs::copy(modFolder, target / tower.Content().modName, fs::copy_options::recursive, code);
  if (!code && !sharedModName.empty()) {
    // A shared mod found under none of the roots is not an error here; the copy then goes on
    // without it.
    if (const std::optional<fs::path> shared = FirstModFolder(roots, sharedModName)) {
      fs::copy(*shared, target / sharedModName, fs::copy_options::recursive, code);
    }
  }
  if (code) {
    error = "cannot copy the mod for the play-test: " + code.message();
    return false;
  }
  const auto copyOf = [&](const std::string& file) {
    return target / tower.Content().modName / fs::path(file).lexically_relative(modFolder);
  };
  // These files came along with the copy and would otherwise still be there for the game to load.
  // Removing one that was never saved to disk does nothing.
  for (const std::string& file : tower.RemovedFiles()) fs::remove(copyOf(file), code);
  std::vector<std::pair<std::string, std::string>> elementFiles;
  if (!tower.ChangedElementFiles(elementFiles, error)) return false;
  for (const auto& [file, text] : elementFiles) {
    // Truncating replaces the copied file whole, and binary mode keeps the line ends as the editor
    // made them.
    std::ofstream out(copyOf(file), std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
      error = "cannot write the play-test's copy of " + file;
      return false;
    }
  }
  // A file of several floors is written once, with all of them.
  for (const auto& [floorFile, text] : tower.FileTexts()) {
    const fs::path file = copyOf(floorFile);
    // A floor not yet saved may belong in a folder that the mod on disk does not have.
    fs::create_directories(file.parent_path(), code);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
      error = "cannot write the play-test's copy of " + floorFile;
      return false;
    }
  }
  return true;
}

// Builds the copy, loads a game over it, starts the mod, and then loads a made-up save that puts
// the hero on the floor. Each early return drops the half-built test, and its game is destroyed
// before the scratch folder because it is declared after it.
std::unique_ptr<EditorPlayTest> EditorPlayTest::Start(const editor::TowerEditor& tower, std::size_t slot,
                                                      const model::PlayerAttributes& hero,
                                                      std::optional<editor::Cell> cell,
                                                      const std::vector<std::string>& roots,
                                                      const std::string& sharedModName, std::string& error) {
  if (slot >= tower.FloorCount()) {
    error = "no floor to play";
    return nullptr;
  }
  // The constructor is private, so std::make_unique could not reach it.
  std::unique_ptr<EditorPlayTest> test(new EditorPlayTest("playtest"));
  if (test->scratch_.Path().empty()) {
    error = "cannot make a scratch folder for the play-test";
    return nullptr;
  }
  if (!test->WriteMods(tower, roots, sharedModName, error)) return nullptr;
  const fs::path scratch(test->scratch_.Path());
  fs::create_directories(scratch / "data");
  // The game is given the scratch folders alone, so it finds the copied mods and keeps its data
  // apart from the player's.
  test->game_ = std::make_unique<GameScene>((scratch / "mods").string(), (scratch / "data").string());
  GameScene& game = *test->game_;
  if (!game.Load()) {
    error = "the play-test's game does not load";
    return nullptr;
  }
  MainUI* screen = MainUI::FindIn(game.Runtime());
  if (screen == nullptr) {
    error = "the game scene has no main screen";
    return nullptr;
  }
  screen->StartMod(tower.Content().modName);
  // Stops as soon as the game screen is shown and settled; the frame limit keeps a start that
  // never settles from looping forever.
  for (int frame = 0; frame < kStartFrames && !(GameScreenShown(game) && IsSettled(game)); ++frame) StepFrame(game);

  const editor::EditedFloor& floor = tower.Floor(slot);
  // The tests run left to right, so TileAt is asked only about a cell that was given and lies on
  // the floor.
  const bool free = cell && editor::IsOnFloor(*cell) && floor.drawing.TileAt(*cell).empty();
  test->startCell_ = free ? *cell : floor.DownPoint();
  auto& config = QFrame::MainGameManager::GetIn<GameConfigDataManager>(game.Runtime());
  SaveDataModel save = config.GetRunTiimeDataByConfig();
  // Kept before the hero is replaced, because the floor range below starts from the new game's own
  // range and not from the range the editor's hero brings.
  const model::PlayerAttributes start = save.playerAttributes;
  save.playerAttributes = hero;
  // The hero may come from a save slot or a route, with a floor and cell of his own; both are
  // overwritten here.
  save.playerAttributes.layer = floor.layerIndex;
  save.playerAttributes.cellPos = test->startCell_;
  // The range is widened just enough to hold the floor: from 1 to 1, floor 7 gives 1 to 7, and
  // floor -2 gives -2 to 1.
  save.playerAttributes.maxLayer = std::max(start.maxLayer, floor.layerIndex);
  save.playerAttributes.minLayer = std::min(start.minLayer, floor.layerIndex);
  auto& process = QFrame::MainGameManager::GetIn<GameProcessManager>(game.Runtime());
  // Asked before LoadGame, which takes the save over, so a refused save comes back as an error
  // text and is not loaded.
  if (const std::string problem = process.SaveProblem(save); !problem.empty()) {
    error = "the play-test cannot start: " + problem;
    return nullptr;
  }
  process.LoadGame(std::move(save));
  for (int frame = 0; frame < kStartFrames && !IsSettled(game); ++frame) StepFrame(game);
  return test;
}

}  // namespace stairwise
