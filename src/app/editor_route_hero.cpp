// RouteHero: replaying a route headless until the hero first stands on a floor, and taking him there.
#include "app/editor_route_hero.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "app/game_queries.h"
#include "app/game_scene.h"
#include "app/headless_driver.h"
#include "app/scratch_folder.h"
#include "framework/main_game_manager.h"
#include "platform/game_clock.h"
#include "state/game_run_time_data.h"

namespace stairwise {
namespace {

// Enough frames for a walk onto stairs to end and its fade to clear.
constexpr int kSettleFrames = 600;

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line.substr(0, line.find('#')));
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The hero, once he stands on the floor with the game screen shown and the game settled.
std::optional<model::PlayerAttributes> HeroOnFloor(GameScene& game, std::int32_t layerIndex) {
  if (!GameScreenShown(game)) return std::nullopt;
  const auto& data = QFrame::MainGameManager::GetIn<GameRunTimeData>(game.Runtime());
  if (data.playerAttributes.layer != layerIndex) return std::nullopt;
  for (int frame = 0; frame < kSettleFrames && !IsSettled(game); ++frame) {
    game.GetScene().Step(static_cast<float>(platform::GameClock::kHeadlessFrameTime));
  }
  return data.playerAttributes;
}

}  // namespace

std::optional<model::PlayerAttributes> RouteHero(const std::string& routeFile, const std::string& modsRoot,
                                                 const std::string& modName, std::int32_t layerIndex,
                                                 std::string& error) {
  std::ifstream in(routeFile);
  if (!in) {
    error = fmt::format("the route {} cannot be read", routeFile);
    return std::nullopt;
  }
  ScratchFolder scratch("route-hero");
  if (scratch.Path().empty()) {
    error = "cannot make a scratch folder to play the route in";
    return std::nullopt;
  }
  GameScene game(modsRoot, scratch.Path());
  // The route's game is the editor's business: its lines stay out of the author's terminal.
  game.Runtime().Log().SetEcho(false);
  if (!game.Load()) {
    error = "the game does not load to play the route";
    return std::nullopt;
  }
  HeadlessDriver driver(game);
  std::ostringstream ignored;
  // Components start in the first frame, as a script run begins.
  game.GetScene().Step(static_cast<float>(platform::GameClock::kHeadlessFrameTime));
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    const std::vector<std::string> words = Words(line);
    if (words.empty() || words[0] == "state") continue;
    if (words[0] == "start" && (words.size() < 2 || words[1] != modName)) {
      error = fmt::format("the route plays {}, not {}", words.size() < 2 ? "no mod" : words[1], modName);
      return std::nullopt;
    }
    try {
      driver.RunLine(line, ignored);
    } catch (const std::exception& failure) {
      error = fmt::format("the route fails at line {}: {}", number, failure.what());
      return std::nullopt;
    }
    if (std::optional<model::PlayerAttributes> hero = HeroOnFloor(game, layerIndex)) return hero;
  }
  error = fmt::format("the route never reaches floor {}", layerIndex);
  return std::nullopt;
}

}  // namespace stairwise
