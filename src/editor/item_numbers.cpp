// ItemNumbers: finding the numbered pick-up events of an item and rewriting one event's Value.
#include "editor/item_numbers.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "editor/element_catalog.h"

namespace editor {

// Lists the events of a Prop element whose args hold a number that ScriptValue accepts, and
// rewrites that number in an args text. Each ItemNumber keeps the event's index in pickEvents, so
// skipped events leave gaps: when events 0 and 2 have a number and event 1 has none, the indices
// are 0 and 2.
std::vector<ItemNumber> ItemNumbers(const model::MapElementModel& element) {
  std::vector<ItemNumber> numbers;
  if (element.elementType != model::ElementType::Prop) return numbers;
  const std::vector<model::EventConfig>& events = element.propAttributes.pickEvents;
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (const std::optional<std::int64_t> value = ScriptValue(events[i].args)) {
      numbers.push_back({i, ScriptType(events[i].args), *value});
    }
  }
  return numbers;
}

std::optional<std::string> WithScriptValue(const std::string& args, std::int64_t value) {
  rapidjson::Document script;
  script.Parse(args.c_str(), args.size());
  if (script.HasParseError() || !script.IsObject()) return std::nullopt;
  const auto member = script.FindMember("Value");
  if (member != script.MemberEnd()) {
    member->value.SetInt64(value);
  } else {
    // A missing member goes in at the end: {"a":1} with 5 becomes {"a":1,"Value":5}.
    script.AddMember("Value", rapidjson::Value(static_cast<int64_t>(value)), script.GetAllocator());
  }
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  script.Accept(writer);
  return std::string(buffer.GetString(), buffer.GetSize());
}

}  // namespace editor
