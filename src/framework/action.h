// Action: a listener callable with an identity, so the same listener can be found and removed.
#pragma once

#include <array>
#include <atomic>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace QFrame {

// A callable taking Args... and returning nothing, with an identity that decides equality:
// - made from an object and a member function (`Action<int>(this, &Foo::OnValue)`): equal to
//   every Action made from the same object and the same member function;
// - made from a plain function pointer: equal to every Action of the same function;
// - made from any other callable (a lambda, a std::function): given a fresh identity at
//   construction, so it is equal only to itself and its copies.
// Empty Actions (default-constructed) are equal to each other and test false.
//
// Arguments are passed as `const Args&...`; a listener may take each parameter as `T` or
// `const T&`. Args are plain value types (`Action<PlayerAttributes>`, never
// `Action<const PlayerAttributes&>`), so one signature has one Action type.
template <typename... Args>
class Action {
 public:
  Action() = default;

  // A member function of `object`; the object must outlive every call.
  template <typename T, typename Method>
  requires std::is_member_function_pointer_v<Method> && std::invocable<Method, T*, const Args&...> Action(T* object,
                                                                                                          Method method)
      : call_([object, method](const Args&... args) { std::invoke(method, object, args...); }), object_(object) {
    StoreTarget(method);
  }

  // Any other callable; see the class comment for its identity. Implicit, so a lambda can be
  // passed where an Action is expected.
  template <typename F>
  // NOLINTNEXTLINE(bugprone-forwarding-reference-overload): the constraint leaves copies and moves to the above
  requires(!std::same_as<std::remove_cvref_t<F>, Action>) && std::invocable<std::decay_t<F>&, const Args&...> Action(
                                                                 F&& callable)
      : call_(std::forward<F>(callable)) {
    using Decayed = std::decay_t<F>;
    if constexpr (std::is_pointer_v<Decayed> && std::is_function_v<std::remove_pointer_t<Decayed>>) {
      StoreTarget(static_cast<Decayed>(callable));
    } else {
      uniqueId_ = NextUniqueId();
    }
  }

  void operator()(const Args&... args) const { call_(args...); }

  explicit operator bool() const { return static_cast<bool>(call_); }

  bool operator==(const Action& other) const {
    if (uniqueId_ != 0 || other.uniqueId_ != 0) return uniqueId_ == other.uniqueId_;
    if (targetType_ == nullptr || other.targetType_ == nullptr) {
      return targetType_ == other.targetType_ && static_cast<bool>(call_) == static_cast<bool>(other.call_);
    }
    return object_ == other.object_ && *targetType_ == *other.targetType_ && targetEquals_(target_, other.target_);
  }

 private:
  // Room for a member function pointer (two words on the ABIs we build for) or a function pointer.
  using TargetBytes = std::array<unsigned char, 2 * sizeof(void*)>;

  template <typename Target>
  void StoreTarget(Target target) {
    static_assert(sizeof(Target) <= sizeof(TargetBytes), "member function pointer too large");
    std::memcpy(target_.data(), &target, sizeof(Target));
    targetType_ = &typeid(Target);
    targetEquals_ = [](const TargetBytes& left, const TargetBytes& right) {
      Target leftTarget;
      Target rightTarget;
      std::memcpy(&leftTarget, left.data(), sizeof(Target));
      std::memcpy(&rightTarget, right.data(), sizeof(Target));
      return leftTarget == rightTarget;
    };
  }

  static std::uint64_t NextUniqueId() {
    static std::atomic<std::uint64_t> lastId{0};
    return ++lastId;
  }

  std::function<void(const Args&...)> call_;
  // Identity of a callable without a natural one; 0 for the other kinds.
  std::uint64_t uniqueId_ = 0;
  // Identity of a member or plain function: the object (null for a plain function) and the target.
  const void* object_ = nullptr;
  const std::type_info* targetType_ = nullptr;
  bool (*targetEquals_)(const TargetBytes&, const TargetBytes&) = nullptr;
  TargetBytes target_{};
};

}  // namespace QFrame
