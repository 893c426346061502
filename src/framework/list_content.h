// ListContent and ListItem: a short list on screen with one row object per data element.
#pragma once

#include <memory>
#include <vector>

#include "framework/easy_behaviour.h"
#include "framework/extend_hierarchy.h"
#include "platform/field_visitor.h"
#include "platform/handle.h"
#include "platform/scene.h"
#include "platform/scene_loader.h"
#include "platform/scene_object.h"

namespace QFrame {

template <typename T>
class ListContent;

// One row of a ListContent: the element it shows and the list that made it. Subclasses call
// SetData first and then fill in their row.
template <typename T>
class ListItem : public EasyBehaviour {
 public:
  virtual void SetData(T value, ListContent<T>* list) {
    data = std::move(value);
    owner.Reset(list);
  }

  platform::Handle<ListContent<T>> owner;
  T data{};
};

// Makes a copy of the row template `uiItem` under `content` for each element. Meant for short
// lists rebuilt whole: ClearItem, then GenerateItem.
template <typename T>
class ListContent : public EasyBehaviour {
 public:
  platform::TemplateRef uiItem;
  platform::Handle<platform::SceneObject> content;

  // A new row for the element; nullptr when the template or the content is missing. A row whose
  // template has no ListItem<T> is made all the same, as the template has it.
  platform::SceneObject* AddItem(const T& value) {
    platform::SceneObject* parent = content.Get();
    if (parent == nullptr || !uiItem) return nullptr;
    platform::SceneObject* row = loader_.Instantiate(*uiItem.loaded, *parent);
    if (row == nullptr) return nullptr;
    if (auto* item = row->GetComponent<ListItem<T>>()) item->SetData(value, this);
    return row;
  }

  void GenerateItem(const std::vector<T>& values) {
    for (const T& value : values) AddItem(value);
  }

  // Destroys every row at once, last first.
  void ClearItem() {
    platform::SceneObject* parent = content.Get();
    if (parent == nullptr) return;
    Extend::ForeachChildrenInverted(*parent, [](platform::SceneObject& row) { row.GetScene().DestroyImmediate(row); });
  }

  void DescribeFields(platform::FieldVisitor& visitor) override {
    visitor.Field("uiItem", uiItem);
    visitor.Field("content", content);
  }

 private:
  platform::SceneLoader loader_;
};

}  // namespace QFrame
