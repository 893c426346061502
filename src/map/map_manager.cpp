// MapManager: the floor grid, its element table, its listeners and its change watch.
#include "map/map_manager.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include "framework/main_game_manager.h"
#include "framework/extend_grid.h"
#include "framework/extend_hierarchy.h"
#include "framework/find_path_utl.h"
#include "framework/message_center.h"
#include "map/map_element.h"
#include "map/me_animator.h"
#include "map/me_factory.h"
#include "media/audio_manager.h"
#include "model/const_game_data.h"
#include "platform/runtime.h"
#include "platform/field_visitor.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "platform/tile_map.h"
#include "script/event_parser.h"
#include "state/game_run_time_data.h"

namespace {

using model::MonsterAbilitiesType;
using platform::Vector2Int;

}  // namespace

void MapManager::InitSelf() {
  GameManagerBase::InitSelf();
  gameRunTimeData = &Get<GameRunTimeData>();
  gameConfigDataManager = &Get<GameConfigDataManager>();
  eventParser = &Get<EventParser>();
  // Update compares against this hash, so the floor data present at start-up do not count as a
  // change.
  lastHash = GetMapDicHashCode();
}

void MapManager::DescribeFields(platform::FieldVisitor& visitor) {
  visitor.Field("tilemap", tilemap);
  visitor.Field("elementParent", elementParent);
}

// --- coordinates

platform::Vector3 MapManager::CellToWorldPos(Vector2Int cell) const {
  // The tilemap gives the cell's corner; half a cell is added on x and y to reach the centre. A
  // corner at (2, 3) with cells 1 wide and high gives (2.5, 3.5).
  const platform::Vector3 corner = tilemap->CellToWorld(cell);
  return {corner.x + tilemap->cellSize.x / 2, corner.y + tilemap->cellSize.y / 2, corner.z};
}

platform::Vector3 MapManager::CellToLocalPos(platform::Vector2 pos) const {
  // The half is added in cell units, before the conversion, so cell size is left to the tilemap.
  // Fractional positions are accepted too.
  return tilemap->CellToLocalInterpolated({pos.x + 0.5f, pos.y + 0.5f});
}

Vector2Int MapManager::WorldToCell(platform::Vector3 worldPosition) const {
  return tilemap->WorldToCell(worldPosition);
}

void MapManager::SetPosInMap(MapElement& element, Vector2Int cell) const {
  platform::SceneObject& object = element.Object();
  // The parent is set before the position, because the position written below is local to the
  // parent. Without an element parent the object stays under the one it has.
  if (platform::SceneObject* parent = elementParent.Get(); parent != nullptr && object.Parent() != parent) {
    object.SetParent(*parent);
  }
  object.LocalTransform().position = CellToLocalPos({static_cast<float>(cell.x), static_cast<float>(cell.y)});
}

bool MapManager::IsValidCoordinate(Vector2Int cell) const {
  return QFrame::Extend::IsValidCoordinate(cell, model::ConstGameData::mapSize);
}

// --- queries

std::int32_t MapManager::GetWeight(Vector2Int cell) const {
  // A cell without an entry or a record costs 1. A blocking element with passWeight 0 or less
  // costs kBlockingPassWeight, while one with passWeight 5 costs 5, as does a passable one with 5.
  const MapElementEntry* entry = mapElementDic.Find(cell);
  if (entry == nullptr || !entry->model) return 1;
  const model::MapElementModel& record = *entry->model;
  return !record.canPass && record.passWeight <= 0 ? kBlockingPassWeight : record.passWeight;
}

// Elements affect the route only through GetWeight; the validity test rules out just the cells
// beyond the grid. A returned path can therefore cross blocking elements, and MapClicker checks
// canPass on each cell itself.
std::optional<MapManager::Path> MapManager::GetANormalPath(Vector2Int start, Vector2Int target) const {
  return FindPathUtl::FindPath(
      start, target, [this](Vector2Int cell) { return IsValidCoordinate(cell); },
      [this](Vector2Int cell) { return GetWeight(cell); });
}

// Returns copies of the entries, so the caller may change the table while walking them. Cells
// without an entry are skipped, but an entry whose object is already gone is still included with
// an empty handle.
std::vector<MapElementEntry> MapManager::GetAroundME(Vector2Int cell, bool withSelf) const {
  std::vector<MapElementEntry> around;
  around.reserve(5);
  for (Vector2Int neighbor : QFrame::Extend::GetNeighbors(cell)) {
    if (const MapElementEntry* entry = mapElementDic.Find(neighbor)) around.push_back(*entry);
  }
  if (withSelf) {
    if (const MapElementEntry* entry = mapElementDic.Find(cell)) around.push_back(*entry);
  }
  return around;
}

bool MapManager::IsAdjacentToId(Vector2Int cell, const std::vector<std::string>& targetIds) const {
  // The cell itself counts as adjacent. Entries whose object has been destroyed are passed over
  // even if their data remain in the table.
  for (const MapElementEntry& entry : GetAroundME(cell, true)) {
    if (!entry.element || !entry.model) continue;
    if (std::ranges::find(targetIds, entry.model->tileID) != targetIds.end()) return true;
  }
  return false;
}

// Gives one record per tileID: three monsters of one kind and one of another yield two records. It
// reads records and not objects, so a monster whose object is gone still counts while its entry
// remains.
std::vector<MapManager::ElementRecord> MapManager::GetCurrentMonsterList() const {
  std::vector<ElementRecord> monsters;
  for (const auto& [cell, entry] : mapElementDic) {
    if (entry.model && entry.model->elementType == model::ElementType::Monster) monsters.push_back(entry.model);
  }
  std::vector<ElementRecord> distinct;
  for (const ElementRecord& monster :
       QFrame::Extend::DistinctBy(monsters, [](const ElementRecord& record) { return record->tileID; })) {
    distinct.push_back(monster);
  }
  return distinct;
}

const model::LayerModel& MapManager::LayerAt(std::int32_t layer) const {
  return gameConfigDataManager->layerModels.At(layer);
}

const model::LayerModel& MapManager::CurrentLayerModel() const {
  return LayerAt(gameRunTimeData->playerAttributes.layer);
}

// The pointers refer into the current layer's own listener list, so they hold only as long as that
// list is unchanged. A listener naming the cell twice is still returned once.
std::vector<const model::ConditionsAndEvents*> MapManager::ListenersAt(Vector2Int cell) const {
  std::vector<const model::ConditionsAndEvents*> listeners;
  for (const model::ConditionsAndEvents& listener : CurrentLayerModel().mapChangeEvents) {
    if (std::ranges::find(listener.listenPoss, cell) != listener.listenPoss.end()) listeners.push_back(&listener);
  }
  return listeners;
}

// --- changes

MapElement* MapManager::InsertME(ElementRecord model, Vector2Int cell, ChangeType changeType, bool record) {
  // Checked before anything is built, so a refused insertion leaves no stray object on the floor.
  if (record && mapElementDic.Contains(cell)) {
    throw std::invalid_argument("InsertME: the cell already has an element; clear it first");
  }
  // Kept because the record is moved into the factory call below, and an element that removed
  // itself can no longer supply it.
  const ElementRecord inserted = model;
  // A handle: an element may remove itself while it is initialised (an effect without sprites).
  const platform::Handle<MapElement> element(GenerateMapElement(std::move(model), cell));
  if (changeType == ChangeType::Fade && element) element->FadeInsert({});
  // An element that is already gone is recorded as well, with an empty handle, so the floor data
  // still name it. In that case the returned pointer is null.
  if (record) RecordEntry(cell, element, inserted);
  return element.Get();
}

// The data are cleared first and the object goes afterwards, so with record set the listeners run
// before any fade or animation starts, and the cell is free in the table while the old object is
// still leaving.
void MapManager::CleanME(MapElement& element, ChangeType cleanType, bool record, std::uint32_t interval) {
  if (record) RemoveMapData(element);
  const platform::Handle<MapElement> target(&element);
  // Runs when a fade or animation ends, by which time something else may have destroyed the
  // element; the handle then reads as empty and nothing is done.
  const QFrame::Action<> destroy([this, target] {
    if (MapElement* alive = target.Get()) DestoryMapElement(*alive);
  });
  switch (cleanType) {
    case ChangeType::Fade:
      element.FadeClean(destroy);
      break;
    case ChangeType::Anim: {
      MEAnimator* animator = element.animator.Get();
      const bool hasOwnSprites = element.model && !element.model->disappearSprites.empty();
      // The record's disappearing sprites replace the current ones and do not loop, so that the
      // animation can reach its end and trigger destroy.
      if (animator != nullptr && hasOwnSprites) animator->SetAnim(element.model->disappearSprites, false, false);
      // Without sprites of its own, only a non-looping animation can finish: anything else
      // would stay on screen for good, so it goes at once.
      if (animator == nullptr || animator->sprites.empty() || (!hasOwnSprites && animator->isLoop)) {
        DestoryMapElement(element);
        break;
      }
      // The interval has to be in place before Play starts the animation that ends in destroy.
      animator->interval = interval;
      animator->Play(destroy);
      break;
    }
    case ChangeType::Immediate:
      DestoryMapElement(element);
      break;
    default:
      break;
  }
}

void MapManager::CleanME(Vector2Int cell, ChangeType cleanType, bool record) {
  const MapElementEntry* entry = mapElementDic.Find(cell);
  if (entry == nullptr) return;
  if (MapElement* element = entry->element.Get()) {
    CleanME(*element, cleanType, record, 3);
  } else if (record) {
    // Its object already left the screen unrecorded: only the data are left to clear.
    RemoveMapDataAt(cell);
  }
}

// Empties the screen and the table only: the floor's number array is not touched and no listener
// runs, unlike removal through RemoveMapDataAt.
void MapManager::CleanME() {
  if (platform::SceneObject* parent = elementParent.Get()) {
    platform::Scene& scene = parent->GetScene();
    QFrame::Extend::ForeachChildrenInverted(*parent, [&scene](platform::SceneObject& child) { scene.Destroy(child); });
  }
  mapElementDic.Clear();
}

void MapManager::RecordMapData(Vector2Int cell, MapElement& element) {
  RecordEntry(cell, platform::Handle<MapElement>(&element), element.model);
}

// All three checks precede the first write, so a rejected call leaves both the floor array and the
// table as they were. The two are then updated together, since ReflasCurrentMap later rebuilds the
// table from the array.
void MapManager::RecordEntry(Vector2Int cell, platform::Handle<MapElement> element, const ElementRecord& record) {
  if (mapElementDic.Contains(cell)) {
    throw std::invalid_argument("RecordMapData: the cell already has an element; clear it first");
  }
  if (!currentMapData) throw std::out_of_range("RecordMapData: no floor is loaded");
  if (!record) throw std::invalid_argument("RecordMapData: an element without a record");
  QFrame::Extend::Set2D(*currentMapData, cell, record->tileIndex);
  mapElementDic.Add(cell, MapElementEntry{std::move(element), record});
}

// Goes by the element's own cell, which for a mover is the one it is stepping into.
void MapManager::RemoveMapData(MapElement& element) { RemoveMapDataAt(element.cellPosition); }

void MapManager::RemoveMapDataAt(Vector2Int cell) {
  if (!currentMapData) throw std::out_of_range("RemoveMapData: no floor is loaded");
  // Array and table are both cleared before the listeners run, so their conditions and events see
  // the cell as empty. Listeners run even if the cell had no entry.
  QFrame::Extend::Set2D(*currentMapData, cell, 0);
  mapElementDic.Remove(cell);
  for (const model::ConditionsAndEvents* listener : ListenersAt(cell)) {
    // Conditions are tested just before each listener's own events, so what an earlier listener
    // did can decide whether a later one runs. The list itself was fixed before the first.
    if (!eventParser->ParseConditions(listener->conditions)) continue;
    const std::string owner = fmt::format("floor {} listener \"{}\" at ({}, {})",
                                          gameRunTimeData->playerAttributes.layer, listener->name, cell.x, cell.y);
    eventParser->ParseEvents(listener->events, {owner, "mapChangeEvents"});
  }
}

MapElement* MapManager::GenerateMapElement(ElementRecord model, Vector2Int cell) {
  return Get<MEFactory>().GenerateMapElement(std::move(model), cell);
}

// The object is destroyed within this call, so the reference must not be used after it.
void MapManager::DestoryMapElement(MapElement& element) { element.GetScene().DestroyImmediate(element.Object()); }

// Rebuilds the floor shown from its number array while keeping idle objects. It first picks
// elements that can stay in their cells, then, if reusesElementsAcrossCells is set, ones that can
// move, clears the rest, and goes through the array reinitialising or creating one element per
// non-zero number. It throws no listeners into play, as nothing is removed through
// RemoveMapDataAt.
void MapManager::ReflasCurrentMap() {
  currentMapData = gameRunTimeData->mapDatas.At(gameRunTimeData->playerAttributes.layer);
  PlayFloorMusic(CurrentLayerModel().bgm);
  // A copy to walk: the floor's own array may be written by what the elements do when created.
  const std::vector<std::int32_t> floor = *currentMapData;
  std::vector<platform::Handle<MapElement>> kept = ReusableElements(floor);
  if (reusesElementsAcrossCells) AddMovableElements(floor, kept);
  // Must follow both selection steps, which read the table this call empties; the loop below then
  // adds every entry anew, those of kept elements included.
  CleanMEExcept(kept);
  MEFactory& factory = Get<MEFactory>();
  mapElementDic.Reserve(floor.size());
  std::vector<platform::SceneObject*> order;
  order.reserve(floor.size());
  for (std::size_t index = 0; index < floor.size(); ++index) {
    if (floor[index] == 0) continue;
    const Vector2Int cell = QFrame::Extend::IndexTo2D(floor, static_cast<std::ptrdiff_t>(index));
    const ElementRecord& record = gameConfigDataManager->indexToMEModelDic.At(floor[index]);
    MapElement* element = kept[index].Get();
    const bool moved = element != nullptr && element->cellPosition != cell;
    // Tested again although selection already did so, because initialising earlier elements may
    // have changed this one. A moved element needs the stricter test for another cell.
    if (element != nullptr && (moved ? element->CanReinitElsewhere(record) : element->CanReinit(record, cell))) {
      element->Reinit(record, cell);
    } else {
      // Changed by what the elements built before it did: it goes as the others did.
      if (element != nullptr) GetScene().Destroy(element->Object());
      element = factory.GenerateMapElement(record, cell);
    }
    const platform::Handle<MapElement> handle(element);
    // Added directly and not through RecordEntry: the array already holds this number, so only the
    // table needs filling.
    mapElementDic.Add(cell, MapElementEntry{handle, record});
    // Elements that are gone or stand under another parent are left out, since only children of
    // the element parent are reordered below.
    if (handle && handle->Object().Parent() == elementParent.Get()) order.push_back(&handle->Object());
  }
  // The children in the order a rebuild leaves them: the floor's elements last, cell by cell.
  if (platform::SceneObject* parent = elementParent.Get()) parent->MoveChildrenToEnd(order);
}

std::vector<platform::Handle<MapElement>> MapManager::ReusableElements(const std::vector<std::int32_t>& floor) const {
  // One slot per floor index; an empty slot means the element for that cell has to be found
  // elsewhere or built.
  std::vector<platform::Handle<MapElement>> kept(floor.size());
  // Anything but a whole floor is left to the rebuild, which reports it.
  const int side = model::ConstGameData::mapSize;
  if (floor.size() != static_cast<std::size_t>(side) * static_cast<std::size_t>(side)) return kept;
  for (const auto& [cell, entry] : mapElementDic) {
    if (!IsValidCoordinate(cell)) continue;
    const std::size_t index = QFrame::Extend::SquareIndex(cell, side);
    if (index >= floor.size()) continue;
    // Find is used so that an unknown number merely leaves its slot empty here; the rebuild looks
    // it up again with At.
    const ElementRecord* record =
        floor[index] == 0 ? nullptr : gameConfigDataManager->indexToMEModelDic.Find(floor[index]);
    const MapElement* element = entry.element.Get();
    // The new floor must want in this cell the very record the table holds for it, and the element
    // must be idle there.
    if (record != nullptr && element != nullptr && entry.model == *record && element->CanReinit(*record, cell)) {
      kept[index] = entry.element;
    }
  }
  return kept;
}

// Fills empty slots with leftover elements of the same record. If a record is wanted in three more
// cells and two spares exist, the first two cells in index order get them and the third slot stays
// empty, to be built.
void MapManager::AddMovableElements(const std::vector<std::int32_t>& floor,
                                    std::vector<platform::Handle<MapElement>>& kept) const {
  if (kept.size() != floor.size()) return;
  const int side = model::ConstGameData::mapSize;
  // The idle elements left over, grouped by record, each group in table order.
  using Spare = std::pair<const model::MapElementModel*, platform::Handle<MapElement>>;
  std::vector<Spare> spare;
  spare.reserve(mapElementDic.Count());
  for (const auto& [cell, entry] : mapElementDic) {
    MapElement* element = entry.element.Get();
    // The table and the element must agree on record and cell; one that has walked off or changed
    // its record since being entered is not offered.
    if (element == nullptr || !entry.model || element->model != entry.model || element->cellPosition != cell) continue;
    if (!IsValidCoordinate(cell)) continue;
    // An element kept for its own cell stands there in `kept` already.
    if (kept[QFrame::Extend::SquareIndex(cell, side)].Get() == element) continue;
    if (element->CanReinitElsewhere(entry.model)) spare.emplace_back(entry.model.get(), entry.element);
  }
  if (spare.empty()) return;
  const auto byRecord = [](const Spare& a, const Spare& b) { return std::less<>{}(a.first, b.first); };
  // Sorting by record address brings equal records together; the order between different records
  // does not matter. Stability keeps table order within a group.
  std::stable_sort(spare.begin(), spare.end(), byRecord);
  // How many of the group starting at each position were handed out.
  std::vector<std::size_t> taken(spare.size(), 0);
  for (std::size_t index = 0; index < floor.size(); ++index) {
    if (floor[index] == 0 || kept[index]) continue;
    const ElementRecord* record = gameConfigDataManager->indexToMEModelDic.Find(floor[index]);
    if (record == nullptr) continue;
    // The search must use the same ordering as the sort. It finds the first spare of the record,
    // whose position also identifies the group in taken.
    const auto group = std::lower_bound(
        spare.begin(), spare.end(), record->get(),
        [](const Spare& entry, const model::MapElementModel* wanted) { return std::less<>{}(entry.first, wanted); });
    if (group == spare.end() || group->first != record->get()) continue;
    const auto start = static_cast<std::size_t>(group - spare.begin());
    // For a group starting at 4 with three spares, taken[4] goes from 0 to 3 and hands out
    // positions 4, 5 and 6. Position 7 is then the end or another record, so no element is given
    // twice.
    const std::size_t next = start + taken[start];
    if (next < spare.size() && spare[next].first == record->get()) {
      kept[index] = spare[next].second;
      ++taken[start];
    }
  }
}

void MapManager::CleanMEExcept(const std::vector<platform::Handle<MapElement>>& kept) {
  if (platform::SceneObject* parent = elementParent.Get()) {
    std::vector<const platform::SceneObject*> keptObjects;
    for (const platform::Handle<MapElement>& element : kept) {
      if (element) keptObjects.push_back(&element->Object());
    }
    // Sorted so that each child can be looked up by binary search below.
    std::ranges::sort(keptObjects);
    platform::Scene& scene = parent->GetScene();
    QFrame::Extend::ForeachChildrenInverted(*parent, [&scene, &keptObjects](platform::SceneObject& child) {
      if (!std::ranges::binary_search(keptObjects, &child)) scene.Destroy(child);
    });
  }
  // Kept elements lose their entries too, even without an element parent; ReflasCurrentMap adds
  // them again under their new cells.
  mapElementDic.Clear();
}

void MapManager::PlayFloorMusic(const std::string& clip) {
  // The clip form: the floor's track becomes the current clip even while music is switched off.
  if (auto* audio = TryGetManager<AudioManager>()) {
    audio->PlayBackgroundMusic(AudioClip::Load(GetScene().Runtime().Audio(), clip), 1.0f, true);
    return;
  }
  // A scene without the audio manager still keeps the floor's track, with the same-clip rule.
  platform::AudioBackend& backend = GetScene().Runtime().Audio();
  // A track already playing is not restarted when the next floor names the same clip.
  if (backend.MusicClip() != clip) backend.PlayMusic(clip, 1.0f, true);
}

// --- the floor-data hash and halo test

std::int32_t MapManager::GetMapDicHashCode(const std::vector<std::int32_t>* data) {
  // Each value is mixed in by multiplying by 23 and adding, so order counts: from a start h, {1,
  // 2} gives 529h + 25 and {2, 1} gives 529h + 47. Unsigned arithmetic wraps, where signed
  // overflow would be undefined. Null data hash like an empty array.
  std::uint32_t hash = kEmptyHash;
  if (data == nullptr) return static_cast<std::int32_t>(hash);
  for (std::int32_t value : *data) hash = hash * 23u + static_cast<std::uint32_t>(value);
  return static_cast<std::int32_t>(hash);
}

bool MapManager::DetactionHasSenteHalo() const {
  for (const auto& [cell, entry] : mapElementDic) {
    if (!entry.model || entry.model->elementType != model::ElementType::Monster) continue;
    const model::MonsterAttributes& monster = entry.model->monsterAttributes;
    // The ability is checked before its argument is read. One matching monster record is enough,
    // whether or not its object still exists.
    if (monster.HasAbility(MonsterAbilitiesType::Halo) &&
        monster.GetAbilitiesArg(MonsterAbilitiesType::Halo) == "Sente") {
      return true;
    }
  }
  return false;
}

// Compares the floor hash once a frame, so several changes between two updates cause a single
// broadcast, and a change undone in between causes none.
void MapManager::Update(float) {
  const std::int32_t hash = GetMapDicHashCode();
  if (hash == lastHash) return;
  hasSenteHalo = DetactionHasSenteHalo();
  // Stored before the broadcast, so if a receiver changes the floor, the next update sees a new
  // difference and broadcasts again.
  lastHash = hash;
  // Receivers get a snapshot, which stays the same even if one of them alters the player's
  // attributes during the broadcast.
  const model::PlayerAttributes copy = gameRunTimeData->playerAttributes;
  QFrame::MessageCenter::Broadcast(QFrame::MessageType::OnPlayerAttributesChange, copy);
}
