// An author's start on any floor: the hero put on floor N, with numbers of the record or given.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace platform {
class Runtime;
}

namespace stairwise {

// Why a floor start cannot be made: an unknown floor, a hero text that does not read.
class FloorStartError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The hero's numbers over those of the running game: `heroText` is a JSON object of hero
// members ({"hp": 5000, "yellowKey": 3}), or the name of a file holding one; members it does
// not give keep their values. An unknown member is refused with the nearest known name.
void ApplyHeroText(platform::Runtime& runtime, const std::string& heroText);

// Takes the hero of the game just started to floor `floor` of the mod, arriving as by the
// stairs from below (on the floor's only down stairs, else its downPoint) unless `heroText`
// gives a cellPos; the floors from the start up to it count as reached. The floor change
// writes no automatic save. Throws FloorStartError for a floor the mod does not have or a hero
// text that does not read. The change runs as a routine: let the game settle after it.
void StartOnFloor(platform::Runtime& runtime, std::int32_t floor, const std::optional<std::string>& heroText);

}  // namespace stairwise
