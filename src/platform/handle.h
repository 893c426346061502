// Weak handles: references to scene objects and components that read as empty once the target is destroyed.
#pragma once

#include <memory>
#include <utility>

namespace platform {

// Something a weak handle can point at. The life token is dropped when the thing is destroyed
// (not when its memory is released), so every handle to it reads as empty from then on.
class Trackable {
 public:
  Trackable() = default;
  Trackable(const Trackable&) = delete;
  Trackable& operator=(const Trackable&) = delete;
  virtual ~Trackable() = default;

  bool IsAlive() const { return life_ != nullptr; }

 protected:
  void EndLife() { life_.reset(); }
  // A new life token for a thing reused in place of a new one: handles taken from now on reach
  // it through the new token; handles taken before read as empty, as for a destroyed thing,
  // once the returned old token is dropped.
  std::shared_ptr<char> RenewLife() {
    if (life_ == nullptr) return nullptr;
    return std::exchange(life_, std::make_shared<char>('\0'));
  }

 private:
  template <typename T>
  friend class Handle;
  std::shared_ptr<char> life_ = std::make_shared<char>('\0');
};

// A weak reference to a Trackable of type T (a scene object or a component). Never keep a raw
// pointer across frames: keep a Handle and call Get() each time.
template <typename T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* target) { Reset(target); }
  template <typename U>
  Handle(const Handle<U>& other) : target_(other.target_), life_(other.life_) {}

  // The target, or nullptr once it was destroyed (or when the handle was never set).
  T* Get() const { return life_.expired() ? nullptr : target_; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }

  void Reset(T* target = nullptr) {
    target_ = target;
    life_.reset();
    if (target != nullptr) life_ = static_cast<const Trackable*>(target)->life_;
  }

  bool operator==(const Handle& other) const { return Get() == other.Get(); }
  bool operator==(const T* other) const { return Get() == other; }

 private:
  template <typename U>
  friend class Handle;
  T* target_ = nullptr;
  std::weak_ptr<char> life_;
};

}  // namespace platform
