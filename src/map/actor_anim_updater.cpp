// ActorAnimUpdater: ticking and broadcasting the animation clock.
#include "map/actor_anim_updater.h"

#include "framework/message_center.h"

void ActorAnimUpdater::FixedUpdate() {
  ++frame;
  QFrame::MessageCenter::Broadcast(QFrame::MessageType::OnAnimFrameChange, frame);
}
