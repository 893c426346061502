// The vertical layout: measuring and placing the children of a column.
#include "platform/ui/vertical_layout.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "platform/diagnostic_log.h"
#include "platform/field_visitor.h"
#include "platform/scene_object.h"
#include "platform/ui/ui_text.h"

namespace platform {
namespace {

// Stacks the active children of an object into a column and sizes the objects that fit their
// content. A rebuild passes widths down before it visits the children and arranges each group
// after them, because text height depends on width and a column's height on its children's.
// Measuring and placing both go through LaidOutChildren, so the heights and the children match
// index by index.
std::vector<SceneObject*> LaidOutChildren(const SceneObject& object) {
  std::vector<SceneObject*> children;
  for (std::size_t i = 0; i < object.ChildCount(); ++i) {
    if (object.Child(i).ActiveSelf()) children.push_back(&object.Child(i));
  }
  return children;
}

// There is one gap fewer than there are children: three heights of 20 with spacing 5 make 70. The
// empty case is separate because size() - 1 would wrap around.
float ColumnHeight(const std::vector<float>& heights, float spacing) {
  const float sum = std::accumulate(heights.begin(), heights.end(), 0.0f);
  return heights.empty() ? 0.0f : sum + spacing * static_cast<float>(heights.size() - 1);
}

}  // namespace

float PreferredLayoutHeight(const SceneObject& object, float width) {
  // The given width is not used for a group, whose children are measured at the widths they
  // already have.
  if (const auto* group = object.GetEnabledComponent<VerticalLayoutGroup>()) return group->PreferredHeight();
  if (const auto* text = object.GetEnabledComponent<Text>()) return text->PreferredHeight(width);
  return object.Rect().size.y;
}

void VerticalLayoutGroup::RebuildImmediate() { RebuildLayoutImmediate(Object()); }

std::vector<float> VerticalLayoutGroup::ChildHeights() const {
  std::vector<float> heights;
  for (const SceneObject* child : LaidOutChildren(Object())) {
    heights.push_back(controlChildHeight ? PreferredLayoutHeight(*child, child->Rect().size.x) : child->Rect().size.y);
  }
  return heights;
}

float VerticalLayoutGroup::PreferredHeight() const {
  return padding.top + padding.bottom + ColumnHeight(ChildHeights(), spacing);
}

void VerticalLayoutGroup::SetChildWidths() {
  if (!controlChildWidth) return;
  // Padding wider than the object would give a negative width, so it stops at zero.
  const float width = std::max(Object().Rect().size.x - padding.left - padding.right, 0.0f);
  for (SceneObject* child : LaidOutChildren(Object())) child->Rect().size.x = width;
}

void VerticalLayoutGroup::ArrangeChildren() {
  const std::vector<SceneObject*> children = LaidOutChildren(Object());
  const std::vector<float> heights = ChildHeights();
  const float column = ColumnHeight(heights, spacing);
  RectGeometry& own = Object().Rect();
  // Must come before the space is measured: available then equals column, and the vertical
  // alignment has no slack to share out.
  if (fitContentHeight) own.size.y = padding.top + padding.bottom + column;

  const Vector2 align = AnchorFraction(childAlignment);
  const float available = own.size.y - padding.top - padding.bottom;
  const float areaLeft = -own.pivot.x * own.size.x + padding.left;
  const float areaWidth = own.size.x - padding.left - padding.right;
  // Positions are relative to the object's pivot, with y growing upwards. For height 100, pivot
  // 0.5, padding 10 at both ends, a column of 60 and align.y 0.5, top is 50 - 10 - 20 * 0.5 = 30.
  float top = (1.0f - own.pivot.y) * own.size.y - padding.top - (available - column) * (1.0f - align.y);
  for (std::size_t i = 0; i < children.size(); ++i) {
    RectGeometry& rect = children[i]->Rect();
    rect.anchor.reset();  // the column places its children from its own pivot
    if (controlChildHeight) rect.size.y = heights[i];
    const float left = areaLeft + (areaWidth - rect.size.x) * align.x;
    // A position names the child's pivot, not its corner, so the pivot's share of the size is
    // added from the left and taken off from the top.
    rect.position = {left + rect.pivot.x * rect.size.x, top - (1.0f - rect.pivot.y) * rect.size.y};
    top -= heights[i] + spacing;
  }
}

void RebuildLayoutImmediate(SceneObject& root) {
  VerticalLayoutGroup* group = root.GetEnabledComponent<VerticalLayoutGroup>();
  // The widths must be set before the recursion, since nested groups and texts below measure
  // themselves against them.
  if (group != nullptr) group->SetChildWidths();
  for (SceneObject* child : LaidOutChildren(root)) RebuildLayoutImmediate(*child);
  if (const Text* text = root.GetEnabledComponent<Text>(); text != nullptr && text->fitContentHeight) {
    root.Rect().size.y = text->PreferredHeight(root.Rect().size.x);
  }
  // Comes last because arranging reads the children's final heights and may then set this object's
  // own height for its parent to read.
  if (group != nullptr) group->ArrangeChildren();
}

void VerticalLayoutGroup::DescribeFields(FieldVisitor& visitor) {
  visitor.Field("spacing", spacing);
  visitor.Field("paddingLeft", padding.left);
  visitor.Field("paddingRight", padding.right);
  visitor.Field("paddingTop", padding.top);
  visitor.Field("paddingBottom", padding.bottom);
  std::string anchor(TextAnchorName(childAlignment));
  visitor.Field("childAlignment", anchor);
  if (const auto parsed = ParseTextAnchor(anchor)) {
    childAlignment = *parsed;
  } else {
    DiagnosticLog::ErrorFormat("VerticalLayoutGroup: childAlignment: '{}' is not an anchor name; it stays {}", anchor,
                               TextAnchorName(childAlignment));
  }
  visitor.Field("controlChildWidth", controlChildWidth);
  visitor.Field("controlChildHeight", controlChildHeight);
  visitor.Field("fitContentHeight", fitContentHeight);
}

}  // namespace platform
