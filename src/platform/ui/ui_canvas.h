// The UI canvas: the root rectangle of the user interface, covering the screen.
#pragma once

#include "platform/component.h"
#include "platform/ui/rect_layout.h"
#include "platform/vector.h"

namespace platform {

// Marks the object whose rectangle is the screen: the tap router and the backend take its
// bounds to be the whole screen, (0, 0) to pixelSize in screen pixels, whatever its own
// RectGeometry says; its pivot from that geometry places its children ((0.5, 0.5): positions
// relative to the screen's centre). Layout values below it are in layout units, one unit being
// ScaleFactor() pixels.
//
// With a referenceResolution (the screen size the layout was made for, in units) the scale
// follows the screen: matchWidthOrHeight 0 keeps the reference width on screen, 1 the height,
// values between blend the two geometrically. Without one (zero), scaleFactor is used as is.
// The window backend updates pixelSize when the window is resized. A Canvas below another
// Canvas is an ordinary rectangle of the outer one.
class Canvas : public Component {
 public:
  Vector2Int pixelSize{540, 960};
  Vector2 referenceResolution;
  float matchWidthOrHeight = 0.0f;
  float scaleFactor = 1.0f;

  // Screen pixels per layout unit; never 0 or less (1 when the fields make no sense).
  float ScaleFactor() const;
  // The screen, (0, 0) to pixelSize.
  ScreenRect ScreenBounds() const;
  // The screen's size in layout units.
  Vector2 LayoutSize() const;
  // Sets the object's rectangle size to LayoutSize(), for code that reads the root's size.
  void SyncRect();
  // The screen bounds of an object below this canvas (or of the canvas itself).
  ScreenRect BoundsOf(const SceneObject& object) const;

  // Fields: pixelSize, referenceResolution, matchWidthOrHeight, scaleFactor.
  void DescribeFields(FieldVisitor& visitor) override;
};

}  // namespace platform
