// An author's start on any floor: merging the hero's numbers, choosing the arrival, changing floor.
#include "app/floor_start.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <rapidjson/document.h>

#include "platform/nearest_name.h"
#include "framework/main_game_manager.h"
#include "map/map_manager.h"
#include "model/record_fields.h"
#include "state/game_config_data_manager.h"
#include "state/game_run_time_data.h"
#include "state/save_json.h"

namespace stairwise {
namespace {

using QFrame::MainGameManager;

// The text itself when it is an object, else the content of the file it names.
std::string HeroJson(const std::string& heroText) {
  // Text whose first character after spaces and tabs is "{" is the object itself; anything else is
  // taken whole as a file name. Empty text is thus a file name that cannot be opened, and throws.
  const std::size_t first = heroText.find_first_not_of(" \t");
  if (first != std::string::npos && heroText[first] == '{') return heroText;
  std::ifstream file(heroText, std::ios::binary);
  if (!file)
    throw FloorStartError(fmt::format("--hero {}: neither a JSON object nor a file that can be read", heroText));
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The names come from the record's own description, with the values ignored, so a member newly
// described there is accepted without a change here.
std::vector<std::string_view> HeroMemberNames() {
  std::vector<std::string_view> names;
  const model::PlayerAttributes hero{};
  auto collect = [&names](std::string_view name, const auto&, auto...) { names.push_back(name); };
  model::Describe(hero, collect);
  return names;
}

}  // namespace

// Merges as JSON: the present hero is written out, the given members are laid over him, and the
// result is read back. Giving only atk changes atk and leaves hp as it was.
void ApplyHeroText(platform::Runtime& runtime, const std::string& heroText) {
  rapidjson::Document given;
  std::string error;
  // Text that parses but is no object, such as [1, 2], leaves error empty, and the message then
  // ends without a reason.
  if (!state::ParseJsonText(HeroJson(heroText), given, error) || !given.IsObject()) {
    throw FloorStartError(
        fmt::format("--hero: not a JSON object of hero members{}", error.empty() ? "" : ": " + error));
  }
  const std::vector<std::string_view> known = HeroMemberNames();
  GameRunTimeData& data = MainGameManager::GetIn<GameRunTimeData>(runtime);
  state::JsonTextWriter writer;
  writer.Write(data.playerAttributes);
  rapidjson::Document hero;
  state::ParseJsonText(writer.Text(), hero, error);
  for (auto& member : given.GetObject()) {
    const std::string_view name(member.name.GetString(), member.name.GetStringLength());
    if (std::ranges::find(known, name) == known.end()) {
      throw FloorStartError(
          fmt::format("--hero: the hero has no member \"{}\"{}", name, platform::DidYouMean(name, known)));
    }
    // A deep copy in the hero document's own memory, as RapidJSON values cannot simply be copied
    // from one document to another.
    rapidjson::Value value(member.value, hero.GetAllocator());
    const auto existing = hero.FindMember(member.name);
    if (existing != hero.MemberEnd()) {
      // The member is replaced whole, so a given list takes the place of the old one and is not
      // joined to it. If a name is given twice, the last one counts.
      existing->value = value;
    } else {
      hero.AddMember(rapidjson::Value(member.name, hero.GetAllocator()), value, hero.GetAllocator());
    }
  }
  // Read into a separate record, so a member of the wrong type throws while the running game's
  // hero is still unchanged.
  model::PlayerAttributes merged;
  try {
    state::ReadJsonValue(hero, state::JsonPath{}, merged);
  } catch (const std::exception& fault) {
    throw FloorStartError(fmt::format("--hero: {}", fault.what()));
  }
  data.playerAttributes = std::move(merged);
}

void StartOnFloor(platform::Runtime& runtime, std::int32_t floor, const std::optional<std::string>& heroText) {
  const GameConfigDataManager& config = MainGameManager::GetIn<GameConfigDataManager>(runtime);
  // Checked before the hero is touched, so a wrong floor number changes nothing.
  if (config.LayerModelOf(floor) == nullptr) {
    std::vector<std::int32_t> floors;
    for (const auto& [index, layer] : config.layerModels) floors.push_back(index);
    std::ranges::sort(floors);
    throw FloorStartError(
        fmt::format("mod {} has no floor {} (its floors: {})", config.currentModName, floor, fmt::join(floors, ", ")));
  }
  GameRunTimeData& data = MainGameManager::GetIn<GameRunTimeData>(runtime);
  // A copy, taken before the hero text is applied, since comparing with it is how a cell given by
  // the author is noticed.
  const platform::Vector2Int start = data.playerAttributes.cellPos;
  if (heroText) ApplyHeroText(runtime, *heroText);
  model::PlayerAttributes& hero = data.playerAttributes;
  const bool cellGiven = hero.cellPos != start;
  hero.maxLayer = std::max(hero.maxLayer, floor);
  hero.minLayer = std::min(hero.minLayer, floor);
  MapManager& map = MainGameManager::GetIn<MapManager>(runtime);
  platform::Vector2Int arrival = hero.cellPos;
  // A given cell is kept, and so is the present one when the hero is already on this floor.
  // Otherwise the map picks the arrival.
  if (!cellGiven && floor != hero.layer) {
    const model::MapElementModel* down = config.GetElementById("下楼梯");
    const auto* stored = data.mapDatas.Find(floor);
    const std::vector<std::int32_t>* cells = stored != nullptr ? stored->get() : nullptr;
    // Counts the cells that hold this stair element. Exactly one asks GetDefaultPos with 0; none,
    // several, or a floor without stored cells asks with 3.
    const auto count = down != nullptr && cells != nullptr ? std::ranges::count(*cells, down->tileIndex) : 0;
    arrival = map.GetDefaultPos(floor, count == 1 ? 0 : 3);
  }
  // The change runs as a routine of the map, so callers should not count on it being finished when
  // this returns.
  map.StartRoutine(map.ChangeLayer(floor, arrival, false, false));
}

}  // namespace stairwise
