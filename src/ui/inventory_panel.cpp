// InventoryPanel and InventoryItem: rebuilding the rows, selecting one, and using a Tool.
#include "ui/inventory_panel.h"

#include "framework/extend_hierarchy.h"
#include "map/hero_reference.h"
#include "map/player.h"
#include "platform/field_visitor.h"
#include "script/event_parser.h"
#include "state/game_config_data_manager.h"
#include "state/game_run_time_data.h"
#include "ui/main_ui.h"

// ---- InventoryPanel ----------------------------------------------------------------------------

void InventoryPanel::OnEnable() {
  if (platform::SceneObject* introduction = S_IntroducePanel.Get()) introduction->SetActive(false);
  // The selection is forgotten before ClearItem, because lastSelect is a plain pointer to a row of
  // the old list and must not be used once the rows are rebuilt.
  lastSelect = nullptr;
  lastSelectRow.Reset();
  ClearItem();
  const model::PlayerAttributes& hero = GetManager<GameRunTimeData>().playerAttributes;
  // The entries are copied out in inventory order, which becomes the order of the rows. A hero
  // without an inventory gives an empty list and so the empty notice.
  std::vector<InventoryEntry> entries;
  if (hero.inventory) {
    for (const auto& [tileID, count] : *hero.inventory) entries.emplace_back(tileID, count);
  }
  GenerateItem(entries);
  LayOutRows();
}

// Must run after GenerateItem, since it is InventoryItem::SetData that hides the rows which get no
// cell. A column count of zero or less returns early, which also keeps the divisions below valid.
void InventoryPanel::LayOutRows() {
  platform::SceneObject* parent = content.Get();
  if (parent == nullptr || columns <= 0) return;
  std::int32_t shown = 0;
  QFrame::Extend::ForeachChildren(*parent, [this, &shown](platform::SceneObject& row) {
    // A hidden row does not advance the counter, so the visible ones close up without gaps.
    if (!row.ActiveSelf()) return;
    const std::int32_t column = shown % columns;
    const std::int32_t line = shown / columns;
    row.Rect().position = {(static_cast<float>(column) - static_cast<float>(columns - 1) * 0.5f) * cellSize.x,
                           -cellSize.y * (static_cast<float>(line) + 0.5f)};
    ++shown;
  });
  // Rounds up, so a partly filled line counts in full: 11 rows in 5 columns give 15 / 5 = 3 lines,
  // and no rows give 0.
  const std::int32_t lines = (shown + columns - 1) / columns;
  parent->Rect().size.y = static_cast<float>(lines) * cellSize.y;
  parent->Rect().position.y = 0.0f;
  if (platform::SceneObject* empty = emptyNotice.Get()) empty->SetActive(shown == 0);
}

void InventoryPanel::OnSelect(const model::MapElementModel& propModel, QFrame::ISingletonSelect* select) {
  if (platform::SceneObject* introduction = S_IntroducePanel.Get()) introduction->SetActive(true);
  if (platform::Image* icon = S_Icon.Get()) icon->SetSprite(propModel.icon);
  if (platform::Text* name = S_Name.Get()) name->text = propModel.showName;
  if (platform::Text* description = S_Discribe.Get()) {
    description->text = GetManager<EventParser>().ParseStr(propModel.propAttributes.discribe);
  }
  if (platform::Text* notice = S_UseNotice.Get()) {
    notice->Object().SetActive(propModel.propAttributes.propType == model::PropType::Tool);
  }
  // The row selected before may have gone with a rebuild; only a live one is unmarked.
  if (lastSelect != nullptr && lastSelectRow) lastSelect->DisSelect();
  // The old row was unmarked first, so selecting the same row again still ends with it marked.
  lastSelect = select;
  // The handle tells whether the row behind lastSelect still exists, which the plain pointer
  // cannot. A selectable that is not a component leaves it empty and is not unmarked later.
  lastSelectRow.Reset(dynamic_cast<platform::Component*>(select));
  if (select != nullptr) select->OnSelect();
}

// When the conditions fail, neither the count nor the panel changes, so the player can read on or
// pick another item.
bool InventoryPanel::UseProp(const model::MapElementModel& propModel) {
  EventParser& events = GetManager<EventParser>();
  if (!events.ParseConditions(propModel.propAttributes.useConditions)) {
    if (MainUI* screen = MainUI::FindIn(GetScene().Runtime())) screen->Notify(propModel.propAttributes.cannotUseNotice);
    return false;
  }
  // Started before the count drops and the panel closes; events that wait go on after it.
  events.ParseEvents(propModel.propAttributes.useEvents);
  // The hero object does the counting when there is one; otherwise the live state is edited
  // directly. There a count of 2 becomes 1 and stays, while a count of 1 drops to 0 and the entry
  // is removed.
  if (Player* hero = HeroReference::Of(GetScene().Runtime())) {
    hero->ReduceItem(propModel.tileID, 1);
  } else if (auto& inventory = GetManager<GameRunTimeData>().playerAttributes.inventory) {
    if (std::int32_t* count = inventory->Find(propModel.tileID); count != nullptr && --*count <= 0) {
      inventory->Remove(propModel.tileID);
    }
  }
  // The rows are not updated here; the new count appears when the panel is next shown, as OnEnable
  // rebuilds them.
  Object().SetActive(false);
  return true;
}

void InventoryPanel::DescribeFields(platform::FieldVisitor& visitor) {
  ListContent::DescribeFields(visitor);
  visitor.Field("S_Icon", S_Icon);
  visitor.Field("S_Name", S_Name);
  visitor.Field("S_Discribe", S_Discribe);
  visitor.Field("S_IntroducePanel", S_IntroducePanel);
  visitor.Field("S_UseNotice", S_UseNotice);
  visitor.Field("emptyNotice", emptyNotice);
  visitor.Field("columns", columns);
  visitor.Field("cellSize", cellSize);
}

// ---- InventoryItem -----------------------------------------------------------------------------

void InventoryItem::OnCreate() {
  // A button assigned in the scene wins; the one on the row's own object is only a fallback.
  if (!S_Btn) S_Btn.Reset(Object().GetComponent<platform::Button>());
  const platform::Handle<InventoryItem> self(this);
  if (platform::Button* area = S_Btn.Get()) {
    area->onClick.AddListener([self] {
      if (InventoryItem* row = self.Get()) row->OnClick();
    });
  }
}

// The base call comes first because the value is moved into it and the lookup below reads the id
// from `data`.
void InventoryItem::SetData(InventoryEntry value, QFrame::ListContent<InventoryEntry>* list) {
  ListItem::SetData(std::move(value), list);
  prop = GetManager<GameConfigDataManager>().GetElementById(data.first);
  // An item the mod no longer knows has nothing to show.
  if (prop == nullptr || !prop->propAttributes.showInPackage) {
    // This is what makes LayOutRows pass over the row.
    Object().SetActive(false);
    return;
  }
  if (platform::Image* icon = S_Icon.Get()) icon->SetSprite(prop->icon);
  if (platform::Text* count = S_Count.Get()) {
    // Item types other than Tool and Constant leave the count text untouched.
    if (prop->propAttributes.propType == model::PropType::Tool) {
      count->text = std::to_string(data.second);
    } else if (prop->propAttributes.propType == model::PropType::Constant) {
      count->text.clear();
    }
  }
}

void InventoryItem::OnSelect() {
  // Set whether or not the row has a frame, because OnClick goes by this flag and not by what is
  // visible.
  isSelecting = true;
  if (platform::Image* frame = S_OutLine.Get()) frame->Object().SetActive(true);
}

void InventoryItem::DisSelect() {
  isSelecting = false;
  if (platform::Image* frame = S_OutLine.Get()) frame->Object().SetActive(false);
}

// The first tap selects and a further tap on the same row uses the item. For anything but a Tool
// the further tap does nothing and the row stays selected. A row whose owner is not an
// InventoryPanel ignores taps.
void InventoryItem::OnClick() {
  auto* panel = dynamic_cast<InventoryPanel*>(owner.Get());
  if (panel == nullptr || prop == nullptr) return;
  if (!isSelecting) {
    panel->OnSelect(*prop, this);
    return;
  }
  if (prop->propAttributes.propType != model::PropType::Tool) return;
  panel->UseProp(*prop);
}

void InventoryItem::DescribeFields(platform::FieldVisitor& visitor) {
  visitor.Field("S_Icon", S_Icon);
  visitor.Field("S_Count", S_Count);
  visitor.Field("S_OutLine", S_OutLine);
  visitor.Field("S_Btn", S_Btn);
}
