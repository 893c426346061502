// Reading decimal number texts of content and scripts, with the game's rules and errors.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace model {

// A text that does not read as the number it should hold.
class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A decimal 32-bit signed integer: blanks around it and one leading sign are allowed, nothing else.
// Throws FormatError for any other text, a value outside 32 bits included.
std::int32_t ParseInt32(std::string_view text);

// A decimal number in single precision ('.' as decimal point, exponent allowed, blanks around it
// and a leading sign allowed). Throws FormatError for any other text or a value beyond float range.
float ParseSingle(std::string_view text);

// The same two, answering false instead of throwing.
bool TryParseInt32(std::string_view text, std::int32_t& value);
bool TryParseSingle(std::string_view text, float& value);

}  // namespace model
