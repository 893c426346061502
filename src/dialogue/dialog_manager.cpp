// DialogManager: looking up named dialogues and driving the scene's dialogue panel.
#include "dialogue/dialog_manager.h"

#include <utility>

#include <fmt/format.h>

#include "dialogue/dialog_panel.h"
#include "dialogue/dialogue_error.h"
#include "platform/field_visitor.h"

// The empty table is static so that the returned reference stays valid after the call. With it, a
// lookup before loading finds no entry and fails like that of an unknown name.
const GameConfigDataManager::DialogTable& DialogManager::DialogsModel() const {
  static const GameConfigDataManager::DialogTable kNoDialogues;
  const std::optional<GameConfigDataManager::DialogTable>& loaded = Get<GameConfigDataManager>().dialogsModel;
  return loaded ? *loaded : kNoDialogues;
}

void DialogManager::StartDialog(std::vector<model::DialogItem> dialogs) { Panel().StartDialog(std::move(dialogs)); }

// The lookup comes first, so an unknown name fails before the panel is touched and a dialogue
// already showing stays.
void DialogManager::StartDialog(const std::string& dialogName) { StartDialog(FindDialog(dialogName)); }

std::vector<model::DialogItem> DialogManager::FindDialog(const std::string& dialogName) const {
  const model::DialogStruct* entry = DialogsModel().Find(dialogName);
  if (entry == nullptr) {
    stairwise::dialogue::Fail(fmt::format("the dialogue \"{}\" is not in the dialogue table", dialogName));
  }
  return entry->dialogItems;
}

void DialogManager::ReflashDialog() { Panel().ReflashPageView(); }

void DialogManager::EndDialog() { Panel().Object().SetActive(false); }

// Resolves the handle on each call and fails on null, so the methods above can use the reference
// unchecked. Even EndDialog therefore fails in a scene without a panel.
DialogPanel& DialogManager::Panel() const {
  DialogPanel* panel = dialogPanel.Get();
  if (panel == nullptr) stairwise::dialogue::Fail("the scene has no dialogue panel (DialogManager.dialogPanel)");
  return *panel;
}

void DialogManager::DescribeFields(platform::FieldVisitor& visitor) { visitor.Field("dialogPanel", dialogPanel); }
