// The save JSON: the members of the save record and the hero, and the checks of a save text.
#include "state/save_json.h"

#include <unordered_set>

#include <fmt/format.h>

#include "model/const_game_data.h"
#include "model/number_text.h"

namespace state {

// Writes the save record or the hero alone as JSON, and holds the checks a record must pass beyond
// the form of its members. Both writers hand their value to a fresh JsonTextWriter, and reading
// goes through ReadJsonText. A failed check throws JsonReadFault with the path of the offending
// member, so the message can point at one floor or list.
void JsonFields<model::PlayerAttributes>::Check(const model::PlayerAttributes& hero, const JsonPath& path) {
  if (hero.abilities.size() == hero.abilitiesArgs.size()) return;
  throw JsonReadFault(path.Member("abilitiesArgs"),
                      fmt::format("{} arguments for {} abilities", hero.abilitiesArgs.size(), hero.abilities.size()));
}

void JsonFields<SaveDataModel>::Check(const SaveDataModel& record, const JsonPath& path) {
  // A record without floors is accepted, since the empty record has none.
  if (!record.mapDatas) return;
  const JsonPath floorsPath = path.Member("mapDatas");
  // Holds parsed numbers, not names: two different names can give the same number, on which
  // ConvertMapDatasToIntKeys would throw later.
  std::unordered_set<std::int32_t> numbers;
  for (const auto& [name, floor] : *record.mapDatas) {
    const JsonPath floorPath = floorsPath.Member(name);
    std::int32_t number = 0;
    if (!model::TryParseInt32(name, number)) throw JsonReadFault(floorPath, "a floor name must be an integer");
    if (!numbers.insert(number).second) throw JsonReadFault(floorPath, fmt::format("floor {} is given twice", number));
    // A null floor counts as 0 cells and so fails the same size test as a short array; only the
    // message tells "null" from "0".
    const std::size_t cells = floor ? floor->size() : 0;
    if (cells != model::ConstGameData::mapCellCount) {
      throw JsonReadFault(floorPath, fmt::format("a floor holds {} cells, found {}", model::ConstGameData::mapCellCount,
                                                 floor ? fmt::format("{}", cells) : std::string("null")));
    }
  }
}

std::string WriteSaveJson(const SaveDataModel& record) {
  JsonTextWriter writer;
  writer.Write(record);
  return writer.Text();
}

JsonReadResult<SaveDataModel> ReadSaveJson(std::string_view text) { return ReadJsonText<SaveDataModel>(text); }

std::string WritePlayerAttributesJson(const model::PlayerAttributes& hero) {
  JsonTextWriter writer;
  writer.Write(hero);
  return writer.Text();
}

}  // namespace state
