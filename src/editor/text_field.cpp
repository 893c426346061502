// TextField: appending typed UTF-8 text, taking back whole characters, and the shown line.
#include "editor/text_field.h"

namespace editor {
namespace {

// The length of the UTF-8 sequence a lead byte starts; 0 for a byte that cannot start one.
std::size_t SequenceLength(unsigned char lead) {
  // Bytes 0x80 to 0xC1 and those above 0xF4 cannot start a sequence and fall through to 0.
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

std::size_t Utf8Length(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = SequenceLength(static_cast<unsigned char>(text[i]));
    bool whole = length > 0 && i + length <= text.size();
    for (std::size_t k = 1; whole && k < length; ++k) whole = IsContinuation(static_cast<unsigned char>(text[i + k]));
    if (whole) ++count;
    // A broken sequence is passed one byte at a time, so a good character right after it is still
    // found.
    i += whole ? length : 1;
  }
  return count;
}

// The starting text is taken whole, even beyond kMaxCharacters; the limit is applied in Type.
void TextField::Begin(std::string text) {
  text_ = std::move(text);
  composition_.clear();
}

void TextField::Type(std::string_view typed) {
  composition_.clear();
  // The limit counts characters, not bytes: at 39 one more fits, whether it has one byte or three.
  std::size_t characters = Utf8Length(text_);
  for (std::size_t i = 0; i < typed.size() && characters < kMaxCharacters;) {
    const auto lead = static_cast<unsigned char>(typed[i]);
    const std::size_t length = SequenceLength(lead);
    bool whole = length > 0 && i + length <= typed.size();
    for (std::size_t k = 1; whole && k < length; ++k) whole = IsContinuation(static_cast<unsigned char>(typed[i + k]));
    if (!whole) {
      ++i;
      continue;
    }
    // Control characters are stepped over without using up the limit.
    if (lead >= 0x20 && lead != 0x7F) {
      text_.append(typed.substr(i, length));
      ++characters;
    }
    i += length;
  }
}

void TextField::Backspace() {
  if (text_.empty()) return;
  // Starts at the last byte and walks back to the lead byte, two steps for a three-byte character.
  std::size_t end = text_.size() - 1;
  while (end > 0 && IsContinuation(static_cast<unsigned char>(text_[end]))) --end;
  text_.erase(end);
}

// The text "ab" while "ni" is being composed shows as ab[ni]|.
std::string TextField::Shown() const { return composition_.empty() ? text_ + "|" : text_ + "[" + composition_ + "]|"; }

}  // namespace editor
