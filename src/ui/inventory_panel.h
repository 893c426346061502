// InventoryPanel and InventoryItem: the items the hero carries, described on a first tap and used on a second.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "framework/i_singleton_select.h"
#include "framework/list_content.h"
#include "model/map_element_model.h"
#include "platform/handle.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

// An inventory entry: the item's tileID and how many are carried.
using InventoryEntry = std::pair<std::string, std::int32_t>;

// Rebuilt whenever it is shown, one row per inventory entry in the inventory's order (rows of
// items not shown in the package are hidden). Tapping a row selects it and describes its item;
// tapping the selected Tool uses it when its use conditions hold (its events run, one is
// consumed and the panel closes), else its cannotUseNotice goes to the message log.
class InventoryPanel : public QFrame::ListContent<InventoryEntry> {
 public:
  platform::Handle<platform::Image> S_Icon;
  platform::Handle<platform::Text> S_Name;
  platform::Handle<platform::Text> S_Discribe;
  platform::Handle<platform::SceneObject> S_IntroducePanel;
  platform::Handle<platform::Text> S_UseNotice;
  // The rows shown are laid out in a grid from the top of the content: `columns` per line,
  // one cell of `cellSize` each. The content takes the grid's height, so a scroll view above it
  // reaches every line; opening the panel shows the first line.
  std::int32_t columns = 5;
  // Shown while no row is (a scene choice; may be left unset).
  platform::Handle<platform::SceneObject> emptyNotice;
  platform::Vector2 cellSize{200.0f, 200.0f};

  // Describes the item and makes `select` the one selected row.
  void OnSelect(const model::MapElementModel& propModel, QFrame::ISingletonSelect* select);
  // Uses one of the Tool; false (with its notice logged) when its use conditions fail.
  bool UseProp(const model::MapElementModel& propModel);

  void DescribeFields(platform::FieldVisitor& visitor) override;

 protected:
  void OnEnable() override;

 private:
  void LayOutRows();

  QFrame::ISingletonSelect* lastSelect = nullptr;
  platform::Handle<platform::Component> lastSelectRow;
};

// One row of the inventory: the item's icon, its count for a Tool, a frame while selected.
class InventoryItem : public QFrame::ListItem<InventoryEntry>, public QFrame::ISingletonSelect {
 public:
  platform::Handle<platform::Image> S_Icon;
  platform::Handle<platform::Text> S_Count;
  platform::Handle<platform::Image> S_OutLine;
  platform::Handle<platform::Button> S_Btn;
  const model::MapElementModel* prop = nullptr;
  bool isSelecting = false;

  void SetData(InventoryEntry value, QFrame::ListContent<InventoryEntry>* list) override;
  void OnSelect() override;
  void DisSelect() override;
  // A tap on the row.
  void OnClick();

  void DescribeFields(platform::FieldVisitor& visitor) override;

 protected:
  void OnCreate() override;
};
