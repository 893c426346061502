// SolverGame: snapshots of the live state, the moves of a point and what running one led to.
#include "app/solver/solver_game.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>

#include <fmt/format.h>

#include "app/game_queries.h"
#include "app/hint/hint_controller.h"
#include "app/solver/state_hash.h"
#include "battle/battle_manager.h"
#include "dialogue/dialog_panel.h"
#include "dialogue/player_option_item.h"
#include "framework/main_game_manager.h"
#include "map/vk_game_manager.h"
#include "map/map_manager.h"
#include "map/player.h"
#include "map/player_motor.h"
#include "media/reward_video_card.h"
#include "model/const_game_data.h"
#include "platform/diagnostic_log.h"
#include "platform/key_value_store.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_text.h"
#include "script/event_parser.h"
#include "script/script_reader.h"
#include "state/game_config_data_manager.h"
#include "state/game_process_manager.h"
#include "state/game_run_time_data.h"
#include "ui/main_ui.h"

namespace stairwise::solver {
namespace {

namespace fs = std::filesystem;
using QFrame::MainGameManager;

constexpr const char* kWinLine = "恭喜你通关游戏！";
constexpr const char* kLoseLine = "你死了...";
constexpr int kCells = model::ConstGameData::mapSize * model::ConstGameData::mapSize;

// The game's automatic saves go to a scratch folder, in memory where the system has one: a save
// syncs its file to disk, which would be most of a move's time.
fs::path MakeScratchFolder() {
  std::error_code error;
  const fs::path memory = "/dev/shm";
  const fs::path parent =
      fs::is_directory(memory, error) && ::access(memory.c_str(), W_OK) == 0 ? memory : fs::temp_directory_path();
  std::string pattern = (parent / "stairwise-solve-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a scratch folder");
  return pattern;
}

// The game's own advert, when a move asked for a rewarded video.
RewardVideoCard* ShownAdvert(platform::Scene& scene) {
  RewardVideoCard* card = scene.FindFirstComponent<RewardVideoCard>(true);
  return card != nullptr && card->Object().ActiveInHierarchy() ? card : nullptr;
}

platform::SceneObject* OpenPanel(platform::Runtime& runtime) {
  MainUI* screen = MainUI::FindIn(runtime);
  platform::SceneObject* panel = screen != nullptr ? screen->lastPanel.Get() : nullptr;
  return panel != nullptr && panel->ActiveInHierarchy() ? panel : nullptr;
}

Move::Kind KindOf(const model::MapElementModel& record) {
  using Type = model::ElementType;
  if (record.tileID == MapManager::kUpStairs || record.tileID == MapManager::kDownStairs) return Move::Kind::Stairs;
  switch (record.elementType) {
    case Type::Monster:
      return Move::Kind::Fight;
    case Type::Block:
      return Move::Kind::Open;
    case Type::Prop:
      return Move::Kind::PickUp;
    case Type::Npc:
      return Move::Kind::Talk;
    default:
      return Move::Kind::Step;
  }
}

bool InsideFloor(platform::Vector2Int cell) {
  const int size = model::ConstGameData::mapSize;
  return cell.x >= 0 && cell.y >= 0 && cell.x < size && cell.y < size;
}

// By cell index: the cells reachable from `start` over cells a walk may pass, `start` included.
template <typename Walkable>
std::vector<char> WalkableRegion(platform::Vector2Int start, const Walkable& walkable) {
  const int size = model::ConstGameData::mapSize;
  std::vector<char> region(kCells, 0);
  if (!InsideFloor(start)) return region;
  std::vector<platform::Vector2Int> open{start};
  region[static_cast<std::size_t>(start.x * size + start.y)] = 1;
  while (!open.empty()) {
    const platform::Vector2Int cell = open.back();
    open.pop_back();
    for (platform::Vector2Int step : {platform::Vector2Int{-1, 0}, {0, 1}, {1, 0}, {0, -1}}) {
      const platform::Vector2Int next = cell + step;
      if (!InsideFloor(next)) continue;
      char& seen = region[static_cast<std::size_t>(next.x * size + next.y)];
      if (seen || !walkable(next)) continue;
      seen = 1;
      open.push_back(next);
    }
  }
  return region;
}

bool NextToRegion(const std::vector<char>& region, platform::Vector2Int cell) {
  const int size = model::ConstGameData::mapSize;
  for (platform::Vector2Int step : {platform::Vector2Int{-1, 0}, {0, 1}, {1, 0}, {0, -1}}) {
    const platform::Vector2Int next = cell + step;
    if (InsideFloor(next) && region[static_cast<std::size_t>(next.x * size + next.y)]) return true;
  }
  return false;
}

// The same flags in the same order (the order is part of the merge key).
bool SameFlags(const SaveDataModel::PlayerFlags& a, const SaveDataModel::PlayerFlags& b) {
  if (a.Count() != b.Count()) return false;
  auto other = b.begin();
  for (const auto& [key, value] : a) {
    if (key != (*other).first || value != (*other).second) return false;
    ++other;
  }
  return true;
}

}  // namespace

namespace {

// The hero's plain numbers, in the order GameSnapshot::HeroNumbers keeps them.
using HeroField = std::int32_t model::PlayerAttributes::*;
constexpr HeroField kHeroNumberFields[] = {
    &model::PlayerAttributes::hp,         &model::PlayerAttributes::atk,      &model::PlayerAttributes::def,
    &model::PlayerAttributes::crit,       &model::PlayerAttributes::dodge,    &model::PlayerAttributes::level,
    &model::PlayerAttributes::coin,       &model::PlayerAttributes::exp,      &model::PlayerAttributes::yellowKey,
    &model::PlayerAttributes::blueKey,    &model::PlayerAttributes::redKey,   &model::PlayerAttributes::layer,
    &model::PlayerAttributes::toward,     &model::PlayerAttributes::buyTime,  &model::PlayerAttributes::weaponLevel,
    &model::PlayerAttributes::armorLevel, &model::PlayerAttributes::maxLayer, &model::PlayerAttributes::minLayer,
};
static_assert(std::size(kHeroNumberFields) + 2 <= std::size(GameSnapshot::HeroNumbers{}.values));

void WriteNumbers(const GameSnapshot::HeroNumbers& numbers, model::PlayerAttributes& hero) {
  std::size_t at = 0;
  for (const HeroField field : kHeroNumberFields) hero.*field = numbers.values[at++];
  hero.cellPos = {numbers.values[at], numbers.values[at + 1]};
}

}  // namespace

model::PlayerAttributes GameSnapshot::Hero() const {
  model::PlayerAttributes hero = heroRecord ? *heroRecord : model::PlayerAttributes{};
  WriteNumbers(heroNumbers, hero);
  return hero;
}

void GameSnapshot::KeepHero(const model::PlayerAttributes& hero, const GameSnapshot* parent) {
  std::size_t at = 0;
  for (const HeroField field : kHeroNumberFields) heroNumbers.values[at++] = hero.*field;
  heroNumbers.values[at] = hero.cellPos.x;
  heroNumbers.values[at + 1] = hero.cellPos.y;
  if (parent != nullptr && parent->heroRecord) {
    // The parent's record with these numbers: equal to the hero in every field when only numbers changed.
    model::PlayerAttributes probe = *parent->heroRecord;
    WriteNumbers(heroNumbers, probe);
    if (probe == hero) {
      heroRecord = parent->heroRecord;
      return;
    }
  }
  heroRecord = std::make_shared<const model::PlayerAttributes>(hero);
}

const char* KindName(Move::Kind kind) {
  switch (kind) {
    case Move::Kind::Fight:
      return "fight";
    case Move::Kind::Open:
      return "open";
    case Move::Kind::PickUp:
      return "pick up";
    case Move::Kind::Talk:
      return "talk";
    case Move::Kind::Stairs:
      return "stairs";
    case Move::Kind::Step:
      return "step";
    case Move::Kind::Dialogue:
      return "answer";
  }
  return "move";
}

namespace {
std::atomic<std::size_t> liveGames{0};
}  // namespace

SolverGame::SolverGame(std::optional<std::string> modsFolder, std::string modName, std::uint64_t seed)
    : modsFolder_(std::move(modsFolder)), modName_(std::move(modName)), seed_(seed) {
  ++liveGames;
}

std::size_t SolverGame::LiveGames() { return liveGames.load(); }

SolverGame::~SolverGame() {
  --liveGames;
  driver_.reset();
  game_.reset();
  std::error_code ignored;
  if (!dataFolder_.empty()) fs::remove_all(dataFolder_, ignored);
}

bool SolverGame::Start(std::string& problem) {
  platform::DiagnosticLog::SetEcho(false);
  dataFolder_ = MakeScratchFolder();
  game_ = std::make_unique<GameScene>(modsFolder_, dataFolder_.string());
  if (!game_->Load()) {
    problem = "the game scene cannot be built";
    return false;
  }
  driver_ = std::make_unique<HeadlessDriver>(*game_);
  // The solver's own game never searches in its turn.
  if (auto* hint = game_->GetScene().FindFirstComponent<HintController>(true)) hint->Disarm();
  // The scratch store is thrown away with the folder: syncing its automatic saves buys nothing.
  if (auto* store = dynamic_cast<platform::SqliteKeyValueStore*>(&game_->Runtime().Store())) store->StopSyncing();
  // Automatic saves carry no picture of the map here: encoding it is most of a floor change's
  // cost and changes nothing in the game.
  MainGameManager::GetIn<GameRunTimeData>(game_->Runtime()).captureProvider = nullptr;
  // Nor are they, nor the undo points, read: the search keeps its own states.
  MainGameManager::GetIn<GameRunTimeData>(game_->Runtime()).recordsSaves = false;
  // A floor change reuses the old floor's elements of the same records wherever they stand.
  MainGameManager::GetIn<MapManager>(game_->Runtime()).reusesElementsAcrossCells = true;
  // Battles skip their playback (the same strikes and draws, fewer frames).
  prelude_ = {fmt::format("seed {}", seed_), "setting SkipBattle 1", "start " + modName_};
  try {
    std::ostringstream ignored;
    for (const std::string& line : prelude_) driver_->RunLine(line, ignored);
  } catch (const std::exception& error) {
    problem = error.what();
    return false;
  }
  const GameConfigDataManager& loaded = MainGameManager::GetIn<GameConfigDataManager>(game_->Runtime());
  const auto& config = loaded.globalConfigModel;
  if (!config) {
    problem = fmt::format("mod {} has no global record that can be read", modName_);
    for (const model::RecordProblem& fault : loaded.LoadProblems()) {
      if (fault.file.ends_with(".global.json")) problem += "; " + GameConfigDataManager::ProblemText(fault);
    }
    return false;
  }
  if (!GameScreenShown(*game_)) {
    problem = "the game screen of mod " + modName_ + " did not show";
    return false;
  }
  dodgeCritEnable_ = config && config->dodgeCritEnable;
  driver_->ForgetLog();
  return true;
}

GameSnapshot SolverGame::Capture(const GameSnapshot* parent) const {
  GameRunTimeData& data = MainGameManager::GetIn<GameRunTimeData>(game_->Runtime());
  GameSnapshot snapshot;
  snapshot.KeepHero(data.playerAttributes, parent);
  snapshot.flags = parent != nullptr && parent->flags && SameFlags(*parent->flags, data.vkPlayerFlags)
                       ? parent->flags
                       : std::make_shared<const SaveDataModel::PlayerFlags>(data.vkPlayerFlags);
  snapshot.random = game_->Runtime().Random().Save();
  // Block by block: a block whose floors all equal the parent's is the parent's.
  GameSnapshot::FloorBlock block;
  bool sameAsParent = true;
  auto close = [&] {
    const std::size_t at = snapshot.blocks.size();
    if (sameAsParent && parent != nullptr && at < parent->blocks.size() && parent->blocks[at]->size() == block.size()) {
      snapshot.blocks.push_back(parent->blocks[at]);
    } else {
      snapshot.blocks.push_back(std::make_shared<const GameSnapshot::FloorBlock>(std::move(block)));
    }
    block = {};
    sameAsParent = true;
  };
  for (const auto& [layer, floor] : data.mapDatas) {
    const std::size_t at = snapshot.blocks.size();
    const GameSnapshot::FloorBlock* parentBlock =
        parent != nullptr && at < parent->blocks.size() ? parent->blocks[at].get() : nullptr;
    const std::size_t slot = block.size();
    GameSnapshot::Floor kept;
    if (parentBlock != nullptr && slot < parentBlock->size() && (*parentBlock)[slot].first == layer &&
        *(*parentBlock)[slot].second == *floor) {
      kept = (*parentBlock)[slot].second;
    } else {
      kept = std::make_shared<const std::vector<std::int32_t>>(*floor);
      sameAsParent = false;
    }
    block.emplace_back(layer, std::move(kept));
    if (block.size() == GameSnapshot::kFloorsABlock) close();
  }
  if (!block.empty()) close();
  return snapshot;
}

void SolverGame::LoadSave(const SaveDataModel& save, const std::optional<platform::RandomSource::State>& random) {
  GameSnapshot snapshot;
  GameSnapshot::FloorBlock block;
  for (const auto& [layer, floor] : save.ConvertMapDatasToIntKeys()) {
    if (!floor) continue;
    block.emplace_back(layer, std::make_shared<const std::vector<std::int32_t>>(*floor));
    if (block.size() == GameSnapshot::kFloorsABlock) {
      snapshot.blocks.push_back(std::make_shared<const GameSnapshot::FloorBlock>(std::move(block)));
      block = {};
    }
  }
  if (!block.empty()) snapshot.blocks.push_back(std::make_shared<const GameSnapshot::FloorBlock>(std::move(block)));
  snapshot.KeepHero(save.playerAttributes, nullptr);
  snapshot.flags = std::make_shared<const SaveDataModel::PlayerFlags>(
      save.vkPlayerFlags ? *save.vkPlayerFlags : SaveDataModel::PlayerFlags{});
  snapshot.random = random.value_or(game_->Runtime().Random().Save());
  Restore(snapshot);
}

void SolverGame::Restore(const GameSnapshot& snapshot) {
  if (DialogPanel* dialogue = ShownDialogPanel(game_->GetScene())) dialogue->Object().SetActive(false);
  if (platform::SceneObject* panel = OpenPanel(game_->Runtime())) panel->SetActive(false);
  if (RewardVideoCard* advert = ShownAdvert(game_->GetScene())) advert->Object().SetActive(false);
  std::ostringstream ignored;
  if (!GameScreenShown(*game_)) driver_->RunLine("start " + modName_, ignored);
  // What loading a save does, without its checks (the snapshot was a state of this game) and
  // writing only the floors that differ: the same data, the same floor built.
  GameRunTimeData& data = MainGameManager::GetIn<GameRunTimeData>(game_->Runtime());
  WriteFloors(snapshot, data.mapDatas);
  data.playerAttributes = snapshot.Hero();
  if (!data.playerAttributes.inventory) data.playerAttributes.inventory.emplace();
  data.vkPlayerFlags = snapshot.flags ? *snapshot.flags : SaveDataModel::PlayerFlags{};
  if (MainUI* screen = MainUI::FindIn(game_->Runtime())) screen->HideStory();
  MapManager& map = MainGameManager::GetIn<MapManager>(game_->Runtime());
  map.StartRoutine(map.ChangeLayer(data.playerAttributes.layer, data.playerAttributes.cellPos, false, false));
  StepUntilSettled();
  game_->Runtime().Random().Restore(snapshot.random);
  driver_->ForgetLog();
}

void SolverGame::WriteFloors(const GameSnapshot& snapshot, GameRunTimeData::MapDatas& floors) {
  // In place when the live game holds the same floors in the same order (it always does within
  // one search); else the table is made anew in the snapshot's order.
  std::size_t count = 0;
  bool sameFloors = true;
  snapshot.ForEachFloor([&](std::int32_t layer, const GameSnapshot::Floor&) {
    ++count;
    const SaveDataModel::FloorData* live = floors.Find(layer);
    sameFloors = sameFloors && live != nullptr && *live;
  });
  if (sameFloors && count == floors.Count()) {
    snapshot.ForEachFloor([&](std::int32_t layer, const GameSnapshot::Floor& floor) {
      std::vector<std::int32_t>& live = *floors.At(layer);
      if (live != *floor) live = *floor;
    });
    return;
  }
  GameRunTimeData::MapDatas made;
  snapshot.ForEachFloor([&](std::int32_t layer, const GameSnapshot::Floor& floor) {
    made.Set(layer, std::make_shared<std::vector<std::int32_t>>(*floor));
  });
  floors = std::move(made);
}

bool SolverGame::StepUntilSettled() {
  try {
    std::ostringstream ignored;
    driver_->RunLine("settle", ignored);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void SolverGame::HurryHero() {
  // A cell a frame: the walk passes the same cells in the same order, with every cell's events,
  // in a sixth of the frames. (Just over 60 cells a second, so that rounding never leaves a step
  // a hair short of its cell.)
  constexpr float kCellsPerSecond = 61.0f;
  Player* hero = HeroReference::In(game_->Runtime()).Get();
  PlayerMotor* motor = hero != nullptr ? hero->playerMotor.Get() : nullptr;
  if (motor != nullptr) motor->moveSpeed = kCellsPerSecond;
}

bool SolverGame::Follow(const std::vector<std::string>& script, std::string& problem) {
  std::vector<std::string> ran;
  std::ostringstream ignored;
  try {
    for (const std::string& line : script) {
      const std::size_t start = line.find_first_not_of(" \t\r");
      if (start == std::string::npos || line[start] == '#' || line.compare(start, std::string::npos, "state") == 0)
        continue;
      driver_->RunLine(line, ignored);
      ran.push_back(line);
    }
    WaitForDelayedEvents(ran);
  } catch (const std::exception& error) {
    problem = error.what();
    return false;
  }
  const Outcome outcome = Classify(ran);
  if (outcome != Outcome::Playing) {
    problem = outcome == Outcome::InDialogue ? "the script ends in a dialogue"
              : outcome == Outcome::Won      ? "the script wins the game"
              : outcome == Outcome::Died     ? "the hero dies in the script"
                                             : "the script does not end on a floor in play";
    return false;
  }
  prelude_.insert(prelude_.end(), ran.begin(), ran.end());
  driver_->ForgetLog();
  return true;
}

Outcome SolverGame::Run(const std::vector<std::string>& commands, std::vector<std::string>& ran) {
  HurryHero();
  std::ostringstream ignored;
  try {
    for (const std::string& line : commands) {
      driver_->RunLine(line, ignored);
      ran.push_back(line);
    }
    WaitForDelayedEvents(ran);
  } catch (const std::exception&) {
    return Outcome::Failed;
  }
  return Classify(ran);
}

void SolverGame::WaitForDelayedEvents(std::vector<std::string>& ran) {
  // A settled game can still have events waiting out a delay (a story shown a moment after the
  // last fight). They happen before the next move, as they would for a player who waits; were
  // they left, they would go off in whatever state the search restores next.
  constexpr int kMostFrames = 60 * 60;
  const EventParser& events = MainGameManager::GetIn<EventParser>(game_->Runtime());
  int frames = 0;
  std::ostringstream ignored;
  while (events.HasWaitingEvents() && frames < kMostFrames) {
    driver_->RunLine("frames 1", ignored);
    ++frames;
  }
  if (frames == 0) return;
  ran.push_back(fmt::format("frames {}", frames));
  driver_->RunLine("settle", ignored);
  ran.push_back("settle");
}

Outcome SolverGame::Classify(std::vector<std::string>& ran) {
  std::ostringstream ignored;
  for (const std::string& line : driver_->LogSinceState()) {
    if (line == kWinLine) return Outcome::Won;
    if (line == kLoseLine) return Outcome::Died;
  }
  if (Hero().hp < 1) return Outcome::Died;
  if (!GameScreenShown(*game_)) return Outcome::Failed;
  // Rewards for watching adverts are not part of the puzzle: such a move is not taken.
  if (ShownAdvert(game_->GetScene()) != nullptr) return Outcome::Failed;
  if (InDialogue()) return Outcome::InDialogue;
  // A story panel that a script opened: its back button returns to the floor.
  if (OpenPanel(game_->Runtime()) != nullptr) {
    if (ClickableButtons(game_->GetScene(), "BackToGame_Btn").empty()) return Outcome::Failed;
    return Run({"click BackToGame_Btn", "settle"}, ran);
  }
  return Outcome::Playing;
}

bool SolverGame::IsFree(const model::MapElementModel& record, const model::PlayerAttributes& hero,
                        BattleManager& battle) const {
  const Move::Kind kind = KindOf(record);
  if (kind == Move::Kind::PickUp) return true;
  if (kind != Move::Kind::Fight) return false;
  int critical = 0;
  return battle.GetAllDanmage(record.monsterAttributes, hero, critical) == 0;
}

Outcome SolverGame::TakeFreeMoves(std::vector<std::string>& ran, int& taken) {
  // A bound against an item that stays where it is when picked up.
  constexpr int kMostFreeMoves = 60;
  taken = 0;
  Outcome outcome = Outcome::Playing;
  while (outcome == Outcome::Playing && taken < kMostFreeMoves) {
    const std::vector<Move> moves = Moves(true);
    const auto free = std::find_if(moves.begin(), moves.end(), [](const Move& move) {
      return move.kind == Move::Kind::PickUp || (move.kind == Move::Kind::Fight && move.cost == 0);
    });
    if (free == moves.end()) break;
    const std::vector<std::int32_t> before = *MainGameManager::GetIn<MapManager>(game_->Runtime()).currentMapData;
    outcome = Run(free->commands, ran);
    ++taken;
    const MapManager& map = MainGameManager::GetIn<MapManager>(game_->Runtime());
    if (outcome == Outcome::Playing && map.currentMapData && *map.currentMapData == before) break;
  }
  return outcome;
}

bool SolverGame::ChangesFloor(const model::MapElementModel& record) {
  const auto known = changesFloor_.find(record.tileIndex);
  if (known != changesFloor_.end()) return known->second;
  bool changes = false;
  for (const model::EventConfig& event : record.EnterEvents) {
    try {
      const EventType type = script::ReadEvent(event.args).type;
      changes =
          changes || type == EventType::AddLayer || type == EventType::ForceAddLayer || type == EventType::SetLayer;
    } catch (const std::exception&) {
      // A template: what it does is only known when it runs; such a cell is not walked over.
      changes = true;
    }
  }
  changesFloor_[record.tileIndex] = changes;
  return changes;
}

bool SolverGame::InDialogue() { return ShownDialogPanel(game_->GetScene()) != nullptr; }

std::uint64_t SolverGame::DialogueHash() {
  DialogPanel* panel = ShownDialogPanel(game_->GetScene());
  if (panel == nullptr) return 0;
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  if (panel->speakerName) hash = MixText(hash, panel->speakerName->text);
  if (panel->textContent) hash = MixText(hash, panel->textContent->text);
  for (PlayerOptionItem* option : ShownOptions(*panel)) {
    if (option->S_OptionText) hash = MixText(hash, option->S_OptionText->text);
  }
  return Mix(hash, static_cast<std::uint64_t>(panel->currentIndex));
}

bool SolverGame::UsableItemsInPlay(const std::set<std::string>& placedByScripts) const {
  const GameConfigDataManager& config = MainGameManager::GetIn<GameConfigDataManager>(game_->Runtime());
  const GameRunTimeData& data = MainGameManager::GetIn<GameRunTimeData>(game_->Runtime());
  std::set<std::int32_t> usable;
  for (const auto& [index, record] : config.indexToMEModelDic) {
    if (!record || record->propAttributes.useEvents.empty()) continue;
    const bool held = data.playerAttributes.inventory && (data.playerAttributes.inventory->Find(record->tileID) ||
                                                          data.playerAttributes.inventory->Find(record->showName));
    if (held || placedByScripts.contains(record->tileID) || placedByScripts.contains(std::to_string(index)))
      return true;
    usable.insert(index);
  }
  for (const auto& [layer, floor] : data.mapDatas) {
    if (floor && std::any_of(floor->begin(), floor->end(), [&](std::int32_t cell) { return usable.contains(cell); }))
      return true;
  }
  return false;
}

std::vector<std::filesystem::path> SolverGame::ModFolders() const {
  const GameConfigDataManager& config = MainGameManager::GetIn<GameConfigDataManager>(game_->Runtime());
  std::vector<std::string> names;
  if (!config.baseModName.empty() && config.baseModName != modName_) names.push_back(config.baseModName);
  names.push_back(modName_);
  std::vector<fs::path> folders;
  for (const std::string& name : names) {
    // The first asset root that has the folder, as the game reads it.
    for (const std::string& root : game_->Runtime().Assets().Roots()) {
      const fs::path folder =
          fs::path(root) / GameConfigDataManager::GetModPath(GameConfigDataManager::PathType::All, name);
      std::error_code error;
      if (!fs::is_directory(folder, error)) continue;
      folders.push_back(folder);
      break;
    }
  }
  return folders;
}

std::string SolverGame::WhereText() const {
  const model::PlayerAttributes& hero = Hero();
  return fmt::format("floor {} at ({}, {})", hero.layer, hero.cellPos.x, hero.cellPos.y);
}

const model::PlayerAttributes& SolverGame::Hero() const {
  return MainGameManager::GetIn<GameRunTimeData>(game_->Runtime()).playerAttributes;
}

std::int32_t SolverGame::HeroRegion() const {
  const MapManager& map = MainGameManager::GetIn<MapManager>(game_->Runtime());
  const model::PlayerAttributes& hero = Hero();
  if (!map.currentMapData || static_cast<int>(map.currentMapData->size()) != kCells || !InsideFloor(hero.cellPos))
    return -1;
  const std::vector<std::int32_t>& cells = *map.currentMapData;
  const int size = model::ConstGameData::mapSize;
  const std::vector<char> region = WalkableRegion(
      hero.cellPos, [&](platform::Vector2Int at) { return cells[static_cast<std::size_t>(at.x * size + at.y)] == 0; });
  return static_cast<std::int32_t>(std::find(region.begin(), region.end(), 1) - region.begin());
}

std::vector<Move> SolverGame::Moves(bool onlyFree) {
  std::vector<Move> moves;
  if (DialogPanel* panel = ShownDialogPanel(game_->GetScene())) {
    const std::vector<PlayerOptionItem*> options = ShownOptions(*panel);
    for (std::size_t i = 0; i < options.size(); ++i) {
      platform::Button* button = options[i]->S_Button.Get();
      if (button == nullptr || !button->IsUsable()) continue;
      Move move;
      move.kind = Move::Kind::Dialogue;
      move.commands = {fmt::format("option {}", i), "settle"};
      move.target = options[i]->S_OptionText ? options[i]->S_OptionText->text : std::string();
      moves.push_back(std::move(move));
    }
    platform::Button* next = panel->nextBtn.Get();
    if (next != nullptr && next->IsUsable()) {
      Move move;
      move.kind = Move::Kind::Dialogue;
      move.commands = {"next", "settle"};
      move.target = "next";
      moves.push_back(std::move(move));
    }
    return moves;
  }
  if (!onlyFree) {
    cheapestRefused_.clear();
    cheapestRefusedCost_ = 0;
  }
  const MapManager& map = MainGameManager::GetIn<MapManager>(game_->Runtime());
  BattleManager& battle = MainGameManager::GetIn<BattleManager>(game_->Runtime());
  const model::PlayerAttributes& hero = Hero();
  // A walk may pass a cell with nothing on it, or something passable that keeps the floor.
  auto passes = [&](platform::Vector2Int at) {
    const MapElementEntry* on = map.mapElementDic.Find(at);
    return on == nullptr || !on->model || (on->model->canPass && !ChangesFloor(*on->model));
  };
  const std::vector<char> walkable = WalkableRegion(hero.cellPos, passes);
  for (const auto& [cell, entry] : map.mapElementDic) {
    if (!entry.model) continue;
    const model::MapElementModel& record = *entry.model;
    if (record.canPass ? record.EnterEvents.empty() : record.ArrivedEvents.empty()) continue;
    // Every cell of a walk that is not blocked lies in the region: an element not next to it
    // cannot be walked up to, whichever path the search below would find.
    if (!NextToRegion(walkable, cell)) continue;
    // Before the path, which is most of the cost: only an item or a fight that costs nothing.
    if (onlyFree && !IsFree(record, hero, battle)) continue;
    const std::optional<MapManager::Path> path = map.GetANormalPath(hero.cellPos, cell);
    // A player could still get there by a walk of his own, a cell at a time.
    if (!path || path->empty()) {
      leftOut_ = true;
      continue;
    }
    // A walk stops short of what blocks it, and a cell that changes the floor on the way (stairs,
    // a teleporter) would make the rest of the walk depend on how fast the hero walks.
    if (!std::all_of(path->begin(), path->end() - 1, passes)) {
      leftOut_ = true;
      continue;
    }
    // The walk runs what it passes over; a player could walk round a cell that does more than
    // give an item.
    if (!leftOut_ && std::any_of(path->begin(), path->end() - 1, [&](platform::Vector2Int at) {
          const MapElementEntry* on = map.mapElementDic.Find(at);
          return on != nullptr && on->model && !on->model->EnterEvents.empty() &&
                 KindOf(*on->model) != Move::Kind::PickUp;
        })) {
      leftOut_ = true;
    }
    Move move;
    move.kind = KindOf(record);
    move.target = record.tileID;
    move.commands = {fmt::format("tap {} {}", cell.x, cell.y), "settle"};
    if (move.kind == Move::Kind::Fight) {
      int critical = 0;
      move.cost = battle.GetAllDanmage(record.monsterAttributes, hero, critical);
      // The game refuses it: walking up to it changes nothing worth a move.
      if (move.cost >= hero.hp && !dodgeCritEnable_) {
        if (cheapestRefused_.empty() || move.cost < cheapestRefusedCost_) {
          cheapestRefused_ = record.tileID;
          cheapestRefusedCost_ = move.cost;
        }
        continue;
      }
    }
    moves.push_back(std::move(move));
  }
  return moves;
}

}  // namespace stairwise::solver
