// JumpPanel: the floor jump panel, one or up to ten reached floors up or down.
#pragma once

#include <cstdint>

#include "framework/easy_behaviour.h"
#include "platform/handle.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_text.h"

// Four buttons that jump the hero between floors already reached, shown only where a jump in
// their direction can land, and the current floor's name. Which floor a jump reaches and where
// the hero arrives are the floor manager's rules; the panel picks the offset and the arrival
// kind. It stays open after a jump.
class JumpPanel : public QFrame::EasyBehaviour {
 public:
  platform::Handle<platform::Button> up1;
  platform::Handle<platform::Button> up2;
  platform::Handle<platform::Button> down1;
  platform::Handle<platform::Button> down2;
  platform::Handle<platform::Text> currentLayer;

  // Shows the buttons whose direction has an enterable reached floor and writes the floor name.
  void RefrashButton();
  // The arrival kind jumping to `target`: up (direciton false) at its only down stairs (0) or
  // its downPoint (3); down at its only up stairs (1) or its upPoint (4).
  std::int32_t GetJumpPosType(std::int32_t target, bool direciton) const;
  // A jump by the button's offset; nothing when no floor is reached by it.
  void Jump(std::int32_t offset, bool down);

  void DescribeFields(platform::FieldVisitor& visitor) override;

 protected:
  void OnCreate() override;
  void OnEnable() override { RefrashButton(); }
};
