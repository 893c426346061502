// ObservableValue: a value holder that notifies on every assignment and on real changes.
#pragma once

#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

#include "framework/action.h"
#include "platform/connection.h"

namespace QFrame {

// Holds one value of type T and raises three events when it is assigned through SetValue:
// OnValueSet(newValue) and OnValueSeting(oldValue, newValue) on every assignment, while Value()
// still returns the old value, then, only when the value really changes (T's ==), stores it and
// raises OnValueChanged(oldValue, newValue). Each event's listeners are copied when it is raised,
// so a listener that changes the subscriptions affects later assignments only; a listener may
// itself assign the value, and that nested assignment completes before the outer one goes on.
//
// Listeners are added and removed by identity (Add…/Remove…), or connected (Connect…): the
// returned connection removes exactly that registration when it is destroyed.
template <typename T>
class ObservableValue {
 public:
  using ValueChanged = Action<T, T>;
  using ValueSet = Action<T>;
  using ValueSeting = Action<T, T>;

  ObservableValue() = default;
  explicit ObservableValue(T value) : value_(std::move(value)) {}

  const T& Value() const { return value_; }

  void SetValue(T newValue) {
    const T oldValue = value_;
    onValueSet_.Raise(newValue);
    onValueSeting_.Raise(oldValue, newValue);
    if (oldValue == newValue) return;
    value_ = newValue;
    onValueChanged_.Raise(oldValue, newValue);
  }

  // Stores the value without calling any listener.
  void SetValueWithoutNotify(T newValue) { value_ = std::move(newValue); }

  // Calls the OnValueSet listeners with the current value; the value is unchanged.
  void ReSetValue() { onValueSet_.Raise(value_); }

  // Calls `onValueSet` once with the current value, then subscribes it to OnValueSet.
  void Banded(const ValueSet& onValueSet) {
    onValueSet(value_);
    onValueSet_.Add(onValueSet);
  }

  // Each event's listeners are called in the order added; a listener added twice is called
  // twice. A removal takes out the last occurrence and ignores a listener that is not there.
  void AddOnValueChanged(const ValueChanged& listener) { onValueChanged_.Add(listener); }
  void RemoveOnValueChanged(const ValueChanged& listener) { onValueChanged_.RemoveLast(listener); }
  void AddOnValueSet(const ValueSet& listener) { onValueSet_.Add(listener); }
  void RemoveOnValueSet(const ValueSet& listener) { onValueSet_.RemoveLast(listener); }
  void AddOnValueSeting(const ValueSeting& listener) { onValueSeting_.Add(listener); }
  void RemoveOnValueSeting(const ValueSeting& listener) { onValueSeting_.RemoveLast(listener); }

  platform::Connection ConnectOnValueChanged(const ValueChanged& listener) {
    return Connect(onValueChanged_, listener);
  }
  platform::Connection ConnectOnValueSet(const ValueSet& listener) { return Connect(onValueSet_, listener); }
  platform::Connection ConnectOnValueSeting(const ValueSeting& listener) { return Connect(onValueSeting_, listener); }

 private:
  // One event's listeners in the order added, each with the number it was added under.
  template <typename Listener>
  class Chain {
   public:
    std::uint64_t Add(const Listener& listener) {
      entries_.push_back({++lastId_, listener});
      return lastId_;
    }
    void RemoveLast(const Listener& listener) {
      for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (it->listener == listener) {
          entries_.erase(std::next(it).base());
          return;
        }
      }
    }
    void Remove(std::uint64_t id) {
      std::erase_if(entries_, [id](const Entry& entry) { return entry.id == id; });
    }
    template <typename... Values>
    void Raise(const Values&... values) const {
      if (entries_.empty()) return;
      const std::vector<Entry> listeners = entries_;
      for (const Entry& entry : listeners) entry.listener(values...);
    }

   private:
    struct Entry {
      std::uint64_t id;
      Listener listener;
    };
    std::vector<Entry> entries_;
    std::uint64_t lastId_ = 0;
  };

  template <typename Listener>
  platform::Connection Connect(Chain<Listener>& chain, const Listener& listener) {
    const std::uint64_t id = chain.Add(listener);
    return platform::Connection(life_, [&chain, id] { chain.Remove(id); });
  }

  T value_{};
  Chain<ValueChanged> onValueChanged_;
  Chain<ValueSet> onValueSet_;
  Chain<ValueSeting> onValueSeting_;
  platform::LifeToken life_;
};

}  // namespace QFrame
