// MapElement: the component of every thing standing on a floor, and of the hero, driven by its record.
#pragma once

#include <memory>
#include <vector>

#include "framework/action.h"
#include "framework/easy_behaviour.h"
#include "platform/handle.h"
#include "platform/vector.h"
#include "state/game_config_data_manager.h"

namespace platform {
class SpriteRenderer;
}

class BattleManager;
class EventParser;
class GameRunTimeData;
class InputManager;
class MapManager;
class MEAnimator;
class MEMotor;
class UiViewManager;

// One element object: a terrain piece, monster, item, door, character or effect of the current
// floor (created from its record by MEFactory), or the hero (no record). It places and draws
// itself from its record, runs the record's arrival and enter scripts, and fades in or out while
// holding the input gate closed.
class MapElement : public QFrame::EasyBehaviour {
 public:
  using ElementRecord = GameConfigDataManager::ElementRecord;

  // The cell the element occupies; for a mover, the cell it is stepping into.
  platform::Vector2Int cellPosition;
  platform::Handle<MEAnimator> animator;
  // The element's record; empty for the hero.
  ElementRecord model;
  platform::Handle<MEMotor> motor;
  platform::Handle<platform::SpriteRenderer> spriteRenderer;
  // Peers cached at initialisation, as raw pointers on purpose: they are managers of this
  // component's own scene, which live as long as the scene, and the scene frees no component's
  // memory before every component of a teardown is destroyed, so these cannot dangle.
  MapManager* map = nullptr;
  GameRunTimeData* gameRunTimeData = nullptr;
  // Set by the battle and view subsystems once they exist; null until then.
  BattleManager* battleManager = nullptr;
  UiViewManager* uiViewManager = nullptr;
  GameConfigDataManager* gameConfigDataManager = nullptr;
  EventParser* eventParser = nullptr;

  // Fetches the managers and the sibling components, then (with a record) places the element
  // at the centre of `pos` under the floor's element parent, names it after the tileID, draws
  // the icon with the record's showAlpha, turns it by the record's toward and starts a shared
  // looping animation when the record has two or more animation sprites.
  virtual void Init(ElementRecord record, platform::Vector2Int pos);
  // Whether the element, as it is now, can stand for a newly built element of `record` in `pos`
  // once Reinit ran: it has that record and cell, is not being removed, and is idle — no fade,
  // no walk, no animation of its own under way (see the kinds for what else they need).
  virtual bool CanReinit(const ElementRecord& record, platform::Vector2Int pos) const;
  // Whether the element, idle in its own cell (CanReinit there), can stand for a newly built
  // element of `record` in another cell: nothing of it but its place depends on the cell, and a
  // mover it has is set to the new cell by its kind's Init.
  bool CanReinitElsewhere(const ElementRecord& record) const;
  // Makes the element what a newly built one of `record` in `pos` would be: handles taken to it
  // so far read as empty from the end of the frame (when a rebuild's old elements are
  // destroyed), its components come
  // last in the frame order as new ones would, its animation is back at frame 0 without drawing,
  // and Init runs again. Only for an element CanReinit accepts.
  void Reinit(ElementRecord record, platform::Vector2Int pos);
  // Fades to opaque white over 0.5 s from transparent; callBack (may be empty) runs at the end.
  void FadeInsert(QFrame::Action<> callBack);
  // Fades from opaque white to transparent over 0.5 s; callBack (may be empty) runs at the end.
  virtual void FadeClean(QFrame::Action<> callBack);
  // Runs the record's ArrivedEvents (the hero stopped next to the element).
  virtual void OnArrived();
  // Runs the record's EnterEvents (the hero stepped into the element's cell).
  virtual void OnEnter();

 protected:
  void OnDestroy() override;

 private:
  void Fade(platform::Color from, platform::Color to, QFrame::Action<> callBack);
  void TurnByToward(int toward);

  // One open flag per running fade, shared with the fade's completion; a fade still open when
  // the element is destroyed is closed by the destruction, so the gate never stays shut.
  std::vector<std::shared_ptr<bool>> openFades_;
  platform::Handle<InputManager> fadeGate_;
};
