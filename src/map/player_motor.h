// PlayerMotor: the hero's mover: live cell and facing, walking sprites, enter scripts and passing damage.
#pragma once

#include <string>
#include <vector>

#include "map/me_motor.h"

// Keeps the live state's hero cell and facing in step with the walk (both change at the start
// of each step), runs the enter scripts of an element stepped onto, and applies the damage the
// hero takes when stepping next to sorcerer and pincer monsters (and makes keep-away monsters
// flee).
class PlayerMotor : public MEMotor {
 public:
  // The 16 walking sprites: rows of four by direction code (down, left, right, up), frame 0
  // of a row being the standing pose.
  std::vector<std::string> moveSprites;

  // The mod's walking sprites, then the base initialisation.
  void Init() override;
  // Puts the hero at once on the live state's cell (no enter scripts, no passing damage) and
  // redraws the walking sprite.
  void UpdatePos();
  // Draws the walking sprite of the live facing for the current step's progress; nothing
  // without exactly 16 sprites, once a step is complete, or for a facing outside 0 … 3.
  void UpdateSprite();

 protected:
  void OnChangeCell() override;
  void OnArrived() override;
  void OnMoveProcessChange() override { UpdateSprite(); }

 private:
  void LoadMoveSprites();
  // The passing effects of stepping into the hero's new cell.
  void TryClampAndRoundDanmage();
  void ShowDanmage(int danmage);
};
