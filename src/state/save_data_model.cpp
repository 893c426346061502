// SaveDataModel: floor keys as numbers, and comparison with the empty record.
#include "state/save_data_model.h"

#include <functional>
#include <stdexcept>

#include "model/number_text.h"

namespace {

// Compares save records by value and converts their floor names to numbers. Record equality walks
// both tables in step, with SameFloor looking through the shared pointers, so equal entries in a
// different order make records differ. An absent table differs from an empty one.
template <typename Table, typename Same>
bool SameTable(const std::optional<Table>& a, const std::optional<Table>& b, Same same) {
  if (a.has_value() != b.has_value()) return false;
  if (!a) return true;
  // Equal counts keep `other` from running past the end of `b` in the loop.
  if (a->Count() != b->Count()) return false;
  auto other = b->begin();
  for (const auto& [key, value] : *a) {
    if (key != other->first || !same(value, other->second)) return false;
    ++other;
  }
  return true;
}

bool SameFloor(const SaveDataModel::FloorData& a, const SaveDataModel::FloorData& b) {
  // Two null floors are equal; past this line both pointers can be dereferenced.
  if (!a || !b) return !a && !b;
  return *a == *b;
}

}  // namespace

SaveDataModel::FloorTable SaveDataModel::ConvertMapDatasToIntKeys() const {
  FloorTable floors;
  if (!mapDatas) return floors;
  floors.Reserve(mapDatas->Count());
  for (const auto& [name, floor] : *mapDatas) floors.Add(model::ParseInt32(name), floor);
  return floors;
}

bool SaveDataModel::IsEmpty() const { return *this == SaveDataModel{}; }

bool operator==(const SaveDataModel& a, const SaveDataModel& b) {
  return SameTable(a.mapDatas, b.mapDatas, SameFloor) && a.playerAttributes == b.playerAttributes &&
         SameTable(a.vkPlayerFlags, b.vkPlayerFlags, std::equal_to<>()) && a.saveDate == b.saveDate &&
         a.photo == b.photo && a.hintsUsed == b.hintsUsed;
}
