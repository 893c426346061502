// The PNG codec under platform/png.h: libpng where the libraries are shared, SDL_image where they are linked
// statically.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/rgb_image.h"

struct SDL_Surface;

// A shared SDL_image brings the decoders of half a dozen formats with it, loaded at every start
// of the program; libpng is loaded anyway (the font library needs it), so PNG files are read and
// written with it directly. The browser build links SDL_image (STAIRWISE_PNG_WITH_SDL_IMAGE).
namespace platform::png_codec {

// The PNG file of a valid image; std::runtime_error when the encoder fails.
std::vector<std::uint8_t> EncodeRgb(const RgbImage& image);
// The surface of PNG bytes (freed with SDL_FreeSurface), or nullptr with the decoder's reason.
SDL_Surface* Decode(std::span<const std::uint8_t> bytes, std::string& problem);

}  // namespace platform::png_codec
