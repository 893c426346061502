// The dialogue code's calls into the script runner, the loaded mod, the sounds and the main screen.
#include "dialogue/dialogue_calls.h"

#include <utility>

#include "framework/main_game_manager.h"
#include "media/audio_manager.h"
#include "platform/diagnostic_log.h"
#include "script/event_parser.h"
#include "state/game_config_data_manager.h"
#include "ui/main_ui.h"

namespace stairwise::dialogue {

std::string ExpandText(platform::Runtime& runtime, const std::string& text) {
  return QFrame::MainGameManager::GetIn<EventParser>(runtime).ParseStr(text);
}

bool ConditionsHold(platform::Runtime& runtime, const std::vector<model::ConditionConfig>& conditions) {
  return QFrame::MainGameManager::GetIn<EventParser>(runtime).ParseConditions(conditions);
}

// A copy: the events may replace the list they were read from (an option's events refill its entry).
void RunEvents(platform::Runtime& runtime,
               std::vector<model::EventConfig> events) {  // NOLINT(performance-unnecessary-value-param)
  QFrame::MainGameManager::GetIn<EventParser>(runtime).ParseEvents(events);
}

void PlayEffect(platform::Runtime& runtime, const std::string& path) {
  QFrame::MainGameManager::GetIn<AudioManager>(runtime).PlaySoundEffect(path, 1.0f);
}

void ShowNotice(platform::Runtime& runtime, const std::string& text) {
  if (MainUI* screen = MainUI::FindIn(runtime)) {
    screen->Notify(text);
  } else {
    runtime.Log().Write(platform::LogLevel::Info, fmt::format("no message log in the scene for: {}", text));
  }
}

const model::MapElementModel* FindSpeaker(platform::Runtime& runtime, const std::string& tileID,
                                          const model::MapElementModel* fallback) {
  // The page's own pointer belongs to the load it was read in; once another mod is loaded it
  // must not be followed, so the current load is asked whenever there is one.
  const GameConfigDataManager* content = QFrame::MainGameManager::TryGetIn<GameConfigDataManager>(runtime);
  if (content == nullptr) return fallback;
  return content->GetElementById(tileID);
}

}  // namespace stairwise::dialogue
