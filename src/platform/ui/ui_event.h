// UI events: lists of listeners that controls raise (a button's click, a scroll view's movement).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/connection.h"

namespace platform {

// Identifies one added listener, for RemoveListener; 0 is never a listener.
using ListenerId = std::uint64_t;

// An event with listeners called in the order they were added. Raising the event is separate
// from subscribing to it: controls call Invoke, users Add/RemoveListener.
//
// Connect is AddListener with a connection that removes the listener when it is destroyed, so a
// subscriber that keeps the connection is never called after it is gone.
//
// Changing the listeners from inside a listener is safe: a listener added during Invoke is
// first called by the next Invoke, and one removed during Invoke is not called if it has not
// been reached yet. An exception thrown by a listener leaves Invoke and skips the rest.
template <typename... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  UiEvent() = default;
  UiEvent(const UiEvent&) = delete;
  UiEvent& operator=(const UiEvent&) = delete;

  // Adds the listener and returns its id; an empty function is not added and gives 0.
  ListenerId AddListener(Listener listener) {
    if (!listener) return 0;
    const ListenerId id = ++lastId_;
    entries_.push_back({id, std::make_shared<const Listener>(std::move(listener))});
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
    for (Entry& entry : entries_) {
      if (entry.id == id && entry.listener) {
        entry.listener.reset();
        Compact();
        return true;
      }
    }
    return false;
  }
  void RemoveAllListeners() {
    for (Entry& entry : entries_) entry.listener.reset();
    Compact();
  }
  std::size_t ListenerCount() const {
    std::size_t count = 0;
    for (const Entry& entry : entries_) count += entry.listener ? 1 : 0;
    return count;
  }

  void Invoke(Args... args) {
    InvokeGuard guard(*this);
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
      // A copy of the pointer keeps the listener alive even if it removes itself while running.
      std::shared_ptr<const Listener> listener = entries_[i].listener;
      if (listener) (*listener)(args...);
    }
  }

 private:
  struct Entry {
    ListenerId id;
    std::shared_ptr<const Listener> listener;
  };
  struct InvokeGuard {
    explicit InvokeGuard(UiEvent& event) : owner(event) { ++owner.invoking_; }
    ~InvokeGuard() {
      --owner.invoking_;
      owner.Compact();
    }
    UiEvent& owner;
  };

  // Removed entries keep their slot while a walk is under way, so indices stay valid.
  void Compact() {
    if (invoking_ == 0) std::erase_if(entries_, [](const Entry& entry) { return !entry.listener; });
  }

  std::vector<Entry> entries_;
  ListenerId lastId_ = 0;
  int invoking_ = 0;
  LifeToken life_;
};

}  // namespace platform
