// GameOptionPanel and ClickStop: the handbook and jump buttons that follow the items carried, and the stop button.
#pragma once

#include "framework/easy_behaviour.h"
#include "model/player_attributes.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/ui/ui_button.h"

class GameConfigDataManager;

// Makes `handBook` look usable exactly while the hero carries "怪物图鉴" and `jumpLayer` while
// he carries "楼层跳跃", on every OnPlayerAttributesChange; in a mod without the item the button
// looks usable. A button without its item is dimmed (a canvas group at kDimmedAlpha) but still
// takes taps, so that its command can say what is missing instead of doing nothing.
class GameOptionPanel : public QFrame::EasyBehaviour {
 public:
  static constexpr const char* kHandBookItem = "怪物图鉴";
  static constexpr const char* kJumpItem = "楼层跳跃";
  static constexpr float kDimmedAlpha = 0.45f;

  // The hero may use the command of that item: he carries it, or the mod has no such item.
  static bool HasItemFor(const GameConfigDataManager& config, const model::PlayerAttributes& hero, const char* tileID);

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
