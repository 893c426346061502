// ActorAnimUpdater: the shared animation clock, one tick per fixed step.
#pragma once

#include <cstdint>

#include "framework/easy_behaviour.h"

class ActorAnimUpdater : public QFrame::EasyBehaviour {
 public:
  // Ticks since the scene started.
  std::uint32_t frame = 0;

 protected:
  // Adds one tick and broadcasts it on OnAnimFrameChange.
  void FixedUpdate() override;
};
