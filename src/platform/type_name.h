// Readable names of C++ types, for messages.
#pragma once

#include <string>
#include <typeinfo>

namespace platform {

// The full name of a type as written in code ("QFrame::InputManager"); the compiler's own
// name where it cannot be made readable.
std::string ReadableTypeName(const std::type_info& type);

template <typename T>
std::string TypeNameOf() {
  return ReadableTypeName(typeid(T));
}

}  // namespace platform
