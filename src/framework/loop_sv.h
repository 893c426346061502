// LoopSV and LoopItem: a recycled vertical scroll list that keeps only the rows that fit, re-bound as it scrolls.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "framework/easy_behaviour.h"
#include "platform/component.h"
#include "platform/field_visitor.h"
#include "platform/handle.h"
#include "platform/scene_loader.h"
#include "platform/scene_object.h"
#include "platform/ui/scroll_view.h"

namespace QFrame {

// One pooled row of a LoopSV; SetData runs every time the list binds the row to an element.
template <typename T>
class LoopItem : public EasyBehaviour {
 public:
  virtual void SetData(const T& value) { data = value; }

  T data{};
};

// Sits on a vertical scroll view. Init builds a pool of ⌈view height ÷ row height⌉ + 1 copies
// of the row template S_item under S_content; ShowListData sizes the content for the elements
// and binds the pool; every scroll notification re-binds it, so pooled row k shows element
// _startIndex + k (hidden past the end). No row is created or destroyed after Init. The data
// list belongs to the caller and must outlive the binding.
template <typename T>
class LoopSV : public platform::Component {
 public:
  platform::TemplateRef S_item;
  platform::Handle<platform::SceneObject> S_content;
  platform::Handle<platform::ScrollView> _scrollView;
  std::int32_t _canShowItmeCount = 0;
  float _itemHeight = 0.0f;
  std::int32_t _startIndex = 0;
  const std::vector<T>* _itemDatas = nullptr;
  std::vector<platform::Handle<LoopItem<T>>> _items;

  void Init() {
    _items.clear();
    platform::SceneObject* content = S_content.Get();
    if (content == nullptr || !S_item) return;
    platform::SceneObject* first = loader_.Instantiate(*S_item.loaded, *content);
    if (first == nullptr) return;
    _itemHeight = first->Rect().size.y;
    const float viewHeight = Object().Rect().size.y;
    _canShowItmeCount = _itemHeight > 0.0f ? static_cast<std::int32_t>(std::ceil(viewHeight / _itemHeight)) + 1 : 1;
    for (std::int32_t k = 0; k < _canShowItmeCount; ++k) {
      platform::SceneObject* row = k == 0 ? first : loader_.Instantiate(*S_item.loaded, *content);
      if (row == nullptr) continue;
      row->SetActive(false);
      _items.emplace_back(row->GetComponent<LoopItem<T>>());
    }
    platform::SceneObject& holder = Object();  // a plain type, so that clang sees a template call below
    _scrollView.Reset(holder.GetComponent<platform::ScrollView>());
    if (platform::ScrollView* view = _scrollView.Get()) {
      const platform::Handle<LoopSV<T>> self(this);
      view->onValueChanged.AddListener([self](float) {
        if (LoopSV<T>* list = self.Get()) list->UpdateItmePos();
      });
    }
  }

  void ShowListData(const std::vector<T>& datas) {
    _itemDatas = &datas;
    if (platform::SceneObject* content = S_content.Get()) {
      content->Rect().size.y = _itemHeight * static_cast<float>(datas.size());
    }
    UpdateItmePos();
  }

  void UpdateItmePos() {
    if (_itemDatas == nullptr) return;
    const auto count = static_cast<std::int32_t>(_itemDatas->size());
    const platform::SceneObject* content = S_content.Get();
    const float contentY = content != nullptr ? content->Rect().position.y : 0.0f;
    const float first = _itemHeight > 0.0f ? std::floor(contentY / _itemHeight) : 0.0f;
    // Compared as floats: a content moved far away must not overflow the conversion.
    const float highest = static_cast<float>(std::max(count - _canShowItmeCount, 0));
    _startIndex = static_cast<std::int32_t>(std::max(std::min(first, highest), 0.0f));
    for (std::int32_t k = 0; k < static_cast<std::int32_t>(_items.size()); ++k) {
      LoopItem<T>* item = _items[static_cast<std::size_t>(k)].Get();
      if (item == nullptr) continue;
      const std::int32_t index = _startIndex + k;
      if (index < count) {
        item->Object().SetActive(true);
        item->Object().Rect().position.y = -_itemHeight * static_cast<float>(index);
        item->SetData((*_itemDatas)[static_cast<std::size_t>(index)]);
      } else {
        item->Object().SetActive(false);
      }
    }
  }

  void DescribeFields(platform::FieldVisitor& visitor) override {
    visitor.Field("S_item", S_item);
    visitor.Field("S_content", S_content);
  }

 private:
  platform::SceneLoader loader_;
};

}  // namespace QFrame
