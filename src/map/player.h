// Player: the hero's element (its runtime's hero reference) and the hero's actions on the elements it meets.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "map/map_element.h"
#include "map/map_manager.h"
#include "model/dialog_models.h"
#include "model/player_attributes.h"
#include "platform/handle.h"

class PlayerMotor;

// The hero as a map element. Its attributes are the live GameRunTimeData::playerAttributes,
// which the actions read and change in place; this object carries the hero's picture and mover.
//
// The actions are started by the scripts of the elements the hero meets (their arrival and
// enter events): fighting a monster, picking up or receiving an item, opening a block, talking
// to a character. Refusals are told in the message log; a failure of the content (a condition
// or template that cannot be evaluated, a dialogue name missing from the mod) is thrown on and
// abandons the action where it is met.
class Player : public MapElement {
 public:
  // The inventory item that doubles a won fight's coins.
  static constexpr const char* kLuckyCoin = "幸运金币";
  static constexpr const char* kRefusedBattle = "你打不过此怪物";
  static constexpr const char* kDieStory = "Die";
  static constexpr const char* kPickSound = "Audio/SE/Decision2";
  static constexpr const char* kOpenSound = "Audio/SE/开门";

  // The hero's mover on the same scene object.
  platform::Handle<PlayerMotor> playerMotor;

  // The element initialisation without a record, the mover's, and the live state's hero icon.
  void Init(ElementRecord record, platform::Vector2Int pos) override;

  // A copy of the live hero. Its numbers are the copy's own; its inventory and abilities too.
  model::PlayerAttributes Attributes() const;
  // The cell next to the hero in the live facing: "the cell in front of the hero".
  platform::Vector2Int GetFowordCellPos() const;

  // Fights the monster element: its before-battle dialogue instead, unless skipDialogue; a
  // refusal when the prediction says the hero cannot survive (unless the mod enables dodge and
  // crit and either side can hurt the other); otherwise a snapshot for undo, the simulation and
  // its playback on the battle manager. A win pays the rewards (as SpeedKill), a loss opens
  // the story "Die".
  void TryBattle(MapElement& monster, bool skipDialogue);
  // The monster counts as beaten without a fight: coins (doubled with the lucky coin),
  // experience, defence growth, the victory log line, then its after-battle dialogue or its
  // removal from the floor, then its victory events.
  void SpeedKill(MapElement& monster);
  // GetProp of the element's record, then the element leaves the floor at once.
  void PickProp(MapElement& prop);
  // Receives one item: its sound, the log line "获得<name> <pick notice>", its pick events, and
  // one more in the inventory for a Tool or Constant.
  void GetProp(const model::MapElementModel& propModel);
  void AddItem(const std::string& propName, std::int32_t count);
  // Lowers the count; a count that falls to 0 or below removes the item; an absent item: nothing.
  void ReduceItem(const std::string& propName, std::int32_t count);
  // Opens the block when its open conditions hold (its cannot-pass notice otherwise): a
  // snapshot for undo, its disappearing animation, its open events, the door sound.
  void TryOpenBlock(MapElement& block);
  // Starts the character's dialogue that applies now, if any.
  void TryDialogue(MapElement& npc);

 private:
  // The rewards of a won fight against a monster of `record`; `monster` may be gone by then.
  void OnBattleFinish(const ElementRecord& record, const platform::Handle<MapElement>& monster);
  void OnBattleEnd(bool won, const ElementRecord& record, const platform::Handle<MapElement>& monster);
  // The pages of the last candidate whose start conditions hold; nothing when none holds (or
  // its dialogue has no page).
  std::optional<std::vector<model::DialogItem>> TryGetDialogItems(
      const std::vector<model::DialogStruct>& dialogStructs);
  // Defence growth of a won fight: the text for the log line, "" when none was gained.
  std::string GrowDefence();
  void RecordSavePoint();
  // Removes the element from the floor, recorded only while it is still the table's element of
  // its cell (otherwise it only leaves the screen); nothing once it is gone.
  void RemoveFromFloor(const platform::Handle<MapElement>& element, MapManager::ChangeType changeType);
  void StartDialog(std::vector<model::DialogItem> pages);
  void ShowMessage(const std::string& text, const std::string& icon = "");
  void PlaySound(const char* path);
  BattleManager& Battle();
  bool DodgeCritEnabled() const;
};
