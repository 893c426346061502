// ObservableValue: a value holder that notifies on every assignment and on real changes.
#pragma once

#include <iterator>
#include <utility>
#include <vector>

#include "framework/action.h"

namespace QFrame {

// Holds one value of type T and raises three events when it is assigned through SetValue:
// OnValueSet(newValue) and OnValueSeting(oldValue, newValue) on every assignment, while Value()
// still returns the old value, then, only when the value really changes (T's ==), stores it and
// raises OnValueChanged(oldValue, newValue). Each event's listeners are copied when it is raised,
// so a listener that changes the subscriptions affects later assignments only; a listener may
// itself assign the value, and that nested assignment completes before the outer one goes on.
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
    Raise(onValueSet_, newValue);
    Raise(onValueSeting_, oldValue, newValue);
    if (oldValue == newValue) return;
    value_ = newValue;
    Raise(onValueChanged_, oldValue, newValue);
  }

  // Stores the value without calling any listener.
  void SetValueWithoutNotify(T newValue) { value_ = std::move(newValue); }

  // Calls the OnValueSet listeners with the current value; the value is unchanged.
  void ReSetValue() { Raise(onValueSet_, value_); }

  // Calls `onValueSet` once with the current value, then subscribes it to OnValueSet.
  void Banded(const ValueSet& onValueSet) {
    onValueSet(value_);
    onValueSet_.push_back(onValueSet);
  }

  // Each event's listeners are called in the order added; a listener added twice is called
  // twice. A removal takes out the last occurrence and ignores a listener that is not there.
  void AddOnValueChanged(const ValueChanged& listener) { onValueChanged_.push_back(listener); }
  void RemoveOnValueChanged(const ValueChanged& listener) { RemoveLast(onValueChanged_, listener); }
  void AddOnValueSet(const ValueSet& listener) { onValueSet_.push_back(listener); }
  void RemoveOnValueSet(const ValueSet& listener) { RemoveLast(onValueSet_, listener); }
  void AddOnValueSeting(const ValueSeting& listener) { onValueSeting_.push_back(listener); }
  void RemoveOnValueSeting(const ValueSeting& listener) { RemoveLast(onValueSeting_, listener); }

 private:
  template <typename Listener, typename... Values>
  static void Raise(const std::vector<Listener>& chain, const Values&... values) {
    if (chain.empty()) return;
    const std::vector<Listener> listeners = chain;
    for (const Listener& listener : listeners) listener(values...);
  }

  template <typename Listener>
  static void RemoveLast(std::vector<Listener>& chain, const Listener& listener) {
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      if (*it == listener) {
        chain.erase(std::next(it).base());
        return;
      }
    }
  }

  T value_{};
  std::vector<ValueChanged> onValueChanged_;
  std::vector<ValueSet> onValueSet_;
  std::vector<ValueSeting> onValueSeting_;
};

}  // namespace QFrame
