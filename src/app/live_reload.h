// LiveReload: a mod of the --mods folder read again while it is played, when its files change.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/easy_behaviour.h"
#include "platform/file_watch.h"
#include "platform/vector.h"

class GameConfigDataManager;

// Where the hero stands on a floor rebuilt under him, and what to tell the author about it.
struct HeroPlace {
  platform::Vector2Int cell;
  std::string note;  // "" when he keeps his cell
};

// The hero's cell on the rebuilt floor `cells` (11 x 11): his own while it is still free (empty or
// passable); else the floor's downPoint when that is free; else the free cell nearest to his.
// The note says which cell was taken by what and where he went.
HeroPlace PlaceOnRebuiltFloor(const GameConfigDataManager& config, const std::vector<std::int32_t>& cells,
                              platform::Vector2Int cell, platform::Vector2Int downPoint);

// Watches the --mods folder. When a file changes under it while one of its mods is played, the
// mod is checked as `stairwise check` does; a mod with problems is refused (the first problem is
// shown in the message log, all of them in the diagnostic log) and play goes on with the old
// records. Otherwise the records are read again and the current floor is rebuilt from its new
// record, with the hero's numbers, inventory and flags kept and his cell kept when it is still
// free (else PlaceOnRebuiltFloor chooses); the message log says what was reloaded and where he went.
// Changes are gathered for `settleSeconds` before a reload, so that an editor's several writes
// make one.
class LiveReload : public QFrame::EasyBehaviour {
 public:
  // Starts watching `modsFolder`; `roots` are the game's asset roots, for the check.
  void Watch(const std::string& modsFolder, std::vector<std::string> roots);

  // Reads the played mod again now (F5); the message shown, or nothing when no mod of the
  // watched folder is played.
  std::optional<std::string> ReloadNow();

  float settleSeconds = 0.25f;
  // Called after every reload that was taken: the window forgets the pictures it drew, so that
  // changed ones are read again.
  std::function<void()> onReloaded;

 protected:
  void Update(float deltaTime) override;

 private:
  bool PlaysWatchedMod() const;

  std::unique_ptr<platform::FileWatch> watch_;
  std::string modsFolder_;
  std::vector<std::string> roots_;
  std::optional<float> sinceChange_;
};
