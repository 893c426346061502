// EventParser: until the script runner lands, lists are reported and not run.
#include "script/event_parser.h"

#include "platform/diagnostic_log.h"

void EventParser::InitSelf() { GameManagerBase::InitSelf(); }

void EventParser::ParseEvents(const std::vector<model::EventConfig>& gameEventConfigs) {
  for (const model::EventConfig& config : gameEventConfigs) {
    platform::DiagnosticLog::InfoFormat("event scripts are not run yet: {}", config.args);
  }
}

void EventParser::ParseEvents(const std::vector<std::string>& gameEventConfigs) {
  for (const std::string& text : gameEventConfigs) {
    platform::DiagnosticLog::InfoFormat("event scripts are not run yet: {}", text);
  }
}

bool EventParser::ParseConditions(const std::vector<model::ConditionConfig>& conditionConfigs) {
  for (const model::ConditionConfig& config : conditionConfigs) {
    platform::DiagnosticLog::InfoFormat("conditions are not evaluated yet: {}", config.args);
  }
  return conditionConfigs.empty();
}
