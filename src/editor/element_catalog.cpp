// ElementCatalog: grouping the loaded element records for the palette, and what their scripts say.
#include "editor/element_catalog.h"

#include <charconv>

#include <rapidjson/document.h>

namespace editor {
namespace {

// An item's event type gives its key colour between these two affixes, and a door's condition type
// gives it before kKeyTest: "AddYellowKey" and "YellowKeyMoreThan" both come out as "Yellow". The
// two colours are compared as plain text, so the spellings must agree.
constexpr std::string_view kKeyAdd = "Add";
constexpr std::string_view kKeySuffix = "Key";
constexpr std::string_view kKeyTest = "KeyMoreThan";

// Numbers are read as strings, so a script may write its value as 1 or "1" and Member handles both
// the same way. Text that does not parse, or whose root is not an object, gives nothing.
std::optional<rapidjson::Document> ReadScript(const std::string& args) {
  rapidjson::Document document;
  document.Parse<rapidjson::kParseNumbersAsStringsFlag>(args.c_str(), args.size());
  if (document.HasParseError() || !document.IsObject()) return std::nullopt;
  return document;
}

// A missing member and one that is not a string, such as a nested object, both come back as "", so
// callers cannot tell them apart.
std::string Member(const rapidjson::Document& script, const char* name) {
  const auto member = script.FindMember(name);
  if (member == script.MemberEnd() || !member->value.IsString()) return {};
  return std::string(member->value.GetString(), member->value.GetStringLength());
}

// The comparison is strict: a text equal to `end` does not count. A bare "KeyMoreThan" therefore
// names no colour and is passed over.
bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() > end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

std::string_view PaletteGroupName(PaletteGroup group) {
  switch (group) {
    case PaletteGroup::Terrain:
      return "terrain";
    case PaletteGroup::DoorsAndKeys:
      return "doors and keys";
    case PaletteGroup::Items:
      return "items";
    case PaletteGroup::Monsters:
      return "monsters";
    case PaletteGroup::Characters:
      return "characters";
    case PaletteGroup::Stairs:
      return "stairs";
    case PaletteGroup::Effects:
      return "effects";
  }
  // Reached only by a value outside the enumerators. The switch has no default, which lets a
  // compiler warn when a new group is left without a name.
  return "";
}

std::string ScriptType(const std::string& args) {
  const std::optional<rapidjson::Document> script = ReadScript(args);
  return script ? Member(*script, "eventType") : std::string();
}

std::optional<std::int64_t> ScriptValue(const std::string& args) {
  const std::optional<rapidjson::Document> script = ReadScript(args);
  if (!script) return std::nullopt;
  const std::string text = Member(*script, "Value");
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be one integer that fits 64 bits. "1.5" stops at the point and is refused,
  // as are "+1", an overflowing number and a missing value.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string KeyGiven(const model::MapElementModel& element) {
  if (element.elementType != model::ElementType::Prop) return {};
  for (const model::EventConfig& event : element.propAttributes.pickEvents) {
    const std::string type = ScriptType(event.args);
    if (type.starts_with(kKeyAdd) && EndsWith(type, kKeySuffix) && ScriptValue(event.args).value_or(0) > 0) {
      // For "AddYellowKey" this takes 12 - 3 - 3 = 6 characters from position 3, "Yellow". The
      // first matching event decides; an event with a zero, negative or unreadable value is passed
      // over.
      return type.substr(kKeyAdd.size(), type.size() - kKeyAdd.size() - kKeySuffix.size());
    }
  }
  return {};
}

std::string KeyNeeded(const model::MapElementModel& element) {
  if (element.elementType != model::ElementType::Block) return {};
  for (const model::ConditionConfig& condition : element.blockAttributes.openConditions) {
    const std::string type = ScriptType(condition.args);
    if (EndsWith(type, kKeyTest)) return type.substr(0, type.size() - kKeyTest.size());
  }
  return {};
}

std::int64_t StairStep(const model::MapElementModel& element) {
  for (const model::EventConfig& event : element.EnterEvents) {
    // The first AddLayer event decides, and later ones are not looked at. If its value does not
    // read, the step is 0 and the element does not count as stairs.
    if (ScriptType(event.args) == "AddLayer") return ScriptValue(event.args).value_or(0);
  }
  return 0;
}

bool IsStairs(const model::MapElementModel& element) { return StairStep(element) != 0; }

PaletteGroup GroupOf(const model::MapElementModel& element) {
  // Stairs are tested before the element type, since what makes a staircase is its enter event:
  // terrain or a prop that changes the floor is listed under stairs.
  if (IsStairs(element)) return PaletteGroup::Stairs;
  switch (element.elementType) {
    case model::ElementType::Monster:
      return PaletteGroup::Monsters;
    case model::ElementType::Npc:
      return PaletteGroup::Characters;
    case model::ElementType::Effect:
      return PaletteGroup::Effects;
    case model::ElementType::Block:
      return PaletteGroup::DoorsAndKeys;
    case model::ElementType::Prop:
      return KeyGiven(element).empty() ? PaletteGroup::Items : PaletteGroup::DoorsAndKeys;
    case model::ElementType::Terrain:
      break;
  }
  return PaletteGroup::Terrain;
}

void ElementCatalog::Add(const std::shared_ptr<const model::MapElementModel>& record, bool fromMod) {
  CatalogElement element{record, fromMod, GroupOf(*record)};
  if (const auto known = byId_.find(record->tileID); known != byId_.end()) {
    // The old tileIndex is read from the stored record, so it has to be erased before the next
    // line overwrites that record. Otherwise the old index would still lead to this element.
    byIndex_.erase(elements_[known->second].record->tileIndex);
    elements_[known->second] = std::move(element);
    byIndex_[record->tileIndex] = known->second;
    return;
  }
  // The size before push_back is the position the new element will have. Both maps hold positions
  // rather than pointers, so they stay right when the vector grows.
  byId_[record->tileID] = elements_.size();
  byIndex_[record->tileIndex] = elements_.size();
  elements_.push_back(std::move(element));
}

// The pointer leads into elements_, so an Add that makes the vector grow invalidates it. The same
// goes for the pointers Group returns.
const CatalogElement* ElementCatalog::Find(std::string_view tileID) const {
  const auto found = byId_.find(tileID);
  return found == byId_.end() ? nullptr : &elements_[found->second];
}

std::optional<std::string> ElementCatalog::TileIdOf(std::int32_t tileIndex) const {
  const auto found = byIndex_.find(tileIndex);
  if (found == byIndex_.end()) return std::nullopt;
  return elements_[found->second].record->tileID;
}

// The search is a case-sensitive substring match on the raw bytes of the tileID or the shown name.
std::vector<const CatalogElement*> ElementCatalog::Group(PaletteGroup group, std::string_view search) const {
  std::vector<const CatalogElement*> found;
  for (const CatalogElement& element : elements_) {
    if (element.group != group) continue;
    const bool matches = search.empty() || element.record->tileID.find(search) != std::string::npos ||
                         element.record->showName.find(search) != std::string::npos;
    if (matches) found.push_back(&element);
  }
  return found;
}

bool ElementCatalog::Replace(const model::MapElementModel& record) {
  const auto found = byId_.find(record.tileID);
  if (found == byId_.end() || !elements_[found->second].fromMod) return false;
  // Records are const and may be shared, so an edit puts a fresh copy in place and other holders
  // keep the old one. The group and both maps stay as they are, so the new record should keep its
  // tileIndex and whatever decides its group.
  elements_[found->second].record = std::make_shared<const model::MapElementModel>(record);
  return true;
}

}  // namespace editor
