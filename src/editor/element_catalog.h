// ElementCatalog: every element an author can place, from the mod and the shared mod, by palette group.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/map_element_model.h"

namespace editor {

// The palette's groups, in the order it shows them.
enum class PaletteGroup { Terrain, DoorsAndKeys, Items, Monsters, Characters, Stairs, Effects };

std::string_view PaletteGroupName(PaletteGroup group);

struct CatalogElement {
  std::shared_ptr<const model::MapElementModel> record;
  bool fromMod = false;  // the mod's own record, not the shared mod's
  PaletteGroup group = PaletteGroup::Terrain;
};

// The "eventType" of a script text, "" when it has none or does not read.
std::string ScriptType(const std::string& args);
// The integer "Value" of a script text, when it has one.
std::optional<std::int64_t> ScriptValue(const std::string& args);

// The key colour an item gives ("Yellow" for AddYellowKey with a positive value), or "".
std::string KeyGiven(const model::MapElementModel& element);
// The key colour an obstacle needs to open ("Yellow" for YellowKeyMoreThan), or "".
std::string KeyNeeded(const model::MapElementModel& element);
// True for an element whose entering changes the floor (AddLayer), the stairs.
bool IsStairs(const model::MapElementModel& element);
// The floor step of a staircase: +1 up, −1 down, 0 for anything else.
std::int64_t StairStep(const model::MapElementModel& element);

class ElementCatalog {
 public:
  // Adds a record; a later record of the same tileID replaces the earlier one, in its place.
  void Add(const std::shared_ptr<const model::MapElementModel>& record, bool fromMod);

  const CatalogElement* Find(std::string_view tileID) const;
  std::optional<std::string> TileIdOf(std::int32_t tileIndex) const;
  const std::vector<CatalogElement>& All() const { return elements_; }
  // The elements of a group whose tileID or name contains `search` (all for ""), in load order.
  std::vector<const CatalogElement*> Group(PaletteGroup group, std::string_view search = {}) const;
  // Replaces the record of an element of the mod (the inspector's edits of its numbers).
  bool Replace(const model::MapElementModel& record);

 private:
  std::vector<CatalogElement> elements_;
  std::map<std::string, std::size_t, std::less<>> byId_;
  std::map<std::int32_t, std::size_t> byIndex_;
};

PaletteGroup GroupOf(const model::MapElementModel& element);

}  // namespace editor
