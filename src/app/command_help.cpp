// The help of the stairwise executable: one entry per command, with its usage and options.
#include "app/command_help.h"

#include <array>

namespace stairwise {
namespace {

// Builds the usage and help texts out of one constant table, so the summary of commands and the
// help of a single command cannot disagree on a usage line. UsageText joins the usage lines of the
// whole table once and hands out the same string afterwards, while CommandHelp searches the table
// and puts together a new string for each call. The command line code prints both and uses
// IsHelpRequest to notice a request before it parses anything.
struct CommandEntry {
  // Compared exactly and with case, so "Play" finds no entry.
  std::string_view name;
  std::string_view usage;
  // Ends with a newline in each entry, because the callers print the help with fputs, which adds
  // none.
  std::string_view text;
};

// The size is part of the type: a tenth entry does not compile until the 9 is raised, and a 9 left
// too high would add an entry with empty views, which shows as a blank usage line. The order here
// is the order in which the usage lists the commands. The views point at string literals, so they
// stay valid for the whole run.
constexpr std::array<CommandEntry, 9> kCommands = {{
    {"play", "stairwise [play] [--mods DIR] [--data DIR] [--mod MOD [--floor N [--hero JSON_OR_FILE]]]",
     "Opens the game window. --mods DIR adds the mods of DIR/ModsConfig/ (a folder laid out as\n"
     "assets/: DIR/ModsConfig/MOD/MOD.global.json, DIR/Sprites/...) to the shipped ones; the\n"
     "start menu's \"更多游戏\" lists them. --data DIR keeps the saves and settings there.\n"
     "--mod MOD starts MOD at once; --floor N puts the hero on floor N (arriving as by the stairs\n"
     "from below), with the record's numbers or those of --hero ({\"hp\":5000} or a file); no\n"
     "automatic save is written for the jump.\n"},
    {"run", "stairwise run [--mods DIR] [--data DIR] [--seed N] [FILE]",
     "Plays driver commands (one a line, from FILE or standard input) on the game headless and\n"
     "prints what they ask for: `start MOD`, `start MOD --floor N [--hero JSON_OR_FILE]`, `continue MOD`,\n"
     "`tap X Y`, `click NAME`, `settle`, `state`, ...\n"
     "Exits 1 after the first command that fails. --seed N fixes the game's random numbers.\n"},
    {"check", "stairwise check [--mods DIR] [--strict] [MOD...]",
     "Loads each MOD (every mod when none is named) as the game does and prints every problem as\n"
     "\"file: field: problem\", then every warning (a member no record reads, with the nearest\n"
     "known name; a default that breaks play) as \"warning: file: field: ...\". Exits 1 when a\n"
     "problem was found; --strict makes warnings fail the check too.\n"},
    {"replay", "stairwise replay FILE [--mods DIR] [--shots DIR]",
     "Plays a recording of driver commands headless, as fast as it can, and prints the last state.\n"
     "Its `shot` lines write pictures only with --shots DIR, each under its own name in DIR.\n"},
    {"solve", "stairwise solve MOD [--mods DIR] [--seed N] [--time S] [--out FILE] [--greedy] [--from SCRIPT]",
     "Searches for a route that wins MOD and prints its time, the states seen and the winning\n"
     "hero. --time S bounds the search, --out FILE writes the route as driver commands,\n"
     "--greedy plays the quick heuristic route instead of the search. --from SCRIPT plays the\n"
     "script's driver lines first and searches from where they end.\n"},
    {"soak", "stairwise soak MOD [--mods DIR] [--actions N] [--seed N] [--replays N]",
     "Plays MOD with N random actions headless and fails on the first fault the game shows.\n"
     "--replays N instead plays N random games through the window's loop, records each and\n"
     "fails on the first whose replay ends in another state.\n"},
    {"edit", "stairwise edit MOD [--mods DIR] [--data DIR] [--route FILE]",
     "Opens the floor editor on MOD in the game's window: paint floors, see every fight's cost for\n"
     "the arriving hero and every problem as it appears, play-test a floor with F5 (docs/editor.md).\n"
     "With --route FILE (a route `solve --out` wrote), T takes the arriving hero from the route.\n"},
    {"new", "stairwise new NAME [--mods DIR]",
     "Writes a small mod to start from into DIR (default: mods): three floors over the shared mod\n"
     "with keys and doors, monsters, a shop, a character with options and a boss behind a\n"
     "dialogue whose defeat wins the game. It passes `check --strict` and `solve` wins it.\n"},
    {"help", "stairwise help [COMMAND]  (also --help, -h, COMMAND --help)",
     "Prints the usage of every command, or the help of one.\n"},
}};

}  // namespace

const std::string& UsageText() {
  // Built on the first call and kept until the program ends, so callers may hold the reference or
  // its c_str().
  static const std::string text = [] {
    std::string usage;
    for (const CommandEntry& entry : kCommands) {
      // Only the first line finds the text still empty and gets "usage: "; the others get seven
      // spaces, the same width, so that the usages line up in one column.
      usage += usage.empty() ? "usage: " : "       ";
      usage += entry.usage;
      usage += '\n';
    }
    return usage;
  }();
  return text;
}

std::optional<std::string> CommandHelp(std::string_view command) {
  for (const CommandEntry& entry : kCommands) {
    if (entry.name != command) continue;
    // The usage line, a blank line, then the description.
    return "usage: " + std::string(entry.usage) + "\n\n" + std::string(entry.text);
  }
  return std::nullopt;
}

// Only the two exact spellings count; "-help" or "--help=run" is not a request.
bool IsHelpRequest(std::string_view word) { return word == "--help" || word == "-h"; }

}  // namespace stairwise
