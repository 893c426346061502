// The shape drawer: filled and rounded rectangles, thick lines and the missing-picture placeholder.
#pragma once

#include <map>
#include <vector>

#include <SDL.h>

#include "platform/render/draw_list.h"
#include "platform/vector.h"

namespace platform {

// Draws shapes in output pixels (origin top left, y down) into a draw list: rectangles as
// rectangles, lines as triangles (its vertex buffers reused from frame to frame), and rounded
// corners as smooth quarter-disc masks, textures of the renderer made once per radius and
// tinted as they are drawn. The list must outlive the drawer.
class ShapeDrawer {
 public:
  ShapeDrawer(SDL_Renderer* renderer, DrawList& list) : renderer_(renderer), list_(list) {}
  ~ShapeDrawer();
  ShapeDrawer(const ShapeDrawer&) = delete;
  ShapeDrawer& operator=(const ShapeDrawer&) = delete;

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
  void DrawRoundedRect(const SDL_FRect& rect, float radius, SDL_Color color);
  // White, with each pixel's alpha the part of it inside a disc of `radius` centred on the
  // mask's bottom-right corner: the top-left corner of a rounded rectangle. Null when the
  // renderer cannot make it.
  SDL_Texture* CornerMask(int radius);
  void Flush();

  SDL_Renderer* renderer_;
  DrawList& list_;
  std::vector<SDL_Vertex> vertices_;
  std::vector<SDL_FRect> rects_;  // of one colour, rectColor_
  SDL_Color rectColor_{};
  std::map<int, SDL_Texture*> cornerMasks_;
};

// A colour as SDL bytes, components clamped to [0, 1].
SDL_Color ToSdlColor(Color color);

}  // namespace platform
