// SavePanel and SaveItem: the save and load panel, three pages of the automatic slot and five numbered slots.
#pragma once

#include <cstdint>
#include <string>

#include "framework/easy_behaviour.h"
#include "platform/handle.h"
#include "platform/png.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "state/game_run_time_data.h"
#include "state/save_data_model.h"

class GameConfigDataManager;

// One panel for saving and loading, in the mode the main screen sets before opening it
// ("Save" or "Load"). Page p (0…2) shows the automatic slot 0 and the slots 5p + 1 … 5p + 5.
// Every SaveItem below the panel is refreshed when the panel is shown and when the page changes.
class SavePanel : public QFrame::EasyBehaviour {
 public:
  static constexpr std::int32_t kPageCount = 3;
  // Numbered slots on a page, besides the automatic slot.
  static constexpr std::int32_t kSlotsPerPage = 5;

  platform::Handle<platform::Button> next_Btn;
  platform::Handle<platform::Button> last_Btn;
  platform::Handle<platform::Text> pageShow;
  platform::Handle<platform::Text> menuNameShow;
  // The page shown, 0…2; kept while the panel is closed.
  std::int32_t pageIndex = 0;
  // "Save" or "Load"; any other mode makes the slots do nothing.
  std::string currentMenuName;

  // Re-reads and redraws every slot below the panel, hidden ones included.
  void ReflashPanel();
  // The page buttons' usability and the page text "N/3" for page `value`.
  void SaveContentPage_OnValueSet(std::int32_t value);
  // Shows page `value` (kept within 0…2).
  void ShowPage(std::int32_t value);

  void DescribeFields(platform::FieldVisitor& visitor) override;

 protected:
  void OnCreate() override;
  void OnEnable() override;
};

// One slot on the save panel: position `index` on the page (0 the automatic slot, 1…5 the
// numbered ones). Its object carries the slot's button; the photo, name and date not set in
// the scene are its children "Photo", "Name" and "Date", and the panel is the nearest above.
class SaveItem : public QFrame::EasyBehaviour {
 public:
  std::int32_t index = 0;
  // The record read at the last refresh; the empty record for an empty or unreadable slot.
  SaveDataModel saveData;
  // What the last refresh found in the slot.
  SaveSlotState slotState = SaveSlotState::Empty;
  platform::Handle<platform::RawImage> savePhoto;
  platform::Handle<platform::Text> saveName;
  platform::Handle<platform::Text> date;
  // The saved game in words: its floor and the hero's hit points (child "Detail").
  platform::Handle<platform::Text> detail;
  platform::Handle<platform::Button> button;
  platform::Handle<SavePanel> savePanel;

  // The slot number: 0 for the automatic slot, else index + page × 5.
  std::int32_t PageIndex() const;
  // The slot's store key for the loaded mod.
  std::string SlotKey() const;
  // Re-reads the slot and redraws its name, date and photo.
  void ReflashItem();
  // What a tap on the slot does in the panel's mode.
  void OnClick();

  void DescribeFields(platform::FieldVisitor& visitor) override;

 protected:
  void OnCreate() override;

 private:
  void FindParts();
  // The name, detail and date lines of the slot as read.
  void ShowTexts(std::int32_t slot, const SaveSlotRead& read);
  void SaveHere();
  void LoadHere();
  // Shows the photo (a base64 PNG); "" shows a black picture, a photo that cannot be shown
  // (damaged, or larger than the screen) a grey one, with the reason in the diagnostic log.
  void ShowPhoto(const std::string& base64Png);
  // The largest photo shown: the screen's size.
  platform::PictureLimit PhotoLimit() const;
};
