// The scene renderer: walking the scene tree and drawing what its components hold.
#include "platform/render/scene_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/canvas_group.h"
#include "platform/line_renderer.h"
#include "platform/render/render_components.h"
#include "platform/scene_object.h"
#include "platform/sprite_renderer.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text_anchor.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

namespace platform {
namespace {

// The size a missing picture is drawn at, in pixels of the picture.
constexpr float kPlaceholderPixels = 64.0f;
// World units covered by one point of font size at scale 1; with the mapping's pixelsPerUnit it
// turns font sizes and outline widths into output pixels.
constexpr float kWorldTextUnit = Text::kWorldUnitsPerPoint;

Uint8 Byte(float value) { return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

// The extra alpha touches only the opacity, and the product is clamped rather than each factor:
// 0.5 under an alpha of 0.42 is 0.21, byte 54.
SDL_Color Modulation(Color color, float alpha) {
  return {Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a * alpha)};
}

// Opacity stays as it is, so a held button gets darker without letting more of its background
// through.
Color Shade(Color color, float factor) { return {color.r * factor, color.g * factor, color.b * factor, color.a}; }

// Looks at this object alone, not its ancestors; CollectWorld carries the result down to the
// children.
const SceneObject* OverlayRoot(const SceneObject& object) {
  return object.GetEnabledComponent<WorldOverlay>() != nullptr ? &object : nullptr;
}

// The rectangle of `size` fitted inside `rect`, centred, keeping the picture's aspect ratio.
SDL_FRect FitInside(const SDL_FRect& rect, Vector2Int size) {
  // A size without area would divide by zero below, so the whole rectangle is returned instead.
  if (size.x <= 0 || size.y <= 0) return rect;
  // The smaller ratio wins, so the picture fits both ways: 50 × 50 in 200 × 100 gives min(4, 2) =
  // 2, a 100 × 100 picture with 50 pixels free on either side.
  const float scale = std::min(rect.w / static_cast<float>(size.x), rect.h / static_cast<float>(size.y));
  const float w = static_cast<float>(size.x) * scale, h = static_cast<float>(size.y) * scale;
  return {rect.x + (rect.w - w) * 0.5f, rect.y + (rect.h - h) * 0.5f, w, h};
}

// The object's text outline, if it has one, at `scale` output pixels per outline unit (at least one pixel).
void AddOutline(const SceneObject& object, float scale, TextStyle& style) {
  if (const auto* outline = object.GetEnabledComponent<TextOutline>()) {
    // Width 2 at scale 0.2 is 0.4 and would round to no outline at all; the lower bound keeps it
    // visible on small outputs.
    style.outline = std::max(1, static_cast<int>(std::lround(outline->width * scale)));
    style.outlineColor = outline->color;
  }
}

}  // namespace

// Goes through the view's own pixels, whose y grows upwards, and flips y for SDL. With a 800 × 600
// view on a 1600 × 1200 output at the origin, view point (200, 150) becomes (400, (600 - 150) × 2)
// = (400, 900).
SDL_FPoint SceneRenderer::WorldMapping::ToOutput(Vector3 world) const {
  const Vector3 screen = view.WorldToScreenPoint(world);
  // A view without pixels counts as one pixel wide and high, which keeps the division defined.
  const float sx = static_cast<float>(output.w) / static_cast<float>(std::max(view.pixelSize.x, 1));
  const float sy = static_cast<float>(output.h) / static_cast<float>(std::max(view.pixelSize.y, 1));
  return {static_cast<float>(output.x) + screen.x * sx,
          static_cast<float>(output.y) + (static_cast<float>(view.pixelSize.y) - screen.y) * sy};
}

// Canvas rectangles start at their lower left corner and SDL's at the upper left, so the height is
// subtracted too: on a canvas 600 high, min.y 50 and height 100 at scale 2 give a top of (600 - 50
// - 100) × 2 = 900, plus output.y.
SDL_FRect SceneRenderer::UiMapping::ToOutput(const ScreenRect& rect) const {
  return {static_cast<float>(output.x) + rect.min.x * outputScale,
          static_cast<float>(output.y) + (pixelSize.y - rect.min.y - rect.size.y) * outputScale,
          rect.size.x * outputScale, rect.size.y * outputScale};
}

// The shape drawer is bound to frame_ itself. DrawRecorded swaps the contents of the two lists,
// not the objects, so this binding stays right from frame to frame.
SceneRenderer::SceneRenderer(SDL_Renderer* renderer, const AssetLoader& assets, std::string fontFile)
    : renderer_(renderer),
      textures_(renderer, assets),
      texts_(renderer, std::move(fontFile)),
      shapes_(renderer, frame_) {}

// The handle takes a pointer that is not const, hence the cast; the button is only compared by
// identity in DrawUiObject and not changed.
void SceneRenderer::SetPressedButton(const Button* button) { pressed_.Reset(const_cast<Button*>(button)); }

// Draws even when nothing changed; a caller that wants to skip equal frames calls Record,
// RecordedIsShown and DrawRecorded itself.
void SceneRenderer::DrawFrame(const SceneObject& root, const SDL_Rect& output) {
  Record(root, output);
  DrawRecorded();
}

// Meaningful only between Record and DrawRecorded, as the swap there leaves an older list in
// frame_. Equal lists are not proof enough by themselves: a freed texture's address can be given
// to a new one, so the same command could then show another picture.
bool SceneRenderer::RecordedIsShown() const {
  return hasShown_ && frame_ == shown_ && TexturesFreed() == shownTexturesFreed_;
}

// Call once for each Record: after the swap frame_ holds the previous list, which a second call
// would carry out. The freed count is taken here so that only textures freed after this point,
// including during the next Record, force a redraw.
void SceneRenderer::DrawRecorded() {
  frame_.Execute(renderer_);
  std::swap(frame_, shown_);
  shownTexturesFreed_ = TexturesFreed();
  hasShown_ = true;
}

// Both caches put textures into the draw list, so a release in either one has to count.
std::uint64_t SceneRenderer::TexturesFreed() const { return textures_.Freed() + texts_.Freed(); }

// Fills frame_ from back to front: bars, background, world, canvases, overlay. Nothing is drawn to
// the output until DrawRecorded, and hasShown_ and shown_ are left alone, so a recorded frame may
// be dropped.
void SceneRenderer::Record(const SceneObject& root, const SDL_Rect& output) {
  // hasShown_ is set by DrawRecorded, so large pictures stay deferred until a frame has been
  // carried out, however often one is recorded before that.
  textures_.DeferLargePictures(largePicturesAfterFirstFrame && !hasShown_);
  frame_.Clear();
  // The renderer's clip outlives a frame, so each list starts by lifting it.
  frame_.SetClip(nullptr);
  int outputWidth = 0, outputHeight = 0;
  SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
  // Bars exist only where the output leaves part of the target free: 1280 × 720 at y 40 in 1280 ×
  // 800 needs the clear, while a full-size output is covered by the background fill anyway.
  if (output.x > 0 || output.y > 0 || output.w < outputWidth || output.h < outputHeight) {
    frame_.ClearOutput(
        {Byte(barColor.r), Byte(barColor.g), Byte(barColor.b), 255});  // the bars; the screen is filled below
  }
  // The output is the bottom of the clip stack: scroll view clips are intersected with it, and
  // PopClip returns to it, so nothing in this frame spills onto the bars.
  clips_.clear();
  clips_.push_back(output);
  frame_.SetClip(&output);

  worldItems_.clear();
  overlayItems_.clear();
  // One counter serves both item lists and restarts with each frame, so an unchanged scene gets
  // the same numbers and the same list.
  sequence_ = 0;
  // The main camera found once and kept while it stays the main one (the lookup collects).
  const Camera* camera = mainCamera_.Get();
  // The kept camera is used again only while it is main, active and inside this root; the last
  // test matters when another scene is passed. If none is found the handle holds null and the next
  // frame searches again.
  if (camera == nullptr || !camera->isMain || !camera->IsActiveAndEnabled() ||
      !(&camera->Object() == &root || camera->Object().IsDescendantOf(root))) {
    camera = Camera::FindMain(root);
    mainCamera_.Reset(const_cast<Camera*>(camera));
  }
  const SDL_FRect screen{static_cast<float>(output.x), static_cast<float>(output.y), static_cast<float>(output.w),
                         static_cast<float>(output.h)};
  if (camera != nullptr) {
    const Color background = camera->backgroundColor;
    // The background's own alpha is ignored: the fill is opaque so that nothing of an earlier
    // frame shows through.
    frame_.FillRect(screen, {Byte(background.r), Byte(background.g), Byte(background.b), 255});
    // One walk fills both worldItems_ and overlayItems_, so it must come before either is drawn.
    CollectWorld(root, 0.0f, {1.0f, 1.0f}, false);
    const CameraView view = camera->View();
    // An output 1080 pixels high showing 10 world units gives 108 pixels per unit; the tiny lower
    // bound avoids dividing by zero.
    const WorldMapping mapping{view, output, static_cast<float>(output.h) / std::max(view.WorldSize().y, 1e-6f)};
    DrawWorldItems(worldItems_, mapping);
    DrawCanvases(root, output);
    // Uses the same mapping as the world, so overlay effects line up with the objects below the
    // panels.
    DrawWorldItems(overlayItems_, mapping);
  } else {
    // Without a main camera there is no view to place world objects with, so only the canvases are
    // drawn, over black.
    frame_.FillRect(screen, {0, 0, 0, 255});
    DrawCanvases(root, output);
  }
  frame_.SetClip(nullptr);
  texts_.EndFrame();
}

// Takes the caller's view in place of the main camera, leaves out canvases and overlay items, and
// draws at once. Its list becomes the shown one, so a later RecordedIsShown compares with this
// picture.
void SceneRenderer::DrawWorld(const SceneObject& root, const CameraView& view, Color background,
                              const SDL_Rect& output) {
  frame_.Clear();
  frame_.SetClip(nullptr);
  frame_.ClearOutput({Byte(background.r), Byte(background.g), Byte(background.b), 255});
  worldItems_.clear();
  overlayItems_.clear();
  sequence_ = 0;
  // A view without a positive size cannot be mapped; the picture is then the background alone.
  if (view.orthographicSize > 0.0f) {
    CollectWorld(root, 0.0f, {1.0f, 1.0f}, false);
    const WorldMapping mapping{view, output, static_cast<float>(output.h) / std::max(view.WorldSize().y, 1e-6f)};
    DrawWorldItems(worldItems_, mapping);
  }
  DrawRecorded();
}

// --- the world

void SceneRenderer::CollectWorld(const SceneObject& object, float rotation, Vector2 scale, bool overlay) {
  // Returning here leaves out the whole subtree, not just this object.
  if (!object.ActiveSelf()) return;
  if (object.GetEnabledComponent<Canvas>() != nullptr) return;  // the UI is drawn on its own
  const Transform& transform = object.LocalTransform();
  // The parameters are copies, so siblings do not affect each other. Rotations add up and scales
  // multiply, keeping their sign: a parent's (2, 2) and a child's (0.5, -1) give (1, -2), which
  // DrawSprite later reads as a vertical flip.
  rotation += transform.rotation;
  scale = {scale.x * transform.scale.x, scale.y * transform.scale.y};
  // Once set, the flag holds for all descendants, whatever components they have.
  overlay = overlay || OverlayRoot(object) != nullptr;
  std::vector<WorldItem>& items = overlay ? overlayItems_ : worldItems_;
  for (const auto& component : object.Components()) {
    if (!component->Enabled() || component->IsDestroyed()) continue;
    const Component* c = component.get();
    if (const auto* sprite = ComponentCast<const SpriteRenderer>(c)) {
      // Empty or fully transparent sprites are dropped before sorting, so no picture is looked up
      // for them.
      if (!sprite->Sprite().empty() && sprite->color.a > 0.0f) {
        items.push_back({c, ItemKind::Sprite, sprite->sortingOrder, sequence_++, rotation, scale});
      }
    } else if (const auto* quad = ComponentCast<const QuadRenderer>(c)) {
      items.push_back({c, ItemKind::Quad, quad->sortingOrder, sequence_++, rotation, scale});
    } else if (const auto* line = ComponentCast<const LineRenderer>(c)) {
      // A line needs two points to have a segment.
      if (line->PositionCount() >= 2 && line->materialColor.a > 0.0f) {
        items.push_back({c, ItemKind::Line, line->sortingOrder, sequence_++, rotation, scale});
      }
    } else if (const auto* text = ComponentCast<const Text>(c)) {
      if (!text->text.empty() && text->color.a > 0.0f) {
        // The order is fixed at 0, so world texts follow one another in scene order only.
        items.push_back({c, ItemKind::Text, 0, sequence_++, rotation, scale});
      }
    }
  }
  // Children come after their parent's components and so get higher sequence numbers: at equal
  // sorting order a child is drawn over its parent.
  for (std::size_t i = 0; i < object.ChildCount(); ++i) CollectWorld(object.Child(i), rotation, scale, overlay);
}

void SceneRenderer::DrawWorldItems(std::vector<WorldItem>& items, const WorldMapping& mapping) {
  // Texts go over every picture; the rest by sorting order, then scene order.
  std::sort(items.begin(), items.end(), [](const WorldItem& a, const WorldItem& b) {
    const bool aText = a.kind == ItemKind::Text, bText = b.kind == ItemKind::Text;
    if (aText != bText) return bText;
    if (a.order != b.order) return a.order < b.order;
    // std::sort does not keep equal items in place; the unique sequence leaves no ties, so an
    // unchanged scene always records the same order.
    return a.sequence < b.sequence;
  });
  for (const WorldItem& item : items) {
    switch (item.kind) {
      case ItemKind::Sprite:
        DrawSprite(item, mapping);
        break;
      case ItemKind::Quad:
        DrawQuad(item, mapping);
        break;
      case ItemKind::Line:
        DrawLine(item, mapping);
        break;
      case ItemKind::Text:
        DrawWorldText(item, mapping);
        break;
    }
  }
}

void SceneRenderer::DrawSprite(const WorldItem& item, const WorldMapping& mapping) {
  const auto& sprite = static_cast<const SpriteRenderer&>(*item.component);
  // This value divides the picture's size below.
  if (sprite.pixelsPerUnit <= 0.0f) return;
  const TextureCache::Picture& picture = textures_.Find(sprite.Sprite());
  // A deferred large picture is left out for now, while a missing one goes on to the placeholder.
  if (picture.waiting) return;
  const Vector2 pixels = picture.texture != nullptr
                             ? Vector2{static_cast<float>(picture.size.x), static_cast<float>(picture.size.y)}
                             : Vector2{kPlaceholderPixels, kPlaceholderPixels};
  // A picture 128 pixels wide at 64 per unit is 2 units; scale -1.5 and 100 output pixels per unit
  // make it 300 wide. The sign is dropped here and becomes a flip below.
  const float width = pixels.x / sprite.pixelsPerUnit * std::abs(item.scale.x) * mapping.pixelsPerUnit;
  const float height = pixels.y / sprite.pixelsPerUnit * std::abs(item.scale.y) * mapping.pixelsPerUnit;
  const SDL_FPoint centre = mapping.ToOutput(sprite.Object().WorldPosition());
  const SDL_FRect target{centre.x - width / 2.0f, centre.y - height / 2.0f, width, height};
  if (picture.texture == nullptr) {
    shapes_.Placeholder(target, sprite.color.a);
    return;
  }
  int flip = SDL_FLIP_NONE;
  // A negative scale mirrors too, so flipX together with a negative x scale cancels out and draws
  // the picture unmirrored.
  if (sprite.flipX != (item.scale.x < 0.0f)) flip |= SDL_FLIP_HORIZONTAL;
  if (sprite.flipY != (item.scale.y < 0.0f)) flip |= SDL_FLIP_VERTICAL;
  if (flip == SDL_FLIP_NONE && item.rotation == 0.0f) {
    // The common case: an upright picture, copied at its drawn size (kept scaled when that helps).
    const SDL_FRect snapped{std::round(target.x), std::round(target.y), std::round(target.w), std::round(target.h)};
    // Asks for the rounded size, the very size of the target, so the copy need not be scaled
    // again.
    const TextureCache::Picture& sized =
        textures_.FindScaled(sprite.Sprite(), {static_cast<int>(snapped.w), static_cast<int>(snapped.h)});
    frame_.Copy(sized.texture, snapped, Modulation(sprite.color, 1.0f));
    return;
  }
  // SDL turns clockwise on a screen whose y axis points down; the scene turns counter-clockwise.
  frame_.CopyRotated(picture.texture, target, Modulation(sprite.color, 1.0f), -static_cast<double>(item.rotation),
                     static_cast<SDL_RendererFlip>(flip));
}

void SceneRenderer::DrawQuad(const WorldItem& item, const WorldMapping& mapping) {
  const auto& quad = static_cast<const QuadRenderer&>(*item.component);
  const float width = quad.size.x * std::abs(item.scale.x) * mapping.pixelsPerUnit;
  const float height = quad.size.y * std::abs(item.scale.y) * mapping.pixelsPerUnit;
  const SDL_FPoint centre = mapping.ToOutput(quad.Object().WorldPosition());
  const SDL_FRect whole{centre.x - width / 2.0f, centre.y - height / 2.0f, width, height};
  // Also keeps the cell sizes below from dividing by zero.
  if (quad.cells.x <= 0 || quad.cells.y <= 0) {
    shapes_.FillRect(whole, quad.color);
    return;
  }
  const float cellWidth = width / static_cast<float>(quad.cells.x);
  const float cellHeight = height / static_cast<float>(quad.cells.y);
  for (int y = 0; y < quad.cells.y; ++y) {
    for (int x = 0; x < quad.cells.x; ++x) {
      // Rounded edges so neighbouring cells share their boundary exactly.
      const float left = std::round(whole.x + cellWidth * static_cast<float>(x));
      // Computed with the same formula as the next cell's left edge, so there is no gap or
      // overlap: 100 pixels in 3 cells have edges 0, 33, 67 and 100, so widths 33, 34 and 33.
      const float right = std::round(whole.x + cellWidth * static_cast<float>(x + 1));
      // Row 0 is the lowest one, while output y grows downwards, so rows are counted up from the
      // bottom edge.
      const float bottom = std::round(whole.y + whole.h - cellHeight * static_cast<float>(y));
      const float top = std::round(whole.y + whole.h - cellHeight * static_cast<float>(y + 1));
      shapes_.FillRect({left, top, right - left, bottom - top}, (x + y) % 2 == 0 ? quad.color : quad.alternateColor);
    }
  }
}

void SceneRenderer::DrawLine(const WorldItem& item, const WorldMapping& mapping) {
  const auto& line = static_cast<const LineRenderer&>(*item.component);
  // The buffer is a member so that its memory is reused from line to line and frame to frame.
  linePoints_.clear();
  // The points are taken as world positions; the object's accumulated rotation and scale are not
  // applied to them.
  for (const Vector3& point : line.Points()) linePoints_.push_back(mapping.ToOutput(point));
  shapes_.Polyline(linePoints_, line.width * mapping.pixelsPerUnit, line.materialColor);
}

void SceneRenderer::DrawWorldText(const WorldItem& item, const WorldMapping& mapping) {
  const auto& text = static_cast<const Text&>(*item.component);
  // Output pixels per font point. Only the vertical scale counts, so a text is not stretched
  // sideways, and the item's rotation is not used.
  const float unit = kWorldTextUnit * mapping.pixelsPerUnit * std::abs(item.scale.y);
  TextStyle style;
  style.pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(text.fontSize) * unit)));
  style.lineHeight = static_cast<float>(style.pixelSize) * text.lineSpacing;
  const Vector2 anchor = AnchorFraction(text.alignment);
  style.alignX = anchor.x;
  AddOutline(text.Object(), unit, style);
  const RenderedText& block = texts_.Get(&text, text.text, text.richText, text.color, style);
  if (block.texture == nullptr) return;
  const SDL_FPoint point = mapping.ToOutput(text.Object().WorldPosition());
  // The object's position is the anchor point of the block. An anchor.x of 0.5 centres it; an
  // anchor.y of 1 puts its top edge at the point and 0 its bottom edge. Whole pixels keep the
  // glyphs sharp.
  const SDL_FRect target{std::round(point.x - anchor.x * static_cast<float>(block.size.x)),
                         std::round(point.y - (1.0f - anchor.y) * static_cast<float>(block.size.y)),
                         static_cast<float>(block.size.x), static_cast<float>(block.size.y)};
  // A tinted block gets its colour here; otherwise the colours are already in the texture, so
  // white is used and only the opacity applied.
  frame_.Copy(block.texture, target, Modulation(block.tinted ? text.color : Color{1, 1, 1, text.color.a}, 1.0f));
}

// --- the user interface

void SceneRenderer::DrawCanvases(const SceneObject& object, const SDL_Rect& output) {
  if (!object.ActiveSelf()) return;
  // The search stops at the outermost canvas; one nested inside it is drawn by DrawUiObject like
  // any other object, within its parent's bounds.
  if (const auto* canvas = object.GetEnabledComponent<Canvas>()) {
    const ScreenRect screen = canvas->ScreenBounds();
    // The output scale comes from the width alone and serves both axes: a canvas 1920 wide on an
    // output 960 wide gives 0.5.
    UiMapping mapping{screen.size, output, canvas->ScaleFactor(),
                      static_cast<float>(output.w) / std::max(screen.size.x, 1.0f)};
    DrawUiObject(object, screen, 1.0f, mapping);
    return;
  }
  for (std::size_t i = 0; i < object.ChildCount(); ++i) DrawCanvases(object.Child(i), output);
}

void SceneRenderer::DrawUiObject(const SceneObject& object, const ScreenRect& bounds, float alpha,
                                 const UiMapping& mapping) {
  if (!object.ActiveSelf()) return;
  // Nested groups multiply: 0.5 inside 0.5 draws at 0.25. As no factor here exceeds 1, a subtree
  // at 0 cannot become visible again and is skipped.
  if (const auto* group = object.GetEnabledComponent<CanvasGroup>()) alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
  if (alpha <= 0.0f) return;
  bool pressed = false;
  if (const auto* button = object.GetEnabledComponent<Button>()) {
    if (!button->IsUsable()) {
      // This alpha is handed on to the children, so a disabled button's label fades with it; the
      // pressed shade below reaches only the button's own graphics.
      alpha *= disabledAlpha;
    } else {
      pressed = pressed_.Get() == button;
    }
  }
  const SDL_FRect rect = mapping.ToOutput(bounds);
  DrawUiGraphics(object, rect, alpha, pressed, mapping);
  DrawUiText(object, rect, alpha, mapping);

  const auto* scroll = object.GetEnabledComponent<ScrollView>();
  // Pushed after the scroll view's own graphics and text, so only its children are clipped.
  if (scroll != nullptr) PushClip(rect);
  // An object without a rectangle has no pivot, so its lower left corner stands in.
  const Vector2 pivotPoint = object.HasRect() ? RectLayout::PivotPoint(bounds, object.Rect().pivot) : bounds.min;
  for (std::size_t i = 0; i < object.ChildCount(); ++i) {
    const SceneObject& child = object.Child(i);
    DrawUiObject(child, RectLayout::ChildBounds(bounds, pivotPoint, child, mapping.layoutScale), alpha, mapping);
  }
  // Must match the push above; an early return between them would leave the clip on for everything
  // drawn later.
  if (scroll != nullptr) PopClip();
}

void SceneRenderer::DrawUiGraphics(const SceneObject& object, const SDL_FRect& rect, float alpha, bool pressed,
                                   const UiMapping& mapping) {
  // An enabled Image decides alone: each path in this block returns, so a RawImage beside it is
  // not drawn.
  if (const auto* image = object.GetEnabledComponent<Image>()) {
    const Color color = pressed ? Shade(image->color, pressedShade) : image->color;
    if (image->Sprite().empty()) {
      // A picture slot (preserveAspect) without a picture shows nothing rather than a blank box.
      if (color.a <= 0.0f || image->preserveAspect) return;
      Color fill = color;
      fill.a *= alpha;
      if (const auto* rounded = object.GetEnabledComponent<RoundedRect>()) {
        // Layout units to output pixels: radius 8 at layout scale 1.5 and output scale 2 is 24.
        const float scale = mapping.layoutScale * mapping.outputScale;
        Color border = rounded->borderColor;
        border.a *= alpha;
        shapes_.FillRoundedRect(rect, rounded->radius * scale, fill, rounded->borderWidth * scale, border);
      } else {
        shapes_.FillRect(rect, fill);
      }
      return;
    }
    const TextureCache::Picture& picture = textures_.Find(image->Sprite());
    if (picture.waiting) {
      shapes_.FillRect(rect, {waitingPictureColor.r, waitingPictureColor.g, waitingPictureColor.b,
                              waitingPictureColor.a * alpha * color.a});
      return;
    }
    if (picture.texture == nullptr) {
      // Without a picture there is no aspect ratio to keep, so a square is fitted instead.
      shapes_.Placeholder(image->preserveAspect ? FitInside(rect, {1, 1}) : rect, alpha * color.a);
      return;
    }
    const SDL_FRect fitted = image->preserveAspect ? FitInside(rect, picture.size) : rect;
    const SDL_FRect target{std::round(fitted.x), std::round(fitted.y), std::round(fitted.w), std::round(fitted.h)};
    const TextureCache::Picture& sized =
        textures_.FindScaled(image->Sprite(), {static_cast<int>(target.w), static_cast<int>(target.h)});
    frame_.Copy(sized.texture, target, Modulation(color, alpha));
    return;
  }
  if (const auto* raw = object.GetEnabledComponent<RawImage>()) {
    if (!raw->HasPicture()) return;
    // A picture held in memory takes precedence over a path.
    const TextureCache::Picture& picture =
        raw->Texture() ? textures_.FromImage(raw->Texture()) : textures_.Find(raw->TexturePath());
    if (picture.waiting) return;
    if (picture.texture == nullptr) {
      shapes_.Placeholder(rect, alpha * raw->color.a);
      return;
    }
    frame_.Copy(picture.texture, rect, Modulation(pressed ? Shade(raw->color, pressedShade) : raw->color, alpha));
  }
}

void SceneRenderer::DrawUiText(const SceneObject& object, const SDL_FRect& rect, float alpha,
                               const UiMapping& mapping) {
  const auto* text = object.GetEnabledComponent<Text>();
  if (text == nullptr || text->text.empty() || text->color.a * alpha <= 0.0f) return;
  const float scale = mapping.layoutScale * mapping.outputScale;
  TextStyle style;
  style.pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(text->fontSize) * scale)));
  style.lineHeight = text->LineHeight() * scale;
  // Rounded down so that wrapped lines stay inside the box: 120.7 allows 120 pixels.
  style.wrapWidth = rect.w >= 1.0f ? static_cast<int>(std::floor(rect.w)) : 0;
  const Vector2 anchor = AnchorFraction(text->alignment);
  style.alignX = anchor.x;
  AddOutline(object, scale, style);
  const RenderedText& block = texts_.Get(text, text->text, text->richText, text->color, style);
  if (block.texture == nullptr) return;
  const float w = static_cast<float>(block.size.x), h = static_cast<float>(block.size.y);
  // The free space is shared out by the anchor: 100 high with a block of 40 puts the block 0, 30
  // or 60 down for an anchor.y of 1, 0.5 or 0. A block larger than the box overhangs it.
  const SDL_FRect target{std::round(rect.x + (rect.w - w) * anchor.x),
                         std::round(rect.y + (rect.h - h) * (1.0f - anchor.y)), w, h};
  frame_.Copy(block.texture, target, Modulation(block.tinted ? text->color : Color{1, 1, 1, text->color.a}, alpha));
}

void SceneRenderer::PushClip(const SDL_FRect& rect) {
  const SDL_Rect wanted{static_cast<int>(std::floor(rect.x)), static_cast<int>(std::floor(rect.y)),
                        static_cast<int>(std::ceil(rect.w)), static_cast<int>(std::ceil(rect.h))};
  SDL_Rect clip{};
  if (!clips_.empty()) {
    // Intersecting keeps a nested scroll view inside its outer one. Without overlap the clip has
    // no area, but it is still pushed so that PopClip stays paired.
    if (SDL_IntersectRect(&clips_.back(), &wanted, &clip) == SDL_FALSE) clip = {wanted.x, wanted.y, 0, 0};
  } else {
    clip = wanted;
  }
  clips_.push_back(clip);
  frame_.SetClip(&clip);
}

void SceneRenderer::PopClip() {
  if (!clips_.empty()) clips_.pop_back();
  // Setting the clip again is needed because the draw list knows only the latest one, not the
  // stack.
  frame_.SetClip(clips_.empty() ? nullptr : &clips_.back());
}

}  // namespace platform
