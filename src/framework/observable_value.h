// ObservableValue: a value holder that notifies on every assignment and on real changes.
#pragma once

#include <utility>

#include "framework/action.h"
#include "platform/connection.h"
#include "platform/signal.h"

namespace QFrame {

// Holds one value of type T and raises three events when it is assigned through SetValue:
// OnValueSet(newValue) and OnValueSeting(oldValue, newValue) on every assignment, while Value()
// still returns the old value, then, only when the value really changes (T's ==), stores it and
// raises OnValueChanged(oldValue, newValue). Each event is a signal raised to the listeners it
// had when raised, so a listener that changes the subscriptions affects later assignments only;
// a listener may itself assign the value, and that nested assignment completes before the outer
// one goes on.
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
    onValueSet_.RaiseToSnapshot(newValue);
    onValueSeting_.RaiseToSnapshot(oldValue, newValue);
    if (oldValue == newValue) return;
    value_ = newValue;
    onValueChanged_.RaiseToSnapshot(oldValue, newValue);
  }

  // Stores the value without calling any listener.
  void SetValueWithoutNotify(T newValue) { value_ = std::move(newValue); }

  // Calls the OnValueSet listeners with the current value; the value is unchanged.
  void ReSetValue() { onValueSet_.RaiseToSnapshot(value_); }

  // Calls `onValueSet` once with the current value, then subscribes it to OnValueSet.
  void Banded(const ValueSet& onValueSet) {
    onValueSet(value_);
    onValueSet_.AddListener(onValueSet);
  }

  // Each event's listeners are called in the order added; a listener added twice is called
  // twice. A removal takes out the last occurrence and ignores a listener that is not there.
  void AddOnValueChanged(const ValueChanged& listener) { onValueChanged_.AddListener(listener); }
  void RemoveOnValueChanged(const ValueChanged& listener) { RemoveLast(onValueChanged_, listener); }
  void AddOnValueSet(const ValueSet& listener) { onValueSet_.AddListener(listener); }
  void RemoveOnValueSet(const ValueSet& listener) { RemoveLast(onValueSet_, listener); }
  void AddOnValueSeting(const ValueSeting& listener) { onValueSeting_.AddListener(listener); }
  void RemoveOnValueSeting(const ValueSeting& listener) { RemoveLast(onValueSeting_, listener); }

  platform::Connection ConnectOnValueChanged(const ValueChanged& listener) { return onValueChanged_.Connect(listener); }
  platform::Connection ConnectOnValueSet(const ValueSet& listener) { return onValueSet_.Connect(listener); }
  platform::Connection ConnectOnValueSeting(const ValueSeting& listener) { return onValueSeting_.Connect(listener); }

 private:
  template <typename... Values>
  using Event = platform::Signal<ObservableValue, Values...>;

  // Takes out the last registration of `listener` (Action identity), if there is one.
  template <typename... Values>
  static void RemoveLast(Event<Values...>& event, const Action<Values...>& listener) {
    event.RemoveLastListenerWhere([&listener](const typename Event<Values...>::Listener& added) {
      const auto* action = added.template target<Action<Values...>>();
      return action != nullptr && *action == listener;
    });
  }

  T value_{};
  Event<T, T> onValueChanged_;
  Event<T> onValueSet_;
  Event<T, T> onValueSeting_;
};

}  // namespace QFrame
