// Readable names of C++ types: demangled where the compiler offers it.
#include "platform/type_name.h"

#include <cstdlib>
#include <memory>

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#define STAIRWISE_HAS_CXXABI 1
#endif

namespace platform {

std::string ReadableTypeName(const std::type_info& type) {
#ifdef STAIRWISE_HAS_CXXABI
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   std::free);
  if (status == 0 && demangled) return demangled.get();
#endif
  return type.name();
}

}  // namespace platform
