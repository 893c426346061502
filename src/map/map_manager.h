// MapManager: the current floor: its element objects by cell, its live data, cell conversions and floor changes.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/action.h"
#include "framework/game_manager_base.h"
#include "model/layer_model.h"
#include "platform/handle.h"
#include "platform/ordered_table.h"
#include "platform/routine.h"
#include "platform/vector.h"
#include "state/game_config_data_manager.h"
#include "state/save_data_model.h"

namespace platform {
class SceneObject;
class TileMap;
}  // namespace platform

class EventParser;
class GameRunTimeData;
class MapElement;

// One occupied cell of the element table: the element object and its record. The record stays
// when the object leaves the screen without the change being recorded, so the cell still counts
// as occupied by that element (its weight, its kind) until the floor is rebuilt.
struct MapElementEntry {
  platform::Handle<MapElement> element;
  GameConfigDataManager::ElementRecord model;
};

// The floor the hero stands on. It builds the floor's element objects from the live floor
// data, inserts and removes single elements, keeps the element table and the floor data in
// step (a cell has an entry exactly when its data is non-zero, for every recorded change), runs
// the floor's listeners when an element leaves a listened cell, answers neighbourhood and path
// questions, converts between cells and positions, and broadcasts OnPlayerAttributesChange the
// frame after the floor data changed. Floor changes run as a routine (ChangeLayer).
//
// Missing keys (a floor number absent from the live state or the mod, an element index or
// tileID absent from the mod) fail the operation with std::out_of_range.
class MapManager : public QFrame::GameManagerBase {
 public:
  enum class ChangeType : std::int32_t { Fade = 0, Immediate = 1, Anim = 2 };
  using ElementRecord = GameConfigDataManager::ElementRecord;
  using ElementTable = platform::OrderedTable<platform::Vector2Int, MapElementEntry>;
  using Path = std::vector<platform::Vector2Int>;

  static constexpr std::int32_t kEmptyHash = 17;
  static constexpr const char* kUpStairs = "上楼梯";
  static constexpr const char* kDownStairs = "下楼梯";

  // Only converts between cells and positions.
  platform::Handle<platform::TileMap> tilemap;
  // The live element of each occupied cell; enumeration order is slot order.
  ElementTable mapElementDic;
  // Peers cached at initialisation, as raw pointers on purpose: they are managers of this
  // component's own scene, which live as long as the scene, and the scene frees no component's
  // memory before every component of a teardown is destroyed, so these cannot dangle.
  GameRunTimeData* gameRunTimeData = nullptr;
  GameConfigDataManager* gameConfigDataManager = nullptr;
  // Parent of every element object of the floor (not of the hero); shares the tile map's frame.
  platform::Handle<platform::SceneObject> elementParent;
  // The hero's floor in the live state: the very array of GameRunTimeData::mapDatas, not a copy.
  SaveDataModel::FloorData currentMapData;
  EventParser* eventParser = nullptr;
  // True while a monster with the first-strike halo ("Halo" argument "Sente") is on the floor.
  bool hasSenteHalo = false;
  std::int32_t lastHash = kEmptyHash;
  // When set, a floor rebuild also reuses an idle element of the old floor for a cell of the
  // same record elsewhere (moved and initialised again) instead of building a new one: a floor
  // change then builds only the records the old floor lacked. Off in the player's game.
  bool reusesElementsAcrossCells = false;

  void InitSelf() override;
  // "tilemap", "elementParent".
  void DescribeFields(platform::FieldVisitor& visitor) override;

  // --- coordinates
  // The world centre of the cell.
  platform::Vector3 CellToWorldPos(platform::Vector2Int cell) const;
  // The tile map's local position of the fractional cell pos + (0.5, 0.5): a cell's centre for
  // whole numbers, in-between positions for a mover.
  platform::Vector3 CellToLocalPos(platform::Vector2 pos) const;
  platform::Vector2Int WorldToCell(platform::Vector3 worldPosition) const;
  // Puts the element under elementParent at the centre of the cell.
  void SetPosInMap(MapElement& element, platform::Vector2Int cell) const;
  bool IsValidCoordinate(platform::Vector2Int cell) const;

  // --- queries
  // What stepping onto an element that cannot be passed costs when its record leaves passWeight
  // at 0 or below: with no cost the cheapest path would run through it and stop the hero there.
  static constexpr std::int32_t kBlockingPassWeight = 100;
  // The passWeight of the cell's element record (kBlockingPassWeight for one that cannot be
  // passed and gives none), 1 for a cell without an entry.
  std::int32_t GetWeight(platform::Vector2Int cell) const;
  // The cheapest path (every cell inside the floor walkable, elements only dearer); none for a
  // target outside the floor.
  std::optional<Path> GetANormalPath(platform::Vector2Int start, platform::Vector2Int target) const;
  // The entries at the four neighbours (left, up, right, down), then the cell's own when
  // withSelf; empty cells skipped. An entry's element may be gone (see MapElementEntry).
  std::vector<MapElementEntry> GetAroundME(platform::Vector2Int cell, bool withSelf) const;
  // Whether an element still on screen in the cell or next to it has one of the tileIDs.
  bool IsAdjacentToId(platform::Vector2Int cell, const std::vector<std::string>& targetIds) const;
  // The monster records of the table in enumeration order, one per tileID (first kept).
  std::vector<ElementRecord> GetCurrentMonsterList() const;
  // The record of the hero's floor.
  const model::LayerModel& CurrentLayerModel() const;
  // The floor's listeners that listen at the cell, in the record's order.
  std::vector<const model::ConditionsAndEvents*> ListenersAt(platform::Vector2Int cell) const;

  // --- changes
  // Creates the element in the cell (fading in for Fade) and, when record, writes it into the
  // table and the data; recording into an occupied cell throws std::invalid_argument before
  // anything is created.
  MapElement* InsertME(ElementRecord model, platform::Vector2Int cell, ChangeType changeType, bool record);
  // Removes the element: first from the table and the data when record (running the floor's
  // listeners), then from the screen by cleanType (Anim plays the record's disappearing sprites
  // with `interval` ticks per frame). With record false the entry and the data stay.
  void CleanME(MapElement& element, ChangeType cleanType, bool record, std::uint32_t interval);
  // CleanME of the cell's element with interval 3; nothing for a cell without an entry.
  void CleanME(platform::Vector2Int cell, ChangeType cleanType, bool record);
  // Destroys every element object of the floor (at the end of the frame) and empties the
  // table; the floor data stay.
  void CleanME();
  // Writes the element's tileIndex into the data and adds it to the table (an occupied cell
  // throws std::invalid_argument and changes nothing). Runs no listener.
  void RecordMapData(platform::Vector2Int cell, MapElement& element);
  // Writes 0 at the element's cell, removes the cell from the table, then runs each listener of
  // the floor that listens at the cell and whose conditions hold.
  void RemoveMapData(MapElement& element);
  // Creates the element object through the factory, not recorded.
  MapElement* GenerateMapElement(ElementRecord model, platform::Vector2Int cell);
  // Destroys the element's scene object at once.
  void DestoryMapElement(MapElement& element);
  // Rebuilds the floor from the live state: the hero's floor array, its music, its elements.
  // An element already standing idle in its cell with the record the data ask for is kept and
  // initialised again (MapElement::Reinit) instead of being built anew; every other object
  // under elementParent is destroyed at the end of the frame. The result is the one a rebuild
  // of every element gives: the table in cell order, the objects in cell order, each element as
  // if new (handles to the old ones read as empty).
  void ReflasCurrentMap();

  // --- the floor-data hash and halo test
  // h = 17, then h × 23 + v for each value (32-bit wrap-around); 17 for a missing or empty array.
  static std::int32_t GetMapDicHashCode(const std::vector<std::int32_t>* data);
  std::int32_t GetMapDicHashCode() const { return GetMapDicHashCode(currentMapData.get()); }
  bool DetactionHasSenteHalo() const;
  // True once the change watch of Update has seen the floor data as it is now: until then
  // hasSenteHalo and the damage previews may still describe the floor before its last change.
  bool FloorWatchIsCurrent() const { return GetMapDicHashCode() == lastHash; }

  // --- floor changes and arrival cells
  // The floor change routine; start it on a component (StartRoutine). pos (−1, −1) keeps the
  // hero's cell. With fade: the main screen's fade showing the floor's name, and the change
  // 0.5 s later. With autoSave: the automatic slot is written one frame after the rebuild.
  platform::Routine ChangeLayer(std::int32_t value, platform::Vector2Int pos, bool withFade, bool autoSave);
  // Arrival by type: 0 the first down stairs, 1 the first up stairs, 3 downPoint, 4 upPoint,
  // anything else (−1, −1).
  platform::Vector2Int GetDefaultPos(std::int32_t target, std::int32_t posType) const;
  // Arrival by stairs: the only stairs leading back (up stairs going down or staying, down
  // stairs going up), else the stored point, or (−1, −1) when hold.
  platform::Vector2Int GetDefaultPos(std::int32_t target, bool hold) const;
  // The enterable floor reached by a jump of `offset` floors, or −1.
  std::int32_t GetCanInLayer(std::int32_t offset) const;
  bool HasNormalInAfterIndex(bool direction, std::int32_t index) const;
  // From target clamped into the mod's range, the first enterable floor upward (direction
  // true) or downward; −1 when the range is left.
  std::int32_t FindFarthestNormalInIndex(bool direction, std::int32_t target) const;

 protected:
  // The change watch.
  void Update(float deltaTime) override;

 private:
  // By cell index: the elements of the table that can stand for new ones of the floor data.
  std::vector<platform::Handle<MapElement>> ReusableElements(const std::vector<std::int32_t>& floor) const;
  // Gives the cells of `floor` left without an element in `kept` an idle element of the table
  // with the same record from a cell of its own that `kept` does not use, in table order.
  void AddMovableElements(const std::vector<std::int32_t>& floor,
                          std::vector<platform::Handle<MapElement>>& kept) const;
  // CleanME() sparing the kept elements' objects.
  void CleanMEExcept(const std::vector<platform::Handle<MapElement>>& kept);
  void RecordEntry(platform::Vector2Int cell, platform::Handle<MapElement> element, const ElementRecord& record);
  void RemoveMapDataAt(platform::Vector2Int cell);
  void PlayFloorMusic(const std::string& clip);
  const model::LayerModel& LayerAt(std::int32_t layer) const;
  std::int32_t StairsIndex(const char* tileID) const;
  const std::vector<std::int32_t>& FloorDataOf(std::int32_t layer) const;
};
