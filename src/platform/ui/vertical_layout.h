// The vertical layout: stacks an object's active children from the top, with immediate rebuild.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/ui/text_anchor.h"

namespace platform {

class SceneObject;

// Space kept free inside a rectangle's edges, in layout units.
struct RectOffset {
  float left = 0.0f;
  float right = 0.0f;
  float top = 0.0f;
  float bottom = 0.0f;
};

// Lays out the active children of its object top to bottom, `spacing` apart, inside
// `padding`. childAlignment places the column: its horizontal part each child within the
// padded width, its vertical part the whole column within the padded height (Upper: from
// the top). With controlChildWidth each child gets the padded width; with controlChildHeight
// each child gets its preferred height (PreferredLayoutHeight). With fitContentHeight the
// object's own height becomes the column's height plus padding (the pivot stays where it
// is, so a top pivot keeps the top edge fixed). Layout happens only when rebuilt.
class VerticalLayoutGroup : public Component {
 public:
  float spacing = 0.0f;
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  bool controlChildWidth = false;
  bool controlChildHeight = false;
  bool fitContentHeight = false;

  // RebuildLayoutImmediate of this object.
  void RebuildImmediate();
  // The padding plus the heights the children take (and the spacing between them).
  float PreferredHeight() const;

  // Fields: spacing, paddingLeft, paddingRight, paddingTop, paddingBottom, childAlignment
  // (an anchor name), controlChildWidth, controlChildHeight, fitContentHeight.
  void DescribeFields(FieldVisitor& visitor) override;

 private:
  friend void RebuildLayoutImmediate(SceneObject& root);
  std::vector<float> ChildHeights() const;
  void SetChildWidths();
  void ArrangeChildren();
};

// Lays out `root` and everything below it at once, deepest first, so a column sees the
// final heights of nested columns and texts: widths are handed down first, then texts with
// fitContentHeight take their preferred height, then each layout group arranges its children.
// Inactive children are skipped; objects need not be active for the rebuild.
void RebuildLayoutImmediate(SceneObject& root);

// The height an object asks of a layout at this width: its layout group's PreferredHeight,
// else its text's PreferredHeight, else its rectangle's height (enabled components only).
float PreferredLayoutHeight(const SceneObject& object, float width);

}  // namespace platform
