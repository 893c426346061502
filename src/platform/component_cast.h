// ComponentCast: dynamic_cast of components, answered from a table of the dynamic types seen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

namespace platform {

// The same answer as dynamic_cast<T*>(from), for objects of a polymorphic base (components,
// managers). Lookups walk many components per frame, and a failed dynamic_cast compares type
// names along the whole class hierarchy; here each dynamic type is cast once, and the answer
// (where the T part lies inside an object of that type, or that it has none) is kept per thread.
// The offset of a base inside a complete object is the same for every object of one type.
template <typename T, typename Base>
T* ComponentCast(Base* from) {
  if (from == nullptr) return nullptr;
  static constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN;
  // A small direct-mapped table in front of the full one: most lookups are one compare.
  struct Recent {
    const std::type_info* type = nullptr;
    std::ptrdiff_t offset = kNotA;
  };
  static constexpr std::size_t kRecent = 128;
  thread_local Recent recent[kRecent];
  thread_local std::unordered_map<const std::type_info*, std::ptrdiff_t> offsets;
  const std::type_info* type = &typeid(*from);
  Recent& slot = recent[(reinterpret_cast<std::uintptr_t>(type) >> 3) % kRecent];
  if (slot.type != type) {
    auto known = offsets.find(type);
    if (known == offsets.end()) {
      T* cast = dynamic_cast<T*>(from);
      const std::ptrdiff_t offset =
          cast == nullptr ? kNotA : reinterpret_cast<const char*>(cast) - reinterpret_cast<const char*>(from);
      known = offsets.emplace(type, offset).first;
    }
    slot = {type, known->second};
  }
  if (slot.offset == kNotA) return nullptr;
  using Byte = std::conditional_t<std::is_const_v<Base>, const char, char>;
  return reinterpret_cast<T*>(reinterpret_cast<Byte*>(from) + slot.offset);
}

}  // namespace platform
