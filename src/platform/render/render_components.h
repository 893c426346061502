// Drawing hints read by the renderer: rounded panels, outlined text, world quads, overlay layers.
#pragma once

#include "platform/component.h"
#include "platform/vector.h"

namespace platform {

// Beside an Image without a picture: its colour fills a rectangle with rounded corners of
// `radius` pixels (layout units), framed by a border of `borderWidth` in `borderColor`.
class RoundedRect : public Component {
 public:
  float radius = 8.0f;
  float borderWidth = 0.0f;
  Color borderColor{0.0f, 0.0f, 0.0f, 0.0f};

  // Fields: radius, borderWidth, borderColor.
  void DescribeFields(FieldVisitor& visitor) override;
};

// Beside a Text: the glyphs get an outline of `width` pixels (layout units; for a world text,
// hundredths of a world unit) in `color`, so text stays legible over pictures.
class TextOutline : public Component {
 public:
  Color color{0.0f, 0.0f, 0.0f, 1.0f};
  float width = 2.0f;

  // Fields: color, width.
  void DescribeFields(FieldVisitor& visitor) override;
};

// A filled rectangle in the world, centred on its object, `size` world units wide and high
// (the object's scale applied, its rotation not). With `cells` set it is a checker board of
// cells.x × cells.y squares in `color` and `alternateColor`, the lower-left one in `color`.
// Drawn among the sprites by sortingOrder.
class QuadRenderer : public Component {
 public:
  Vector2 size{1.0f, 1.0f};
  Color color;
  Color alternateColor;
  Vector2Int cells;
  std::int32_t sortingOrder = 0;

  // Fields: size, color, alternateColor, cells, sortingOrder.
  void DescribeFields(FieldVisitor& visitor) override;
};

// Marks a world object whose subtree is drawn after the user interface instead of with the
// world: floating effects (numbers that rise and fade) that must show over panels.
class WorldOverlay : public Component {};

// Registers RoundedRect, TextOutline, QuadRenderer and WorldOverlay under those names.
void RegisterRenderComponents();

}  // namespace platform
