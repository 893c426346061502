// EventConfig and ConditionConfig: one scripted event or condition, held as its script text.
#pragma once

#include <string>

namespace model {

// One scripted event; `args` is its JSON object text, read by the script subsystem.
struct EventConfig {
  std::string args;

  bool operator==(const EventConfig&) const = default;
};

// One scripted condition; `args` is its JSON object text.
struct ConditionConfig {
  std::string args;

  bool operator==(const ConditionConfig&) const = default;
};

}  // namespace model
