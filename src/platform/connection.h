// Connections: subscriptions that end when their owner lets go of them.
#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace platform {

// The life of something listeners subscribe to (an event, a value, a message channel). Copying
// its owner gives the copy a life of its own: connections made on the original stay with it.
class LifeToken {
 public:
  LifeToken() = default;
  LifeToken(const LifeToken&) {}
  // Assigning keeps this object's own life: connections follow the object, not its value.
  LifeToken& operator=(const LifeToken&) { return *this; }  // NOLINT(bugprone-unhandled-self-assignment)

  std::weak_ptr<const void> Watch() const { return life_; }

 private:
  std::shared_ptr<const char> life_ = std::make_shared<const char>('\0');
};

// One subscription, move-only. It disconnects when destroyed, when Disconnect() is called or
// when another connection is moved into it; disconnecting twice, or after the thing subscribed
// to is gone, does nothing. An empty connection (default-constructed, moved from) holds nothing.
class [[nodiscard]] Connection {
 public:
  Connection() = default;
  // `disconnect` is called at most once, and only while `source` is still alive.
  Connection(const LifeToken& source, std::function<void()> disconnect)
      : source_(source.Watch()), disconnect_(std::move(disconnect)) {}
  ~Connection() { Disconnect(); }

  Connection(Connection&& other) noexcept
      : source_(std::move(other.source_)), disconnect_(std::exchange(other.disconnect_, nullptr)) {}
  Connection& operator=(Connection&& other) noexcept {
    if (this != &other) {
      Disconnect();
      source_ = std::move(other.source_);
      disconnect_ = std::exchange(other.disconnect_, nullptr);
    }
    return *this;
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  void Disconnect() {
    std::function<void()> disconnect = std::exchange(disconnect_, nullptr);
    if (disconnect && !source_.expired()) disconnect();
  }
  // True until disconnected (or until what it subscribed to is gone).
  bool Connected() const { return disconnect_ && !source_.expired(); }

 private:
  std::weak_ptr<const void> source_;
  std::function<void()> disconnect_;
};

}  // namespace platform
