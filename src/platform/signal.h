// Signals: lists of listeners that anyone may subscribe to and only the signal's owner may raise.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/connection.h"

namespace platform {

// Identifies one added listener, for RemoveListener; 0 is never a listener. Ids are unique in
// the process, so an id kept after its signal is gone never names a listener of another.
using ListenerId = std::uint64_t;

namespace signal_detail {
inline ListenerId NextListenerId() {
  static std::atomic<ListenerId> last{0};
  return ++last;
}
}  // namespace signal_detail

// Listeners called in the order they were added, each with the raised arguments. Subscribing is
// public; raising is private to `Owner` (a friend), so only the object the signal belongs to
// can say that the event happened.
//
// A subscription is an id (AddListener, RemoveListener) or a Connection (Connect), which removes
// its listener when destroyed. Either side may go first: a connection that outlives its signal
// does nothing when it ends, and a signal that outlives a connection no longer calls its listener.
//
// Listeners may change the subscriptions, or destroy the signal, while it is raised. A listener
// added during a raise is first called by the next one. What happens to one removed during a
// raise depends on how the owner raises: Raise skips it when it has not been reached yet (so a
// listener that tears down another subscriber never has it called afterwards), RaiseToSnapshot
// calls every listener that was there when the raise began. An exception thrown by a listener
// leaves the raise and skips the rest; the signal stays usable.
template <typename Owner, typename... Args>
class Signal {
 public:
  using Listener = std::function<void(const Args&...)>;

  Signal() = default;
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;
  ~Signal() { RemoveAllListeners(); }

  // Adds the listener and returns its id; an empty function is not added and gives 0.
  ListenerId AddListener(Listener listener) {
    if (!listener) return 0;
    const ListenerId id = signal_detail::NextListenerId();
    Writable().push_back(std::make_shared<Slot>(id, std::move(listener)));
    return id;
  }
  // Adds the listener for as long as the returned connection lives; an empty function gives an
  // empty connection.
  Connection Connect(Listener listener) {
    const ListenerId id = AddListener(std::move(listener));
    if (id == 0) return {};
    return Connection(life_, [this, id] { RemoveListener(id); });
  }
  // False when no listener has that id (already removed, or never added).
  bool RemoveListener(ListenerId id) {
    return RemoveLastWhere([id](const Slot& slot) { return slot.id == id; });
  }
  // Removes the last listener added for which `matches(listener)` holds; false when none does.
  template <typename Predicate>
  bool RemoveLastListenerWhere(const Predicate& matches) {
    return RemoveLastWhere([&matches](const Slot& slot) { return matches(slot.listener); });
  }
  void RemoveAllListeners() {
    for (const std::shared_ptr<Slot>& slot : *slots_) slot->removed = true;
    if (!slots_->empty()) slots_ = std::make_shared<Slots>();
  }
  std::size_t ListenerCount() const { return slots_->size(); }
  bool Empty() const { return slots_->empty(); }

 private:
  friend Owner;

  struct Slot {
    Slot(ListenerId slotId, Listener callable) : id(slotId), listener(std::move(callable)) {}
    ListenerId id;
    Listener listener;
    bool removed = false;
  };
  using Slots = std::vector<std::shared_ptr<Slot>>;

  // Calls the listeners; one removed during the raise is skipped if not reached yet.
  void Raise(const Args&... args) { Walk(true, args...); }
  // Calls the listeners there were when the raise began, also those removed since.
  void RaiseToSnapshot(const Args&... args) { Walk(false, args...); }

  // Walks a shared copy of the list: changes made meanwhile copy the list first, and the slots
  // walked (with their listeners) live until the walk ends, even if the signal does not.
  void Walk(bool skipRemoved, const Args&... args) {
    const std::shared_ptr<const Slots> walk = slots_;
    for (const std::shared_ptr<Slot>& slot : *walk) {
      if (!(skipRemoved && slot->removed)) slot->listener(args...);
    }
  }

  // The list to change: a copy first while a raise still walks it.
  Slots& Writable() {
    if (slots_.use_count() > 1) slots_ = std::make_shared<Slots>(*slots_);
    return *slots_;
  }

  template <typename Matches>
  bool RemoveLastWhere(const Matches& matches) {
    for (std::size_t i = slots_->size(); i-- > 0;) {
      if (!matches(*(*slots_)[i])) continue;
      (*slots_)[i]->removed = true;
      Slots& slots = Writable();
      slots.erase(slots.begin() + static_cast<std::ptrdiff_t>(i));
      return true;
    }
    return false;
  }

  std::shared_ptr<Slots> slots_ = std::make_shared<Slots>();
  LifeToken life_;
};

}  // namespace platform
