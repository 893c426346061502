// DialogManager: the entry point of dialogues: start one by name or by pages, refresh it, end it.
#pragma once

#include <string>
#include <vector>

#include "framework/game_manager_base.h"
#include "model/dialog_models.h"
#include "platform/handle.h"
#include "state/game_config_data_manager.h"

class DialogPanel;

// The manager through which the game opens dialogues: the hero's talks and battle dialogues
// give pages, scripts and the main screen's buttons give names from the mod's dialogue table.
// It also owns the delayed reveal of pages with a showDelay (DialogPanel::ReflashPageView), so
// that delay outlives the panel being hidden.
//
// A dialogue name missing from the table is a DialogError (also written to the diagnostic
// log): nothing is shown and the caller stops there. So is a scene without a dialogue panel.
class DialogManager : public QFrame::GameManagerBase {
 public:
  // The scene's single dialogue panel.
  platform::Handle<DialogPanel> dialogPanel;

  // The loaded mod's dialogue table, dialogue name → DialogStruct; empty before a mod is loaded.
  const GameConfigDataManager::DialogTable& DialogsModel() const;

  // Shows page 0 of the pages, replacing any dialogue shown.
  void StartDialog(std::vector<model::DialogItem> dialogs);
  // Starts the dialogItems of the table entry dialogName.
  void StartDialog(const std::string& dialogName);
  // A copy of the dialogItems of the table entry dialogName.
  std::vector<model::DialogItem> FindDialog(const std::string& dialogName) const;
  // Shows the current page again (DialogPanel::ReflashPageView).
  void ReflashDialog();
  // Hides the panel at once; the current page's gameEvent does not run.
  void EndDialog();

  // Fields: dialogPanel.
  void DescribeFields(platform::FieldVisitor& visitor) override;

 private:
  DialogPanel& Panel() const;
};
