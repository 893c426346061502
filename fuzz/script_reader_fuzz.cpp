// Fuzz target: the event and condition script reader.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "script/script_reader.h"

// Both readers get the same text, each in its own try block, so an exception from ReadEvent does
// not keep ReadCondition from running.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    script::ReadEvent(text);
  } catch (const std::exception&) {}
  try {
    script::ReadCondition(text);
  } catch (const std::exception&) {}
  return 0;
}
