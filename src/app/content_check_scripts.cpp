// ContentRecordChecker: reading script texts with neutral templates, and the names scripts give.
#include <algorithm>
#include <array>
#include <span>
#include <vector>
#include <exception>
#include <string_view>

#include <fmt/format.h>
#include <rapidjson/document.h>

#include "app/content_check_members.h"
#include "app/content_check_records.h"
#include "platform/nearest_name.h"
#include "model/enum_names.h"
#include "model/record_json.h"
#include "platform/json_reading.h"
#include "script/numeric_formula.h"
#include "script/script_error.h"
#include "script/script_types.h"
#include "script/template_pattern.h"

namespace stairwise::content_check {
namespace {

// The text functions whose result is a cell ("x,y"); every other one gives a number or a text.
constexpr std::array<std::string_view, 4> kCellFunctions = {"PlayerLeft", "PlayerRight", "PlayerUp", "PlayerDown"};

// Matches the whole name, case included. The answer picks the placeholder in CallsAreKnown: "1,1"
// for these four, "1" for other names, so that a field expecting "x,y" still reads once its call
// is replaced.
bool GivesCell(std::string_view name) {
  for (std::string_view cellFunction : kCellFunctions) {
    if (cellFunction == name) return true;
  }
  return false;
}

}  // namespace

// ReplaceAll serves as a search here: the callback hands each match back unchanged, the resulting
// text is dropped, and only the flag matters. Formulas are searched only when no call was found,
// since one hit already settles the answer.
bool ContentRecordChecker::HasTemplate(std::string_view text) {
  bool found = false;
  auto note = [&found](const script::TemplateMatch& match) {
    found = true;
    return std::string(match.whole);
  };
  script::TemplatePattern::Calls().ReplaceAll(text, note);
  if (!found) script::TemplatePattern::Formulas().ReplaceAll(text, note);
  return found;
}

namespace {

// What the reader says is wrong, without the text it repeats ("unreadable script <text>: ").
std::string ReadFailure(const std::exception& error, std::string_view text) {
  // The prefix must be built from the same text the reader was given, so callers pass the neutral
  // text and not the written one. A message that does not start with the prefix is returned whole.
  const std::string message = error.what();
  const std::string prefix = fmt::format("unreadable script {}: ", text);
  return message.starts_with(prefix) ? message.substr(prefix.size()) : message;
}

template <typename Type>
bool NamesAType(Type type, std::int32_t count) {
  // Reading can succeed with an eventType number that belongs to no name, so the range is tested
  // separately. With a count of 5, the numbers 0 to 4 pass, while -1 and 5 fail.
  const std::int32_t number = model::EnumValue(type);
  return number >= 0 && number < count;
}

}  // namespace

void ContentRecordChecker::Events(const std::string& file, const std::string& path,
                                  const std::vector<model::EventConfig>& events) {
  // These are events as written in a record, so they get no message prefix and their names are
  // looked up. An empty list reports nothing.
  for (std::size_t i = 0; i < events.size(); ++i) Event(file, model::IndexPath(path, i), events[i].args, "", true);
}

void ContentRecordChecker::Conditions(const std::string& file, const std::string& path,
                                      const std::vector<model::ConditionConfig>& conditions) {
  for (std::size_t i = 0; i < conditions.size(); ++i) Condition(file, model::IndexPath(path, i), conditions[i].args);
}

void ContentRecordChecker::Event(const std::string& file, const std::string& path, const std::string& text,
                                 const std::string& prefix, bool references) {
  // Templates are replaced first because the reader needs plain values. Nothing comes back when a
  // template is faulty; that fault is already reported, and reading on would only add follow-up
  // messages.
  const std::optional<std::string> neutral = NeutralText(file, path, text, prefix);
  if (!neutral) return;
  // Runs before the reader so that unknown members are warned of even when the event turns out
  // unreadable, and so that the written eventType is at hand for the suggestion in that report.
  const std::optional<std::string> eventType = ScriptMembers(file, path, *neutral, prefix);
  EventArgs args;
  try {
    args = script::ReadEvent(*neutral);
  } catch (const std::exception& error) {
    Report(file, path,
           fmt::format("{}not an event: {}{}", prefix, ReadFailure(error, *neutral),
                       TypeSuggestion<EventType>(eventType)));
    return;
  }
  if (!NamesAType(args.type, kEventTypeCount)) {
    Report(file, path, fmt::format("{}eventType {} names no event type", prefix, model::EnumValue(args.type)));
    return;
  }
  // The templated keys come from the original text, because the neutral one no longer shows which
  // values were placeholders. Without them, a "1" put in for a call would be looked up as a real
  // floor or tile.
  if (references) EventReferences(file, path, args, TemplatedKeysOf(text), prefix);
}

void ContentRecordChecker::Condition(const std::string& file, const std::string& path, const std::string& text) {
  // Follows the same steps as Event: neutral text, member warnings, reading, then the range of the
  // type. The only name looked up afterwards is the floor of LayerDataIs.
  const std::optional<std::string> neutral = NeutralText(file, path, text, "");
  if (!neutral) return;
  const std::optional<std::string> conditionType = ScriptMembers(file, path, *neutral, "");
  ConditionArgs args;
  try {
    args = script::ReadCondition(*neutral);
  } catch (const std::exception& error) {
    Report(file, path,
           fmt::format("not a condition: {}{}", ReadFailure(error, *neutral),
                       TypeSuggestion<ConditionType>(conditionType)));
    return;
  }
  if (!NamesAType(args.type, kConditionTypeCount)) {
    Report(file, path, fmt::format("eventType {} names no condition type", model::EnumValue(args.type)));
    return;
  }
  const TemplatedKeys templated = TemplatedKeysOf(text);
  // The key's enum value is its bit position in the set. A templated Value is skipped because
  // args.Value then holds a placeholder and not the floor the game will read.
  if (args.type == ConditionType::LayerDataIs && !templated[static_cast<std::size_t>(KeyType::Value)]) {
    RequireFloor(file, path, args.Value, "LayerDataIs reads");
  }
}

void ContentRecordChecker::EventReferences(const std::string& file, const std::string& path, const EventArgs& args,
                                           const TemplatedKeys& templated, const std::string& prefix) {
  // True when the value stands in the file as it is, which makes it fit for a lookup. Each
  // argument is asked separately, so in ChangeLayerData a templated floor does not stop the check
  // of a plain tile index.
  auto written = [&templated](KeyType key) { return !templated[static_cast<std::size_t>(key)]; };
  auto what = [&prefix, &args](std::string_view verb) {
    return fmt::format("{}{} {}", prefix, model::EnumNameView(args.type), verb);
  };
  switch (args.type) {
    case EventType::StartDialogue:
      if (written(KeyType::Str)) RequireDialog(file, path, args.Str, what("opens"));
      break;
    case EventType::SetLayer:
      if (written(KeyType::Value)) RequireFloor(file, path, args.Value, what("goes to"));
      break;
    case EventType::ChangeLayerData:
      if (written(KeyType::Value)) RequireFloor(file, path, args.Value, what("writes into"));
      if (written(KeyType::Value2)) RequireTileIndex(file, path, args.Value2, what("writes"));
      break;
    case EventType::ReplaceLayerData:
      if (written(KeyType::Value2)) RequireTileIndex(file, path, args.Value2, what("writes"));
      break;
    case EventType::Insert:
      if (written(KeyType::Str)) RequireElement(file, path, args.Str, what("places"));
      break;
    case EventType::GetProp:
      if (written(KeyType::Str)) RequireElement(file, path, args.Str, what("gives"));
      break;
    case EventType::ShowStory:
      if (written(KeyType::Str)) Story(file, path, args.Str, what("opens"));
      break;
    case EventType::PlaySE:
      // The script gives the name without its folder, so the folder is put in front before the
      // lookup; PlayBGM does the same with its own folder.
      if (written(KeyType::Str)) Sound(file, path, "Audio/SE/" + args.Str, what("plays the sound"));
      break;
    case EventType::PlayBGM:
      if (written(KeyType::Str)) Sound(file, path, "Audio/BGM/" + args.Str, what("plays the music"));
      break;
    case EventType::WatchVideo: {
      // The reward runs the '|'-separated parts of Str as events; empty parts are skipped.
      std::size_t part = 0;
      std::size_t start = 0;
      // For "a||b" the parts are "a", an empty one and "b"; the empty one still counts, so "b" is
      // reported as part 3. The <= lets a last empty part through and ends the loop after it,
      // because start then becomes size + 1. Taking the smaller of find's result and the size
      // turns "no more separators" into the end of the text.
      while (start <= args.Str.size()) {
        const std::size_t end = std::min(args.Str.find('|', start), args.Str.size());
        const std::string text = args.Str.substr(start, end - start);
        ++part;
        if (!text.empty()) {
          // Each part goes through the full event check again, and a nested WatchVideo extends the
          // prefix further. Str was taken from the neutral text, so when it held a template the
          // parts may contain placeholders, and their names are not looked up.
          Event(file, path, text, fmt::format("{}WatchVideo reward, part {}: ", prefix, part), written(KeyType::Str));
        }
        start = end + 1;
      }
      break;
    }
    default:
      break;
  }
}

// ---- templates -------------------------------------------------------------------------------

void ContentRecordChecker::ShownText(const std::string& file, const std::string& path, const std::string& text) {
  // The neutral text is dropped: a shown text is not a script, and the reports made while
  // replacing its templates are all that is wanted.
  NeutralText(file, path, text, "");
}

std::optional<std::string> ContentRecordChecker::NeutralText(const std::string& file, const std::string& path,
                                                             std::string_view text, const std::string& prefix) {
  std::string neutral;
  if (!CallsAreKnown(file, path, text, prefix, neutral)) return std::nullopt;
  bool ok = true;
  // Formulas come after calls, so a call inside a formula is already a plain value when the
  // formula is evaluated. The computed result is not used, since the evaluation only shows whether
  // the formula works. After a failure the replacing goes on, so that further faulty formulas in
  // the text are reported too.
  neutral = script::TemplatePattern::Formulas().ReplaceAll(neutral, [&](const script::TemplateMatch& match) {
    try {
      script::EvaluateNumericFormula(match.group1.value_or(std::string_view()));
    } catch (const ScriptError& error) {
      Report(file, path, fmt::format("{}{}: {}", prefix, match.whole, error.what()));
      ok = false;
    }
    return std::string("1");
  });
  if (!ok) return std::nullopt;
  return neutral;
}

bool ContentRecordChecker::CallsAreKnown(const std::string& file, const std::string& path, std::string_view text,
                                         const std::string& prefix, std::string& neutral) {
  bool ok = true;
  // `neutral` is filled even when the result is false, so callers must test the result before
  // using it. An unknown function still gets a placeholder, which lets the scan continue and
  // report later calls as well.
  neutral = script::TemplatePattern::Calls().ReplaceAll(text, [&](const script::TemplateMatch& match) {
    const std::string_view name = match.group1.value_or(std::string_view());
    if (!target_.textFunctions.contains(name)) {
      Report(file, path, fmt::format("{}{}: there is no text function \"{}\"", prefix, match.whole, name));
      ok = false;
    }
    // An argument holding a call is expanded before the function is called.
    if (match.group2 && match.group2->find('[') != std::string_view::npos) {
      std::string ignored;
      // The recursive call stands before "&& ok" on purpose: the other way round, an earlier fault
      // would skip it and leave nested calls unreported. Its text is ignored because the outer
      // call is replaced as a whole.
      ok = CallsAreKnown(file, path, *match.group2, prefix, ignored) && ok;
    }
    return std::string(GivesCell(name) ? "1,1" : "1");
  });
  return ok;
}

ContentRecordChecker::TemplatedKeys ContentRecordChecker::TemplatedKeysOf(std::string_view text) {
  TemplatedKeys templated;
  rapidjson::Document document;
  platform::JsonReadError error;
  // A text that is JSON only once its templates are expanded: any value may come from them.
  if (!platform::ReadJson<rapidjson::kParseNumbersAsStringsFlag>(text, document, error) || !document.IsObject()) {
    // With all bits set, no argument counts as written, so EventReferences and Condition look up
    // no names for this text.
    return templated.set();
  }
  for (const auto& member : document.GetObject()) {
    const std::string_view name(member.name.GetString(), member.name.GetStringLength());
    const std::optional<KeyType> key = model::EnumFromName<KeyType>(name);
    // Members that are no argument key have no bit to set. The parse flag delivers unquoted
    // numbers as strings, so they pass this test and are then found to hold no template.
    if (!key || !member.value.IsString()) continue;
    if (HasTemplate(std::string_view(member.value.GetString(), member.value.GetStringLength()))) {
      templated.set(static_cast<std::size_t>(*key));
    }
  }
  return templated;
}

std::optional<std::string> ContentRecordChecker::ScriptMembers(const std::string& file, const std::string& path,
                                                               std::string_view text, const std::string& prefix) {
  rapidjson::Document document;
  platform::JsonReadError error;
  // Because of the parse flag, an unquoted number in eventType also arrives as a string and is
  // returned as its digits.
  if (!platform::ReadJson<rapidjson::kParseNumbersAsStringsFlag>(text, document, error) || !document.IsObject()) {
    return std::nullopt;  // the reader says why
  }
  std::optional<std::string> eventType;
  const std::span<const std::string_view> known = ScriptMemberNames();
  for (const auto& member : document.GetObject()) {
    const std::string_view name(member.name.GetString(), member.name.GetStringLength());
    if (name == "eventType" && member.value.IsString()) {
      eventType.emplace(member.value.GetString(), member.value.GetStringLength());
    }
    if (std::ranges::find(known, name) != known.end()) continue;
    // A warning and not a fault: the script may still read, and Event and Condition go on after
    // it.
    Warn(file, path, prefix + UnknownMemberText("no argument of a script", name, known));
  }
  return eventType;
}

template <typename Type>
std::string ContentRecordChecker::TypeSuggestion(const std::optional<std::string>& written) {
  // Nothing is suggested when the text was no JSON object or had no eventType. The candidates are
  // the names of `Type`, so an event is compared with event names and a condition with condition
  // names.
  if (!written) return "";
  std::vector<std::string_view> names;
  for (const auto& entry : model::EnumTraits<Type>::entries) names.push_back(entry.name);
  return platform::DidYouMean(*written, names);
}

std::optional<EventArgs> ContentRecordChecker::PlainEvent(const std::string& text) {
  // What a template gives is not known during the check, so the checks for endless lists leave
  // such events out instead of judging them by a placeholder.
  if (HasTemplate(text)) return std::nullopt;
  try {
    return script::ReadEvent(text);
  } catch (const std::exception&) {
    return std::nullopt;  // reported by Events
  }
}

// ---- lists that start themselves again -------------------------------------------------------

void ContentRecordChecker::ItemPickingItself(const std::string& file, const std::string& path,
                                             const std::vector<model::EventConfig>& pick) {
  for (std::size_t i = 0; i < pick.size(); ++i) {
    const std::optional<EventArgs> event = PlainEvent(pick[i].args);
    if (!event || event->type != EventType::PickProp) continue;
    Report(file, model::IndexPath(path, i),
           "PickProp picks up the item standing on the hero's cell, this item, whose pickEvents run this "
           "PickProp again: the item picks itself up without end");
  }
}

void ContentRecordChecker::ListenerRefillingItsCell(const std::string& file, const std::string& path,
                                                    const model::ConditionsAndEvents& listener) {
  // An element removed from a listened cell runs the listener at once; so does an Insert into
  // a cell that is not empty, which removes what stands there first.
  for (const platform::Vector2Int cell : listener.listenPoss) {
    bool filled = false;
    for (std::size_t i = 0; i < listener.events.size(); ++i) {
      const std::optional<EventArgs> event = PlainEvent(listener.events[i].args);
      // Delayed events are left out, because the check follows only what happens at once while the
      // list runs. Events on other cells do not touch this one.
      if (!event || event->Pos != cell || event->Delay != 0.0f) continue;
      const bool inserts = event->type == EventType::Insert;
      const bool removes = event->type == EventType::Clean || event->type == EventType::CleanOpen || inserts;
      // Tested before `filled` is updated, so a first Insert merely fills the cell and a second
      // one is reported. For a listened cell (2, 3), Insert then Clean there is reported at index
      // 1, while Clean then Insert is not.
      if (filled && removes) {
        Report(file, model::IndexPath(path, i),
               fmt::format("{} empties the cell ({}, {}) that an earlier event of the list filled, and the listener "
                           "listens to that cell: emptying it runs the list again, without end",
                           model::EnumNameView(event->type), cell.x, cell.y));
        // One report per listened cell is enough. Stopping here also means `filled` never has to
        // be reset after a removal.
        break;
      }
      filled = filled || inserts;
    }
  }
}

}  // namespace stairwise::content_check
