// GameOptionPanel and ClickStop: the handbook and jump buttons that follow the items carried, and the stop button.
#pragma once

#include "framework/easy_behaviour.h"
#include "model/player_attributes.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/ui/ui_button.h"

// Makes `handBook` usable exactly while the hero carries "怪物图鉴" and `jumpLayer` while he
// carries "楼层跳跃", on every OnPlayerAttributesChange. In a mod without the item the button
// stays usable.
class GameOptionPanel : public QFrame::EasyBehaviour {
 public:
  static constexpr const char* kHandBookItem = "怪物图鉴";
  static constexpr const char* kJumpItem = "楼层跳跃";

  platform::Handle<platform::Button> handBook;
  platform::Handle<platform::Button> jumpLayer;

  void ReflashGameOptionPanel(const model::PlayerAttributes& playerAttributes);
  void DescribeFields(platform::FieldVisitor& visitor) override;

 protected:
  void OnCreate() override;
};

// On a button: a click stops the hero's walk.
class ClickStop : public platform::Component {
 protected:
  void OnCreate() override;
};
