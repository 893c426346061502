// LiveReload: a mod of the --mods folder read again while it is played, when its files change.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/easy_behaviour.h"
#include "platform/file_watch.h"

// Watches the --mods folder. When a file changes under it while one of its mods is played, the
// mod is checked as `stairwise check` does; a mod with problems is refused (the first problem is
// shown in the message log, all of them in the diagnostic log) and play goes on with the old
// records. Otherwise the records are read again and the current floor is rebuilt from its new
// record, with the hero's numbers, inventory and flags kept and his cell kept when it is still
// free (else he stands at the floor's downPoint); the message log says what was reloaded.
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

 protected:
  void Update(float deltaTime) override;

 private:
  bool PlaysWatchedMod() const;

  std::unique_ptr<platform::FileWatch> watch_;
  std::string modsFolder_;
  std::vector<std::string> roots_;
  std::optional<float> sinceChange_;
};
