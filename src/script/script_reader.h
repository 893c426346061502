// Reading event and condition script texts: the JSON object, the type and every argument by its kind.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/vector.h"
#include "script/script_types.h"

// The arguments of one event, decoded. Absent arguments keep these defaults.
struct EventArgs {
  // May hold a number that names no event type.
  EventType type = EventType::AddHP;
  std::int32_t Value = 0;
  std::int32_t Value2 = 0;
  float FloatValue = 0.0f;
  bool Switch = false;
  bool Switch2 = false;
  std::string Str;
  float Delay = 0.0f;
  platform::Vector2Int Pos{-1, -1};
  platform::Vector2Int PosEnd{-1, -1};
  std::string Key;
  // The WaitMove text as written; the runner decodes it after the delay.
  std::optional<std::string> WaitMove;

  bool operator==(const EventArgs&) const = default;
};

// The arguments of one condition, decoded. FloatValue, Switch and Delay are decoded only to
// reject a bad text; conditions do not use them.
struct ConditionArgs {
  // May hold a number that names no condition type.
  ConditionType type = ConditionType::Cannot;
  std::int32_t Value = 0;
  std::int32_t Value2 = 0;
  std::string Str;
  platform::Vector2Int Pos{-1, -1};
  std::string Key;

  bool operator==(const ConditionArgs&) const = default;
};

namespace script {

// Reads an expanded event text. Throws ScriptError when the text is not a flat JSON object
// whose values are strings (numbers and booleans are taken as their JSON text), when
// "eventType" is missing or names no type, or when a present argument does not read as its kind.
// Members with other keys are ignored; of two members with the same key the last one counts.
EventArgs ReadEvent(std::string_view text);

// Reads an expanded condition text, with the rules of ReadEvent.
ConditionArgs ReadCondition(std::string_view text);

// "true" or "false" in any letter case, nothing else (no blanks).
bool ReadSwitch(std::string_view text);

// Two decimal integers separated by a comma, x first, blanks around each allowed; parts after
// the second are ignored. Fewer than two parts is an error.
platform::Vector2Int ReadCell(std::string_view text);

}  // namespace script
