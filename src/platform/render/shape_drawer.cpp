// The shape drawer: rectangles, rounded corners as smooth masks, line segments as quads.
#include "platform/render/shape_drawer.h"

#include <algorithm>
#include <cmath>

namespace platform {

// Turns filled boxes, rounded boxes and thick lines into commands on the draw list. A rounded box
// is split into three plain rectangles, gathered in rects_ and sent by Flush, and four corner
// squares drawn from one cached mask that is mirrored and tinted. Line segments become pairs of
// triangles in vertices_, also sent by Flush. The gathered rectangles share a single colour, so
// they have to be flushed before a shape of another colour is begun.
SDL_Color ToSdlColor(Color color) {
  // Clamping comes before the narrowing cast, which would otherwise wrap: 1.2 gives 306, which as
  // a byte is 50. Rounding takes 0.5 to 128.
  auto byte = [](float value) { return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); };
  return {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
}

void ShapeDrawer::FillRect(const SDL_FRect& rect, Color color) {
  const SDL_Color c = ToSdlColor(color);
  // Alpha is tested after conversion to a byte, so anything below about 0.002 counts as invisible.
  if (c.a == 0 || rect.w <= 0.0f || rect.h <= 0.0f) return;
  list_.FillRect(rect, c);
}

void ShapeDrawer::AddQuad(SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, SDL_FPoint d, SDL_Color color) {
  const SDL_FPoint none{0.0f, 0.0f};
  // Two triangles, a-b-c and a-c-d, share the diagonal from a to c, so the corners must be given
  // in order around the quad.
  for (SDL_FPoint point : {a, b, c, a, c, d}) vertices_.push_back({point, color, none});
}

ShapeDrawer::~ShapeDrawer() {
  // The masks belong to the drawer, which must go before its renderer: SDL_DestroyRenderer frees
  // the remaining textures itself.
  for (const auto& [radius, mask] : cornerMasks_) {
    if (mask != nullptr) SDL_DestroyTexture(mask);
  }
}

SDL_Texture* ShapeDrawer::CornerMask(int radius) {
  if (const auto made = cornerMasks_.find(radius); made != cornerMasks_.end()) return made->second;
  // Each pixel's coverage is sampled on a 4 × 4 grid inside it.
  constexpr int kSamples = 4;
  std::vector<Uint32> pixels(static_cast<std::size_t>(radius) * static_cast<std::size_t>(radius));
  const float r = static_cast<float>(radius);
  for (int y = 0; y < radius; ++y) {
    for (int x = 0; x < radius; ++x) {
      int inside = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          // Distance from the sample's centre to the mask's bottom-right corner. For radius 1 the
          // offsets are 0.875, 0.625, 0.375 and 0.125; 13 of the 16 samples fall inside, giving
          // alpha 207.
          const float dx = r - (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples);
          const float dy = r - (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples);
          if (dx * dx + dy * dy <= r * r) ++inside;
        }
      }
      const auto alpha = static_cast<Uint32>(std::lround(255.0f * static_cast<float>(inside) / (kSamples * kSamples)));
      pixels[static_cast<std::size_t>(y * radius + x)] = (alpha << 24) | 0x00FFFFFFu;
    }
  }
  SDL_Texture* mask = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, radius, radius);
  if (mask != nullptr) {
    SDL_UpdateTexture(mask, nullptr, pixels.data(), radius * static_cast<int>(sizeof(Uint32)));
    SDL_SetTextureBlendMode(mask, SDL_BLENDMODE_BLEND);
  }
  // A null mask is stored too, so a radius that failed is not tried again.
  cornerMasks_.emplace(radius, mask);
  return mask;
}

void ShapeDrawer::DrawRoundedRect(const SDL_FRect& rect, float radius, SDL_Color color) {
  // The edges are rounded, not the size, so boxes that share an edge still meet: x 10.4 with width
  // 20.3 spans 10 to 31.
  const float left = std::round(rect.x), top = std::round(rect.y);
  const float right = std::round(rect.x + rect.w), bottom = std::round(rect.y + rect.h);
  const float r = std::round(std::clamp(radius, 0.0f, std::min(right - left, bottom - top) * 0.5f));
  // The cross of three rectangles is filled as rectangles (a software renderer fills those
  // fast); the four corner squares it leaves are the masks, which never overlap it, so a
  // translucent colour is laid on once everywhere.
  rects_.push_back({left + r, top, right - left - 2.0f * r, bottom - top});
  // For a 100 × 40 box with r = 8, the middle is 84 × 40 and each side strip 8 × 24.
  rects_.push_back({left, top + r, r, bottom - top - 2.0f * r});
  rects_.push_back({right - r, top + r, r, bottom - top - 2.0f * r});
  rectColor_ = color;
  Flush();
  if (r < 1.0f) return;
  SDL_Texture* mask = CornerMask(static_cast<int>(r));
  if (mask == nullptr) return;
  struct Corner {
    float x, y;
    // An int, because combining two SDL_RendererFlip values with | gives an int in C++.
    int flip;
  };
  const Corner corners[4] = {{left, top, SDL_FLIP_NONE},
                             {right - r, top, SDL_FLIP_HORIZONTAL},
                             {right - r, bottom - r, SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL},
                             {left, bottom - r, SDL_FLIP_VERTICAL}};
  for (const Corner& corner : corners) {
    const SDL_FRect target{corner.x, corner.y, r, r};
    list_.CopyRotated(mask, target, color, 0.0, static_cast<SDL_RendererFlip>(corner.flip));
  }
}

void ShapeDrawer::FillRoundedRect(const SDL_FRect& rect, float radius, Color color, float borderWidth,
                                  Color borderColor) {
  if (rect.w <= 0.0f || rect.h <= 0.0f) return;
  if (radius <= 0.5f && borderWidth <= 0.0f) {
    FillRect(rect, color);
    return;
  }
  const SDL_Color border = ToSdlColor(borderColor);
  const SDL_Color fill = ToSdlColor(color);
  // The border is a full rounded box with the fill painted over it, so it must come first. A 100 ×
  // 40 box of radius 8 with a border of 2 gets a 96 × 36 fill of radius 6, which keeps both arcs
  // concentric.
  if (borderWidth > 0.0f && border.a > 0) {
    DrawRoundedRect(rect, radius, border);
    const SDL_FRect inner{rect.x + borderWidth, rect.y + borderWidth, rect.w - 2.0f * borderWidth,
                          rect.h - 2.0f * borderWidth};
    if (inner.w > 0.0f && inner.h > 0.0f && fill.a > 0) DrawRoundedRect(inner, radius - borderWidth, fill);
  } else if (fill.a > 0) {
    DrawRoundedRect(rect, radius, fill);
  }
}

void ShapeDrawer::Polyline(const std::vector<SDL_FPoint>& points, float width, Color color) {
  const SDL_Color c = ToSdlColor(color);
  if (c.a == 0 || points.size() < 2 || width <= 0.0f) return;
  const float half = std::max(width, 1.0f) * 0.5f;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const SDL_FPoint a = points[i], b = points[i + 1];
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Repeated points have no direction, and dividing by their zero length would spoil the
    // vertices.
    if (length <= 0.0f) continue;
    // Each segment is stretched by half the width at both ends so that corners close.
    const float ux = dx / length * half, uy = dy / length * half;
    // The direction turned by a right angle, also half a width long. From (0, 0) to (10, 0) at
    // width 4, the quad spans x -2 to 12 and y -2 to 2.
    const float nx = -uy, ny = ux;
    AddQuad({a.x - ux + nx, a.y - uy + ny}, {b.x + ux + nx, b.y + uy + ny}, {b.x + ux - nx, b.y + uy - ny},
            {a.x - ux - nx, a.y - uy - ny}, c);
  }
  Flush();
}

void ShapeDrawer::Placeholder(const SDL_FRect& rect, float alpha) {
  // A 100 × 100 rect gives an inset of 8, an 84 × 84 box and a centred dot about 18.5 across,
  // round because its radius is half its side.
  const float inset = std::min(rect.w, rect.h) * 0.08f;
  const SDL_FRect box{rect.x + inset, rect.y + inset, rect.w - 2.0f * inset, rect.h - 2.0f * inset};
  FillRoundedRect(box, std::min(box.w, box.h) * 0.18f, {0.30f, 0.33f, 0.45f, 0.85f * alpha},
                  std::max(1.0f, box.w * 0.05f), {0.55f, 0.60f, 0.76f, 0.9f * alpha});
  const float d = std::min(box.w, box.h) * 0.22f;
  const SDL_FRect dot{box.x + box.w * 0.5f - d * 0.5f, box.y + box.h * 0.5f - d * 0.5f, d, d};
  FillRoundedRect(dot, d * 0.5f, {0.55f, 0.60f, 0.76f, 0.9f * alpha});
}

void ShapeDrawer::Flush() {
  if (!rects_.empty()) {
    list_.FillRects(rects_.data(), static_cast<int>(rects_.size()), rectColor_);
    // Clearing keeps the vector's capacity, so later shapes can fill it without allocating.
    rects_.clear();
  }
  if (vertices_.empty()) return;
  list_.Triangles(vertices_.data(), static_cast<int>(vertices_.size()));
  vertices_.clear();
}

}  // namespace platform
