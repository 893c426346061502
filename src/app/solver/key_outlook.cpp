// KeyOutlook: the doors on the cheapest way up each floor and the keys lying before them.
#include "app/solver/key_outlook.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <queue>

#include "map/map_manager.h"
#include "model/const_game_data.h"
#include "script/script_reader.h"

namespace stairwise::solver {
namespace {

constexpr int kSize = model::ConstGameData::mapSize;
constexpr int kCells = kSize * kSize;

// The colour a key condition or key event counts in, or −1.
int ConditionColour(ConditionType type) {
  switch (type) {
    case ConditionType::YellowKeyMoreThan:
      return 0;
    case ConditionType::BlueKeyMoreThan:
      return 1;
    case ConditionType::RedKeyMoreThan:
      return 2;
    default:
      return -1;
  }
}

int EventColour(EventType type) {
  switch (type) {
    case EventType::AddYellowKey:
      return 0;
    case EventType::AddBlueKey:
      return 1;
    case EventType::AddRedKey:
      return 2;
    default:
      return -1;
  }
}

// Rarer keys weigh more when choosing the cheapest way: a way through two yellow doors is taken
// before one through a red door.
int DoorWeight(const KeyCounts& opens) { return opens[0] + 3 * opens[1] + 9 * opens[2]; }

}  // namespace

KeyOutlook::KeyOutlook(const GameConfigDataManager::ElementsByIndex& elements, int floorsAhead)
    : floorsAhead_(floorsAhead) {
  for (const auto& [index, record] : elements) {
    if (!record) continue;
    Tile tile;
    if (record->tileID == MapManager::kUpStairs) {
      tile.kind = Tile::Kind::UpStairs;
    } else if (record->tileID == MapManager::kDownStairs) {
      tile.kind = Tile::Kind::DownStairs;
    } else if (record->elementType == model::ElementType::Block) {
      for (const model::ConditionConfig& condition : record->blockAttributes.openConditions) {
        try {
          const ConditionArgs args = script::ReadCondition(condition.args);
          if (const int colour = ConditionColour(args.type); colour >= 0) tile.opens[colour] += std::max(1, args.Value);
        } catch (const std::exception&) {
          // A template or a faulty text: not a key the outlook can count.
        }
      }
      // A block no key opens (an iron door, a wall a script removes) stays in the way.
      tile.kind = DoorWeight(tile.opens) > 0 ? Tile::Kind::Door : Tile::Kind::Wall;
    } else if (record->canPass || record->elementType == model::ElementType::Monster) {
      // Monsters count as passable: the outlook is about keys, a fight costs none.
      tile.kind = Tile::Kind::Open;
    }
    if (record->elementType == model::ElementType::Prop) {
      for (const model::EventConfig& event : record->propAttributes.pickEvents) {
        try {
          const EventArgs args = script::ReadEvent(event.args);
          if (const int colour = EventColour(args.type); colour >= 0 && args.Value > 0)
            tile.gives[colour] += args.Value;
        } catch (const std::exception&) {}
      }
    }
    tiles_[index] = tile;
  }
  tiles_[0].kind = Tile::Kind::Open;
}

const KeyOutlook::Tile& KeyOutlook::TileAt(std::int32_t tileIndex) const {
  const auto found = tiles_.find(tileIndex);
  return found != tiles_.end() ? found->second : wall_;
}

KeyOutlook::FloorNeed KeyOutlook::Need(const std::vector<std::int32_t>& cells, int start) const {
  FloorNeed need;
  if (static_cast<int>(cells.size()) != kCells) return need;
  if (start < 0) {
    for (int cell = 0; cell < kCells && start < 0; ++cell) {
      if (TileAt(cells[static_cast<std::size_t>(cell)]).kind == Tile::Kind::DownStairs) start = cell;
    }
    if (start < 0) return need;
  }
  auto neighbours = [](int cell, auto&& visit) {
    const int x = cell / kSize;
    const int y = cell % kSize;
    if (x > 0) visit(cell - kSize);
    if (x + 1 < kSize) visit(cell + kSize);
    if (y > 0) visit(cell - 1);
    if (y + 1 < kSize) visit(cell + 1);
  };
  // Keys within reach without a door: the walk starts on stairs or on the hero's cell, and
  // crosses open cells only.
  std::vector<char> reached(kCells, 0);
  std::vector<int> open{start};
  reached[static_cast<std::size_t>(start)] = 1;
  while (!open.empty()) {
    const int cell = open.back();
    open.pop_back();
    const Tile& tile = TileAt(cells[static_cast<std::size_t>(cell)]);
    for (int c = 0; c < 3; ++c) need.free[c] += tile.gives[c];
    neighbours(cell, [&](int next) {
      if (reached[static_cast<std::size_t>(next)] ||
          TileAt(cells[static_cast<std::size_t>(next)]).kind != Tile::Kind::Open)
        return;
      reached[static_cast<std::size_t>(next)] = 1;
      open.push_back(next);
    });
  }
  // The cheapest way to the up stairs, doors weighed by the key they take.
  constexpr int kFar = std::numeric_limits<int>::max();
  std::vector<int> cost(kCells, kFar);
  std::vector<KeyCounts> keys(kCells);
  using Entry = std::pair<int, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
  cost[static_cast<std::size_t>(start)] = 0;
  queue.push({0, start});
  while (!queue.empty()) {
    const int at = queue.top().first;
    const int cell = queue.top().second;
    queue.pop();
    if (at != cost[static_cast<std::size_t>(cell)]) continue;
    const Tile& here = TileAt(cells[static_cast<std::size_t>(cell)]);
    if (here.kind == Tile::Kind::UpStairs) {
      need.doors = keys[static_cast<std::size_t>(cell)];
      need.known = true;
      return need;
    }
    if (cell != start && here.kind != Tile::Kind::Open && here.kind != Tile::Kind::Door) continue;
    neighbours(cell, [&](int next) {
      const Tile& tile = TileAt(cells[static_cast<std::size_t>(next)]);
      if (tile.kind == Tile::Kind::Wall || tile.kind == Tile::Kind::DownStairs) return;
      const int step = 1000 * DoorWeight(tile.opens) + 1;
      if (at + step >= cost[static_cast<std::size_t>(next)]) return;
      cost[static_cast<std::size_t>(next)] = at + step;
      KeyCounts carried = keys[static_cast<std::size_t>(cell)];
      for (int c = 0; c < 3; ++c) carried[c] += tile.opens[c];
      keys[static_cast<std::size_t>(next)] = carried;
      queue.push({at + step, next});
    });
  }
  return need;
}

const KeyOutlook::FloorNeed& KeyOutlook::NeedFromStairs(const std::vector<std::int32_t>& cells) const {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (const std::int32_t cell : cells) hash = (hash ^ static_cast<std::uint32_t>(cell)) * 0x100000001b3ULL;
  // A bound on the memory: floors seen long ago are computed again.
  constexpr std::size_t kMostKept = 4000;
  if (fromStairs_.size() >= kMostKept) fromStairs_.clear();
  auto [at, added] = fromStairs_.try_emplace(hash);
  if (added || at->second.cells != cells) at->second = {cells, Need(cells, -1)};
  return at->second.need;
}

KeyCounts KeyOutlook::Shortfall(const GameRunTimeData::MapDatas& floors, const model::PlayerAttributes& hero) const {
  KeyCounts balance = {hero.yellowKey, hero.blueKey, hero.redKey};
  KeyCounts shortfall{};
  // From the highest floor reached: a trip down does not change what the way up needs.
  const std::int32_t first = hero.maxLayer;
  for (std::int32_t layer = first; layer <= first + floorsAhead_; ++layer) {
    const auto* floor = floors.Find(layer);
    if (floor == nullptr || !*floor) continue;
    const bool onIt = layer == hero.layer;
    const int start = onIt ? hero.cellPos.x * kSize + hero.cellPos.y : -1;
    const FloorNeed need = start < 0 ? NeedFromStairs(**floor) : Need(**floor, start);
    if (!need.known) continue;
    for (int c = 0; c < 3; ++c) {
      // In 64 bits and saturated: a hero may hold any 32-bit number of keys, -2147483648 too.
      const std::int64_t left = std::int64_t{balance[c]} + need.free[c] - need.doors[c];
      balance[c] = static_cast<std::int32_t>(std::clamp<std::int64_t>(left, INT32_MIN, INT32_MAX));
      shortfall[c] = static_cast<std::int32_t>(std::clamp<std::int64_t>(-left, shortfall[c], INT32_MAX));
    }
  }
  return shortfall;
}

}  // namespace stairwise::solver
