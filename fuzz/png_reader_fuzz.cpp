// Fuzz target: the PNG reader with its size limit; the first byte chooses the limit, the rest is the file.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include <SDL_surface.h>

#include "platform/png.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // Small limits as often as the sprite limit, so that both sides of the check are reached.
  const platform::PictureLimit limits[] = {{1, 1}, {64, 64}, {540, 960}, platform::kSpriteLimit};
  const platform::PictureLimit limit = limits[data[0] % 4];
  const std::span<const std::uint8_t> bytes(data + 1, size - 1);

  std::string problem;
  const std::optional<platform::RgbImage> image = platform::DecodePng(bytes, limit, &problem);
  // Whatever the bytes, a picture beyond the limit never comes out, and a refusal says why.
  if (image && (image->width > limit.width || image->height > limit.height || !image->IsValid())) __builtin_trap();
  if (!image && problem.empty()) __builtin_trap();
  if (SDL_Surface* surface = platform::DecodePngSurface(bytes, limit, problem)) SDL_FreeSurface(surface);
  return 0;
}
