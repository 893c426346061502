// Content that reads but breaks play: item ratios of 0, fights behind a dialogue that never
// start, tile numbers that put one element in the place of another.
#include "app/content_check_defaults.h"

#include <cstdint>
#include <map>
#include <string_view>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "app/content_check_records.h"
#include "model/record_file.h"
#include "model/record_json.h"
#include "model/record_reader.h"

namespace stairwise::content_check {
namespace {

using PathType = GameConfigDataManager::PathType;

// The tileIndex and tileID of every element record of a mod, without reading faults (the
// loader reports them).
std::map<std::int32_t, std::string> ElementNamesByIndex(const platform::AssetLoader& assets,
                                                        const std::string& modName) {
  // Keyed by tileIndex, so a caller can ask which tileID a number stands for;
  // WarnTileIndexCollisions inverts the result to ask the other way round.
  std::map<std::int32_t, std::string> names;
  model::VisitRecords(assets, GameConfigDataManager::GetModPath(PathType::MapElement, modName),
                      platform::AssetKind::Element, nullptr,
                      [&](const rapidjson::Value& json, const std::string& file, const std::string& path) {
                        // The problems collected here are dropped with the vector, and a record
                        // that does not read gives no element and adds no name.
                        std::vector<model::RecordProblem> ignored;
                        if (auto element = model::ReadRecord<model::MapElementModel>(json, file, ignored, path)) {
                          // emplace leaves an existing entry alone, so when two records share a
                          // tileIndex the name visited first stays.
                          names.emplace(element->tileIndex, element->tileID);
                        }
                      });
  return names;
}

// The floors of the loaded mod whose cells hold `tileIndex`, in the order they were read.
std::vector<std::int32_t> FloorsHolding(const GameConfigDataManager& config, std::int32_t tileIndex) {
  std::vector<std::int32_t> floors;
  for (const auto& [layerIndex, layer] : config.layerModels) {
    for (const std::int32_t cell : layer.mapData) {
      if (cell != tileIndex) continue;
      floors.push_back(layerIndex);
      // One matching cell is enough; without the break a floor would be listed once for each cell
      // that holds the number.
      break;
    }
  }
  return floors;
}

// The events that multiply their Value by the floor's itemRatio when their Switch is set.
constexpr EventType kScaledEvents[] = {EventType::AddHP, EventType::AddATK, EventType::AddDEF, EventType::AddDodge,
                                       EventType::AddCrit};

}  // namespace

// Tells whether picking up an item with these events gives an amount that depends on the floor's
// itemRatio. There are two ways: the text asks for the ratio through [GetLayerRatio], or a plain
// event of a scaled type has its Switch set. One such event is enough.
bool ContentRecordChecker::ScaledByTheFloor(const std::vector<model::EventConfig>& events) {
  for (const model::EventConfig& event : events) {
    // This looks at the raw text before PlainEvent is asked, so the ratio is found wherever it
    // stands in the arguments and whatever the event type is.
    if (event.args.find("[GetLayerRatio]") != std::string::npos) return true;
    const std::optional<EventArgs> args = PlainEvent(event.args);
    if (args && args->Switch && std::ranges::find(kScaledEvents, args->type) != std::end(kScaledEvents)) return true;
  }
  return false;
}

namespace {

// The events of a page that run when it is shown or when one of its options is chosen.
template <typename Visit>
void VisitPageEvents(const model::DialogItem& page, Visit&& visit) {
  visit(page.gameEvent);
  for (const model::PlayerOptionModel& option : page.playerOptions) visit(option.selectEvents);
}

}  // namespace

// Warns of a beforeBattle dialogue that ends without a fight. The pages come from the candidate
// itself or, with findDialogByBame, from the named dialogue, and the last of them must hold a
// Battle event with Switch true, either on the page or on one of its options. The warning goes to
// the candidate's own path even when the pages belong to a named dialogue.
void ContentRecordChecker::BeforeBattleEnding(const std::string& file, const std::string& path,
                                              const model::MonsterAttributes& monster) {
  const std::string listPath = model::JoinPath(path, "beforeBattle");
  for (std::size_t i = 0; i < monster.beforeBattle.size(); ++i) {
    const model::DialogStruct& candidate = monster.beforeBattle[i];
    // A pointer, because the pages may be swapped for those of the named dialogue below without
    // copying them.
    const std::vector<model::DialogItem>* pages = &candidate.dialogItems;
    if (candidate.findDialogByBame) {
      const model::DialogStruct* named =
          target_.config.dialogsModel ? target_.config.dialogsModel->Find(candidate.dialogName) : nullptr;
      if (named == nullptr) continue;  // reported as a dialogue that no mod has
      pages = &named->dialogItems;
    }
    // back() on an empty list is undefined, so a dialogue without pages has to leave before the
    // last page is looked at.
    if (pages->empty()) continue;
    bool fights = false;
    VisitPageEvents(pages->back(), [&fights](const std::vector<model::EventConfig>& events) {
      for (const model::EventConfig& event : events) {
        if (HasTemplate(event.args)) {
          fights = true;  // what it does is known only in play
          continue;
        }
        const std::optional<EventArgs> args = PlainEvent(event.args);
        // A Battle event with Switch false does not count. The result is only ever raised, so a
        // later event that is no battle cannot undo an earlier one that is.
        fights = fights || (args && args->type == EventType::Battle && args->Switch);
      }
    });
    if (fights) continue;
    Warn(file, model::IndexPath(listPath, i),
         "the last page of this beforeBattle dialogue starts no battle, so the fight never happens and touching the "
         "monster shows the dialogue again, without end: end the last page with "
         "\"gameEvent\": [ { \"eventType\": \"Battle\", \"Switch\": true } ] (Switch true fights without the "
         "dialogue), or give it to one of the page's options");
  }
}

// Warns when a floor's itemRatio of 0 or less spoils items that lie on it. With a ratio of 0 an
// item worth 50 gives 0, and with -1 it gives -50, which is why the message adds "or take away"
// for negative ratios. A floor without such items gets no warning, whatever its ratio.
void ContentRecordChecker::ItemRatio(const std::string& file, const std::string& path, const model::LayerModel& layer) {
  if (layer.itemRatio > 0 || !target_.playedMod) return;
  // The cells are read from the loaded floor with the same layerIndex, not from the record passed
  // in; if no such floor is loaded there is nothing to look through.
  const model::LayerModel* loaded = target_.config.LayerModelOf(layer.layerIndex);
  if (loaded == nullptr) return;
  std::vector<std::string> scaled;
  for (const std::int32_t cell : loaded->mapData) {
    // Cell number 0 stands for no element, so it is not looked up. A number without an element is
    // passed over in the next line.
    const model::MapElementModel* element = cell == 0 ? nullptr : target_.config.GetElementByIndex(cell);
    if (element == nullptr || !ScaledByTheFloor(element->propAttributes.pickEvents)) continue;
    // A tileID is listed once, in the order of its first cell, however many cells of the floor
    // hold it.
    if (std::ranges::find(scaled, element->tileID) == scaled.end()) scaled.push_back(element->tileID);
  }
  if (scaled.empty()) return;
  Warn(file, model::JoinPath(path, "itemRatio"),
       fmt::format("itemRatio is {}, and the items of this floor ({}) give itemRatio times their value (events "
                   "with Switch true, or [GetLayerRatio]), so they give nothing{}: set \"itemRatio\" to 1 or more (1 "
                   "on the lower floors, more higher up)",
                   layer.itemRatio, fmt::join(scaled, ", "), layer.itemRatio < 0 ? " or take away" : ""));
}

void WarnTileIndexCollisions(const platform::AssetLoader& sharedAssets, const std::string& sharedModName,
                             const platform::AssetLoader& modAssets, const std::string& modName,
                             const GameConfigDataManager& config, std::vector<model::RecordProblem>& warnings) {
  const std::map<std::int32_t, std::string> shared = ElementNamesByIndex(sharedAssets, sharedModName);
  std::map<std::string, std::int32_t> sharedIndexes;
  // The map is walked by rising tileIndex and emplace keeps the first entry, so a tileID that
  // stands under two numbers is remembered with the lower one.
  for (const auto& [tileIndex, tileID] : shared) sharedIndexes.emplace(tileID, tileIndex);
  model::VisitRecords(
      modAssets, GameConfigDataManager::GetModPath(PathType::MapElement, modName), platform::AssetKind::Element,
      nullptr, [&](const rapidjson::Value& json, const std::string& file, const std::string& path) {
        std::vector<model::RecordProblem> ignored;
        const auto element = model::ReadRecord<model::MapElementModel>(json, file, ignored, path);
        if (!element) return;
        // Replacing one shared element, by its tileID or by its tileIndex, is what a mod does;
        // taking the tileID of one and the tileIndex of another puts it in the place of both.
        const auto byIndex = shared.find(element->tileIndex);
        // Suppose the shared mod has "doorA" with 5 and "doorB" with 7. A mod's "doorA" with 7
        // finds "doorB" by number and 5 by name, and 5 is not 7, so it is warned of. "doorA" with
        // 5 is a plain replacement, and "doorA" with 9 or a new name with 7 touches one shared
        // element; these return here.
        const auto byName = sharedIndexes.find(element->tileID);
        if (byIndex == shared.end() || byName == sharedIndexes.end() || byName->second == element->tileIndex) return;
        const std::vector<std::int32_t> floors = FloorsHolding(config, element->tileIndex);
        // The text stays empty when no loaded floor holds the number, so the message then speaks
        // of the element without naming floors.
        const std::string where =
            floors.empty() ? std::string()
                           : fmt::format(" (on floor{} {})", floors.size() == 1 ? "" : "s", fmt::join(floors, ", "));
        warnings.push_back(model::RecordProblem{
            file, model::JoinPath(path, "tileIndex"),
            fmt::format("\"{}\" replaces the shared mod {}'s \"{}\" (tileIndex {}) and, by tileIndex {}, its \"{}\" "
                        "too: every \"{}\"{} shows as \"{}\"; keep the tileIndex {} of \"{}\" or give it one that no "
                        "element has",
                        element->tileID, sharedModName, element->tileID, byName->second, element->tileIndex,
                        byIndex->second, byIndex->second, where, element->tileID, byName->second, element->tileID)});
      });
}

// Warns when two legend entries of a drawn floor name different elements that share a tileIndex.
// Cells hold numbers, so both characters end up as the same number and the drawing can no longer
// tell them apart. Floors without a drawing have no legend and return at once.
void ContentRecordChecker::LegendCollisions(const std::string& file, const std::string& path,
                                            const model::LayerModel& layer) {
  if (!layer.mapRows) return;
  std::map<std::int32_t, const model::MapLegendEntry*> byIndex;
  for (const model::MapLegendEntry& entry : layer.mapRows->legend) {
    const model::MapElementModel* element = target_.config.GetElementById(entry.tileID);
    if (element == nullptr) continue;  // reported by the loader
    // The first entry with a number stays in the map, and later entries are compared with that
    // one. With three different elements on one number, the second and the third are each reported
    // against the first.
    const auto [first, added] = byIndex.emplace(element->tileIndex, &entry);
    // Two characters for the same tileID are no collision, since both are meant to show the same
    // element.
    if (added || first->second->tileID == entry.tileID) continue;
    // The loaded config decides which element the shared number shows, not the order of the
    // legend.
    const model::MapElementModel* shown = target_.config.GetElementByIndex(element->tileIndex);
    const std::string shownID = shown != nullptr ? shown->tileID : entry.tileID;
    const std::string& hidden = shownID == entry.tileID ? first->second->tileID : entry.tileID;
    Warn(file, model::JoinPath(model::JoinPath(path, "legend"), entry.character),
         fmt::format("\"{}\" ('{}') and \"{}\" ('{}') have the same tileIndex {} in {}, so every '{}' and '{}' of "
                     "the floor shows as \"{}\": give \"{}\" a tileIndex that no other element has",
                     first->second->tileID, first->second->character, entry.tileID, entry.character, element->tileIndex,
                     LayeredModsText(), first->second->character, entry.character, shownID,
                     shownID == hidden ? entry.tileID : shownID));
  }
}

}  // namespace stairwise::content_check
