// FindPathUtl: the cheapest four-way path between two cells, with a fully defined tie-break.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include "framework/extend_grid.h"
#include "platform/ordered_table.h"
#include "platform/vector.h"

namespace QFrame {

// One search node: the best known route to `Pos` costs `S`; `T` estimates the rest.
struct NodeData {
  Vector2Int Pos;
  int S = 0;
  int T = 0;
  NodeData* parent = nullptr;
  // Set when the node is expanded: the closed set is the nodes so marked.
  bool processed = false;

  // In 64 bits: S may be any 32-bit sum of weights.
  std::int64_t F() const { return std::int64_t{S} + T; }
};

// A* over four-way neighbours with the Manhattan distance as estimate. The same inputs always
// give the same path: the open set is an OrderedTable scanned in slot order, and the node to
// expand is the first of smallest F, then of smallest T.
class FindPathUtl {
 public:
  using OpenSet = platform::OrderedTable<Vector2Int, NodeData*>;

  // The cells to step through from `startPos` (excluded) to `targetPos` (included): empty when
  // they are the same cell, nullopt when the target cannot be reached. `walkable(cell)` is asked
  // of neighbours not yet expanded, so never of the start; `getWeight(cell)` is the cost of
  // stepping into a cell and is added as it is, zero or negative included. A closed node is never
  // reopened. Exceptions of the callbacks reach the caller.
  template <typename Walkable, typename GetWeight>
  requires std::predicate<Walkable&, Vector2Int> && std::convertible_to < std::invoke_result_t<GetWeight&, Vector2Int>,
  int > static std::optional<std::vector<Vector2Int>> FindPath(Vector2Int startPos, Vector2Int targetPos,
                                                               Walkable&& walkable, GetWeight&& getWeight) {
    Search search;
    search.Open(startPos, 0, 0, nullptr);
    while (!search.open.Empty()) {
      NodeData* current = search.ExpandNext();
      if (current->Pos == targetPos) return Search::PathTo(current, startPos);
      for (Vector2Int neighbor : Extend::GetNeighbors(current->Pos)) {
        NodeData* known = search.Find(neighbor);
        if (known != nullptr && known->processed) continue;
        if (!std::invoke(walkable, neighbor)) continue;
        const int cost = SaturatingAdd(current->S, static_cast<int>(std::invoke(getWeight, neighbor)));
        if (known == nullptr) {
          search.Open(neighbor, cost, Extend::DistenceMHD(neighbor, targetPos), current);
        } else if (cost < known->S) {
          known->parent = current;
          known->S = cost;
        }
      }
    }
    return std::nullopt;
  }

 private:
  // a + b, held within the int range: huge weights must not wrap a route's cost around.
  static int SaturatingAdd(int a, int b) {
    const std::int64_t sum = std::int64_t{a} + b;
    return static_cast<int>(
        std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  }

  // The state of one call: every node discovered, and the open set over them.
  struct Search {
    std::deque<NodeData> nodes;
    platform::OrderedTable<Vector2Int, NodeData*> byCell;
    OpenSet open;

    Search();
    NodeData* Find(Vector2Int cell);
    void Open(Vector2Int cell, int s, int t, NodeData* parent);
    // Chooses the node to expand, moves it from the open set to the closed set and returns it.
    NodeData* ExpandNext();
    static std::vector<Vector2Int> PathTo(const NodeData* target, Vector2Int startPos);
  };
};

}  // namespace QFrame

// The same class under the global name the game's map code uses.
using FindPathUtl = QFrame::FindPathUtl;
