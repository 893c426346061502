// stairwise check: every problem of a set of mods, as "file: field: problem" lines.
#pragma once

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace stairwise {

// The number of option entries the game scene places under the dialogue panel; a page that
// shows more options than this fails when it is shown.
inline constexpr std::size_t kDialogOptionPoolSize = 4;

// The mods checked when none is named: every folder under "ModsConfig/" of every root, except
// the shared mod and hidden folders, sorted by name, each once.
std::vector<std::string> DefaultCheckModNames(const std::vector<std::string>& roots, const std::string& sharedModName);

// Checks `modNames` (the default mods when empty) over the asset roots the game uses: the
// --mods folder, when given, before the shipped assets. See CheckContent; a --mods folder that
// does not exist is a problem of its own.
std::vector<std::string> RunContentCheck(const std::vector<std::string>& modNames,
                                         const std::optional<std::string>& modsFolder);

// Checks `modNames` (the default mods when empty) with `roots` as the asset roots, searched in
// order. Each mod is loaded over the shared mod (named by the game scene file) the way the game
// loads it, and every load problem is kept; then the records are read again and their scripts,
// templates, the dialogues, floors, stories, sounds and sprites they name, the stairs records,
// the dialogues and the story the game opens itself and the options of each page are checked.
// The shared mod is checked as a part of every mod; its problems are listed once (a problem
// that depends on the mod says which mod). Naming the shared mod checks it on its own.
//
// The problems are one line each, "file: field: problem" ("file: problem" for a whole file
// or record), in the order found, without repeats. It builds its scenes on a runtime of its own
// whose assets are `roots`, so a game that is alive meanwhile is left as it was.
//
// Warnings are what reads but is likely a slip: a member that no record, event or condition
// reads (with the nearest known name), and defaults that break play. They fail the check only
// under --strict.
struct ContentCheckReport {
  std::vector<std::string> checkedMods;
  std::vector<std::string> problems;
  std::vector<std::string> warnings;
};
ContentCheckReport CheckContent(const std::vector<std::string>& modNames, const std::vector<std::string>& roots);

// Prints each problem of the report on `out`, one per line, then each warning as "warning: …",
// and a summary on `err`. Returns the check's exit code: 1 when any problem was found (or,
// when `strict`, any warning) or no mod was there to check, 0 otherwise.
int PrintCheckReport(const ContentCheckReport& report, std::FILE* out, std::FILE* err, bool strict = false);

// The check command: PrintCheckReport on standard output and standard error.
int RunCheckCommand(const std::vector<std::string>& modNames, const std::optional<std::string>& modsFolder,
                    bool strict = false);

// The check's report over the game's asset roots (RunContentCheck keeps only its problems).
ContentCheckReport RunContentCheckReport(const std::vector<std::string>& modNames,
                                         const std::optional<std::string>& modsFolder);

}  // namespace stairwise
