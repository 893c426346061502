// Resolving the speakers of dialogue pages, written as tileIDs, to their element records.
#include <string>

#include <fmt/format.h>

#include "model/record_json.h"
#include "model/record_reader.h"

namespace model {
namespace {

// Fills in the speaker records of dialogue pages through a lookup by tileID. Both
// ResolveElementRefs overloads set up a problem context and a starting path, then leave the walk
// over dialogues and pages to ResolvePages. A speaker that is not found is reported and stays null
// while the walk goes on, so one run lists every failing page.
bool ResolvePages(std::vector<DialogStruct>& dialogs, const std::string& path, const ElementLookup& lookup,
                  RecordReadContext& context) {
  bool ok = true;
  for (std::size_t d = 0; d < dialogs.size(); ++d) {
    std::vector<DialogItem>& pages = dialogs[d].dialogItems;
    for (std::size_t p = 0; p < pages.size(); ++p) {
      ElementRef& pawn = pages[p].Pawn;
      // Overwrites any earlier result; with an empty lookup, every page ends up unresolved and
      // reported.
      pawn.model = lookup ? lookup(pawn.tileID) : nullptr;
      if (pawn.model != nullptr) continue;
      // Built only for a failing page. Indices count from 0, so d = 2 and p = 0 mean the third
      // dialogue's first page.
      const std::string pagePath = IndexPath(JoinPath(IndexPath(path, d), "dialogItems"), p);
      context.Report(JoinPath(pagePath, "Pawn"), pawn.tileID.empty()
                                                     ? std::string("a page needs a speaker")
                                                     : fmt::format("unknown tileID \"{}\"", pawn.tileID));
      ok = false;
    }
  }
  return ok;
}

}  // namespace

bool ResolveElementRefs(MapElementModel& element, const ElementLookup& lookup, std::string_view file,
                        std::vector<RecordProblem>& problems, std::string_view path) {
  RecordReadContext context(file, problems);
  const std::string monster = JoinPath(path, "monsterAttributes");
  bool ok = ResolvePages(element.monsterAttributes.beforeBattle, JoinPath(monster, "beforeBattle"), lookup, context);
  // The call stands to the left of `&& ok` on purpose: the other way round, an earlier failure
  // would skip it and leave these pages unresolved and unreported.
  ok = ResolvePages(element.monsterAttributes.afterBattle, JoinPath(monster, "afterBattle"), lookup, context) && ok;
  ok = ResolvePages(element.npcAttributes.dialogs, JoinPath(JoinPath(path, "npcAttributes"), "dialogs"), lookup,
                    context) &&
       ok;
  return ok;
}

bool ResolveElementRefs(DialogsModel& dialogs, const ElementLookup& lookup, std::string_view file,
                        std::vector<RecordProblem>& problems, std::string_view path) {
  RecordReadContext context(file, problems);
  return ResolvePages(dialogs.dialogStructs, JoinPath(path, "dialogStructs"), lookup, context);
}

}  // namespace model
