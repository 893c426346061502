// MEAnimator: plays an element's sprite frames on the animation clock, shared or its own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/action.h"
#include "framework/observable_value.h"
#include "map/me_component.h"
#include "model/map_element_model.h"

// Frames advance on the animation clock's ticks (OnAnimFrameChange). A shared (`isUnitive`)
// animation takes its frame number from the clock itself, so all of them run in step; an own
// animation counts `interval` ticks per frame. A looping animation repeats; a non-looping one
// raises onFnish and stops when it runs past its last frame. Frames are drawn by the change
// notification of `Process`.
class MEAnimator : public MEComponent {
 public:
  // Sprite asset paths of the current animation.
  std::vector<std::string> sprites;
  // Clock ticks per frame.
  std::uint32_t interval = 10;
  // Ticks counted since the last frame advance (own clock only).
  std::uint32_t waitFrameCount = 0;
  QFrame::ObservableValue<std::uint32_t> Process{0};
  bool isPlaying = false;
  bool isUnitive = false;
  bool isLoop = false;
  // Raised when a non-looping animation runs past its last frame. Listeners added by Play stay.
  std::vector<QFrame::Action<>> onFnish;

  // Restarts from frame 0 (drawing it only when Process was not 0 already) and plays; a given
  // callback is added to onFnish.
  void Play(QFrame::Action<> finishCallback);
  void Pause() { isPlaying = false; }
  void Stop() { isPlaying = false; }
  // Replaces the animation; an empty sprite list changes nothing.
  void SetAnim(std::vector<std::string> sprites, bool isUnitive, bool isLoop);

  virtual void OnAnimFrameChange(std::uint32_t frame);

  // Whether it runs what MapElement::Init leaves it running for the record: the record's
  // shared looping animation (two or more sprites) or nothing, with no finish listener waiting.
  bool PlaysAsInitialised(const model::MapElementModel& record) const;
  // Back at frame 0 with no tick counted, without drawing: as a new animator before Play.
  void Rewind();

  // "sprites", "interval", "isUnitive", "isLoop".
  void DescribeFields(platform::FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;

 private:
  void Process_OnValueChanged(std::uint32_t oldValue, std::uint32_t newValue);
  void Draw(const std::string& sprite);

  bool subscribed_ = false;
};
