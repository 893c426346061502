// The dialogue code's calls into the script runner, the loaded mod, the sounds and the main screen.
#pragma once

#include <string>
#include <vector>

#include "model/script_config.h"
#include "platform/runtime.h"

namespace model {
struct MapElementModel;
}

// Every call the dialogue panels make into other subsystems goes through these functions, so
// that the panels depend on one small surface. Each is handed the runtime of the panel that
// calls (GetScene().Runtime()); managers are found in its registry, and a missing EventParser or
// AudioManager is a ManagerNotFoundError.
namespace stairwise::dialogue {

// The fixed sounds of the dialogue panels, played at full volume.
inline constexpr const char* kPageSound = "Audio/SE/dialogue";
inline constexpr const char* kErrorSound = "Audio/SE/error";
inline constexpr const char* kConfirmSound = "Audio/SE/queren";

// The text after its templates ([HP], &formula&); a failing template is thrown on.
std::string ExpandText(platform::Runtime& runtime, const std::string& text);
// True when every condition holds (an empty list holds).
bool ConditionsHold(platform::Runtime& runtime, const std::vector<model::ConditionConfig>& conditions);
// Starts the list on the event runner. The list is taken by value: its events may replace the
// page or option that held it while they run.
void RunEvents(platform::Runtime& runtime, std::vector<model::EventConfig> events);
// One effect at volume 1; a path that names no sound is ignored.
void PlayEffect(platform::Runtime& runtime, const std::string& path);
// A notice the player must see: a line in the message log and the toast above the dialogue; an
// information line in the diagnostic log when the scene has no main screen.
void ShowNotice(platform::Runtime& runtime, const std::string& text);

// The speaker record for a page's tileID. With a mod loaded, the loaded record of that tileID
// (null when there is none); without a GameConfigDataManager in the scene, `fallback`.
const model::MapElementModel* FindSpeaker(platform::Runtime& runtime, const std::string& tileID,
                                          const model::MapElementModel* fallback);

}  // namespace stairwise::dialogue
