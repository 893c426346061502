// ConstGameData: the fixed size of a floor.
#pragma once

#include <cstddef>

namespace model {

struct ConstGameData {
  // A floor is mapSize × mapSize cells; floor data holds mapSize × mapSize entries, cell (x, y)
  // at index x * mapSize + y.
  static constexpr int mapSize = 11;
  static constexpr std::size_t mapCellCount = static_cast<std::size_t>(mapSize * mapSize);
};

}  // namespace model
