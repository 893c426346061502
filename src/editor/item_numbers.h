// ItemNumbers: the numbers an item's pick-up gives (its events' whole-number "Value"), read and changed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/map_element_model.h"

namespace editor {

// One number of an item: the pick-up event at `event` of the item's list, named by its type.
struct ItemNumber {
  std::size_t event = 0;
  std::string name;  // the event's type ("AddATK")
  std::int64_t value = 0;
};

// The item's pick-up events that carry a whole-number Value, in their order; none for an
// element that is not an item.
std::vector<ItemNumber> ItemNumbers(const model::MapElementModel& element);

// A script's text with its "Value" set to `value`, written compactly; nothing when the text is
// not a JSON object.
std::optional<std::string> WithScriptValue(const std::string& args, std::int64_t value);

}  // namespace editor
