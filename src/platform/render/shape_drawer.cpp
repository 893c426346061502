// The shape drawer: rectangles, rounded corners as triangle fans, line segments as quads.
#include "platform/render/shape_drawer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {
namespace {

// Triangles per rounded corner: enough that the chords stay within half a pixel of the arc.
int CornerSegments(float radius) { return std::clamp(static_cast<int>(radius * 0.75f), 4, 24); }

}  // namespace

SDL_Color ToSdlColor(Color color) {
  auto byte = [](float value) { return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); };
  return {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
}

void ShapeDrawer::FillRect(const SDL_FRect& rect, Color color) {
  const SDL_Color c = ToSdlColor(color);
  if (c.a == 0 || rect.w <= 0.0f || rect.h <= 0.0f) return;
  // Opaque fills skip blending: a software renderer then fills memory instead of mixing pixels.
  SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  SDL_RenderFillRectF(renderer_, &rect);
}

void ShapeDrawer::AddQuad(SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, SDL_FPoint d, SDL_Color color) {
  const SDL_FPoint none{0.0f, 0.0f};
  for (SDL_FPoint point : {a, b, c, a, c, d}) vertices_.push_back({point, color, none});
}

void ShapeDrawer::AddRoundedRect(const SDL_FRect& rect, float radius, SDL_Color color) {
  const float r = std::round(std::clamp(radius, 0.0f, std::min(rect.w, rect.h) * 0.5f));
  const float left = std::round(rect.x), top = std::round(rect.y);
  const float right = std::round(rect.x + rect.w), bottom = std::round(rect.y + rect.h);
  // The cross of three rectangles is filled as rectangles (a software renderer fills those
  // fast); only the corners are triangle fans, reaching half a pixel into the cross so that
  // no seam shows between them.
  rects_.push_back({left + r, top, right - left - 2.0f * r, bottom - top});
  rects_.push_back({left, top + r, r, bottom - top - 2.0f * r});
  rects_.push_back({right - r, top + r, r, bottom - top - 2.0f * r});
  rectColor_ = color;
  if (r <= 0.0f) return;
  const float h = 0.5f;
  const SDL_FPoint centres[4] = {{left + r + h, top + r + h},
                                 {right - r - h, top + r + h},
                                 {right - r - h, bottom - r - h},
                                 {left + r + h, bottom - r - h}};
  const SDL_FPoint none{0.0f, 0.0f};
  const int segments = CornerSegments(r);
  for (int corner = 0; corner < 4; ++corner) {
    const float start = std::numbers::pi_v<float> * (1.0f + 0.5f * static_cast<float>(corner));
    for (int i = 0; i < segments; ++i) {
      const float a0 = start + std::numbers::pi_v<float> * 0.5f * static_cast<float>(i) / static_cast<float>(segments);
      const float a1 =
          start + std::numbers::pi_v<float> * 0.5f * static_cast<float>(i + 1) / static_cast<float>(segments);
      const SDL_FPoint c = centres[corner];
      const float reach = r + h;
      vertices_.push_back({c, color, none});
      vertices_.push_back({{c.x + reach * std::cos(a0), c.y + reach * std::sin(a0)}, color, none});
      vertices_.push_back({{c.x + reach * std::cos(a1), c.y + reach * std::sin(a1)}, color, none});
    }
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
  if (borderWidth > 0.0f && border.a > 0) {
    AddRoundedRect(rect, radius, border);
    const SDL_FRect inner{rect.x + borderWidth, rect.y + borderWidth, rect.w - 2.0f * borderWidth,
                          rect.h - 2.0f * borderWidth};
    Flush();
    if (inner.w > 0.0f && inner.h > 0.0f && fill.a > 0) AddRoundedRect(inner, radius - borderWidth, fill);
  } else if (fill.a > 0) {
    AddRoundedRect(rect, radius, fill);
  }
  Flush();
}

void ShapeDrawer::Polyline(const std::vector<SDL_FPoint>& points, float width, Color color) {
  const SDL_Color c = ToSdlColor(color);
  if (c.a == 0 || points.size() < 2 || width <= 0.0f) return;
  const float half = std::max(width, 1.0f) * 0.5f;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const SDL_FPoint a = points[i], b = points[i + 1];
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length <= 0.0f) continue;
    // Each segment is stretched by half the width at both ends so that corners close.
    const float ux = dx / length * half, uy = dy / length * half;
    const float nx = -uy, ny = ux;
    AddQuad({a.x - ux + nx, a.y - uy + ny}, {b.x + ux + nx, b.y + uy + ny}, {b.x + ux - nx, b.y + uy - ny},
            {a.x - ux - nx, a.y - uy - ny}, c);
  }
  Flush();
}

void ShapeDrawer::Placeholder(const SDL_FRect& rect, float alpha) {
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
    SDL_SetRenderDrawBlendMode(renderer_, rectColor_.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, rectColor_.r, rectColor_.g, rectColor_.b, rectColor_.a);
    SDL_RenderFillRectsF(renderer_, rects_.data(), static_cast<int>(rects_.size()));
    rects_.clear();
  }
  if (vertices_.empty()) return;
  const bool opaque =
      std::all_of(vertices_.begin(), vertices_.end(), [](const SDL_Vertex& vertex) { return vertex.color.a == 255; });
  SDL_SetRenderDrawBlendMode(renderer_, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), nullptr, 0);
  vertices_.clear();
}

}  // namespace platform
