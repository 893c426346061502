// FindPathUtl: node bookkeeping, the choice of the node to expand and the path read-back.
#include "framework/find_path_utl.h"

#include <algorithm>

namespace QFrame {
namespace {

// Floors are 11 × 11; room for all of their cells avoids rehashing in the common case.
constexpr std::size_t kExpectedNodes = 128;

}  // namespace

FindPathUtl::Search::Search() {
  byCell.Reserve(kExpectedNodes);
  open.Reserve(kExpectedNodes);
}

NodeData* FindPathUtl::Search::Find(Vector2Int cell) {
  NodeData* const* found = byCell.Find(cell);
  return found == nullptr ? nullptr : *found;
}

void FindPathUtl::Search::Open(Vector2Int cell, int s, int t, NodeData* parent) {
  NodeData* node = &nodes.emplace_back(NodeData{cell, s, t, parent, false});
  byCell.Add(cell, node);
  open.Add(cell, node);
}

NodeData* FindPathUtl::Search::ExpandNext() {
  NodeData* best = nullptr;
  for (const auto& [cell, node] : open) {
    if (best == nullptr || node->F() < best->F() || (node->F() == best->F() && node->T < best->T)) best = node;
  }
  if (best == nullptr) return nullptr;  // nothing open
  best->processed = true;
  open.Remove(best->Pos);
  return best;
}

std::vector<Vector2Int> FindPathUtl::Search::PathTo(const NodeData* target, Vector2Int startPos) {
  std::vector<Vector2Int> path;
  for (const NodeData* node = target; node->Pos != startPos; node = node->parent) path.push_back(node->Pos);
  std::reverse(path.begin(), path.end());
  return path;
}

}  // namespace QFrame
