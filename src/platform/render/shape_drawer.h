// The shape drawer: filled and rounded rectangles, thick lines and the missing-picture placeholder.
#pragma once

#include <vector>

#include <SDL.h>

#include "platform/vector.h"

namespace platform {

// Draws shapes in output pixels (origin top left, y down) as triangles of SDL_RenderGeometry,
// reusing its vertex buffers from frame to frame.
class ShapeDrawer {
 public:
  explicit ShapeDrawer(SDL_Renderer* renderer) : renderer_(renderer) {}

  void FillRect(const SDL_FRect& rect, Color color);
  // A rectangle with corners rounded by `radius` pixels (clamped to half the shorter side),
  // with an optional border of `borderWidth` inside its edge.
  void FillRoundedRect(const SDL_FRect& rect, float radius, Color color, float borderWidth = 0.0f,
                       Color borderColor = {});
  // A polyline through points of `width` pixels.
  void Polyline(const std::vector<SDL_FPoint>& points, float width, Color color);
  // The neutral box drawn where a picture is missing: never a hole.
  void Placeholder(const SDL_FRect& rect, float alpha);

 private:
  void AddQuad(SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, SDL_FPoint d, SDL_Color color);
  void AddRoundedRect(const SDL_FRect& rect, float radius, SDL_Color color);
  void Flush();

  SDL_Renderer* renderer_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<SDL_FRect> rects_;  // of one colour, rectColor_
  SDL_Color rectColor_{};
};

// A colour as SDL bytes, components clamped to [0, 1].
SDL_Color ToSdlColor(Color color);

}  // namespace platform
