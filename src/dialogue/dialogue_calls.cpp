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

std::string ExpandText(const std::string& text) { return QFrame::MainGameManager::Get<EventParser>().ParseStr(text); }

bool ConditionsHold(const std::vector<model::ConditionConfig>& conditions) {
  return QFrame::MainGameManager::Get<EventParser>().ParseConditions(conditions);
}

// A copy: the events may replace the list they were read from (an option's events refill its entry).
void RunEvents(std::vector<model::EventConfig> events) {  // NOLINT(performance-unnecessary-value-param)
  QFrame::MainGameManager::Get<EventParser>().ParseEvents(events);
}

void PlayEffect(const std::string& path) { QFrame::MainGameManager::Get<AudioManager>().PlaySoundEffect(path, 1.0f); }

void ShowNotice(const std::string& text) {
  if (MainUI* screen = MainUI::Find()) {
    screen->Log(text);
  } else {
    platform::DiagnosticLog::InfoFormat("no message log in the scene for: {}", text);
  }
}

const model::MapElementModel* FindSpeaker(const std::string& tileID, const model::MapElementModel* fallback) {
  // The page's own pointer belongs to the load it was read in; once another mod is loaded it
  // must not be followed, so the current load is asked whenever there is one.
  const GameConfigDataManager* content = QFrame::MainGameManager::TryGet<GameConfigDataManager>();
  if (content == nullptr) return fallback;
  return content->GetElementById(tileID);
}

}  // namespace stairwise::dialogue
