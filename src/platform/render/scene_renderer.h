// The scene renderer: draws a scene's state with an SDL renderer, the world first and then the UI.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/camera.h"
#include "platform/handle.h"
#include "platform/render/draw_list.h"
#include "platform/render/shape_drawer.h"
#include "platform/render/text_cache.h"
#include "platform/render/texture_cache.h"
#include "platform/ui/rect_layout.h"

namespace platform {

class AssetLoader;
class Button;
class SceneObject;

// Draws one frame of a scene onto an SDL renderer, a window's or a software one on a surface;
// both go through this one code path. The logical screen (the main camera's and the UI
// canvas's pixelSize) is scaled to the `output` rectangle, so a high-density window gets
// sharp text; what lies outside it (letterbox bars) is cleared to `barColor`.
//
// Order: the main camera's background; the world (sprites, quads and lines by sortingOrder,
// equal orders in scene order, then world texts in scene order); every outermost Canvas in
// scene order (images, raw images, texts, buttons tinted by state, group alpha, scroll views
// clipped); and last the world objects under a WorldOverlay. A picture that is missing is
// drawn as a neutral placeholder. Pictures and texts are cached, so a steady frame allocates
// nothing.
//
// A frame is first recorded as a draw list (Record), then carried out (DrawRecorded). A window
// that wants to skip a frame that would look the same as the one it shows records it and asks
// RecordedIsShown(): true only when the list equals the last one carried out and no texture
// was freed since, so the pixels would be the same ones. Recording reads the scene and never
// changes it.
class SceneRenderer {
 public:
  // The loader must outlive the renderer; `fontFile` is the font every text uses.
  SceneRenderer(SDL_Renderer* renderer, const AssetLoader& assets, std::string fontFile);

  // Records and carries out one frame.
  void DrawFrame(const SceneObject& root, const SDL_Rect& output);
  void Record(const SceneObject& root, const SDL_Rect& output);
  bool RecordedIsShown() const;
  void DrawRecorded();
  // Only the world as the view sees it, over `background`, filling `output` (a picture of the world alone).
  void DrawWorld(const SceneObject& root, const CameraView& view, Color background, const SDL_Rect& output);

  // The button held down now (drawn darker while it is usable); nullptr for none.
  void SetPressedButton(const Button* button);

  Color barColor{0.0f, 0.0f, 0.0f, 1.0f};
  // When set, the first frame is drawn without the large pictures not loaded yet
  // (TextureCache::DeferLargePictures), so that it is shown sooner; they come with the next one.
  // Meanwhile a user-interface image of such a picture is a plain fill of waitingPictureColor
  // (what lies behind it stays covered); a world sprite of one is not drawn.
  bool largePicturesAfterFirstFrame = false;
  Color waitingPictureColor{0.0f, 0.0f, 0.0f, 1.0f};
  // The tint of a held button's image and the opacity of a button that is not usable.
  float pressedShade = 0.72f;
  float disabledAlpha = 0.42f;

  TextCache& Texts() { return texts_; }
  TextureCache& Textures() { return textures_; }

 private:
  enum class ItemKind : std::uint8_t { Sprite, Quad, Line, Text };
  struct WorldItem {
    const Component* component;
    ItemKind kind;
    std::int32_t order;
    std::uint32_t sequence;
    float rotation;
    Vector2 scale;
  };
  // How the view's pixels map to the output.
  struct WorldMapping {
    CameraView view;
    SDL_Rect output;
    float pixelsPerUnit;
    SDL_FPoint ToOutput(Vector3 world) const;
  };
  struct UiMapping {
    Vector2 pixelSize;
    SDL_Rect output;
    float layoutScale;  // canvas pixels per layout unit
    float outputScale;  // output pixels per canvas pixel
    SDL_FRect ToOutput(const ScreenRect& rect) const;
  };

  void CollectWorld(const SceneObject& object, float rotation, Vector2 scale, bool overlay);
  void DrawWorldItems(std::vector<WorldItem>& items, const WorldMapping& mapping);
  void DrawSprite(const WorldItem& item, const WorldMapping& mapping);
  void DrawQuad(const WorldItem& item, const WorldMapping& mapping);
  void DrawLine(const WorldItem& item, const WorldMapping& mapping);
  void DrawWorldText(const WorldItem& item, const WorldMapping& mapping);

  void DrawCanvases(const SceneObject& object, const SDL_Rect& output);
  void DrawUiObject(const SceneObject& object, const ScreenRect& bounds, float alpha, const UiMapping& mapping);
  void DrawUiGraphics(const SceneObject& object, const SDL_FRect& rect, float alpha, bool pressed,
                      const UiMapping& mapping);
  void DrawUiText(const SceneObject& object, const SDL_FRect& rect, float alpha, const UiMapping& mapping);
  void PushClip(const SDL_FRect& rect);
  void PopClip();

  std::uint64_t TexturesFreed() const;

  SDL_Renderer* renderer_;
  // Declared before the shape drawer, which records into the frame.
  DrawList frame_;
  DrawList shown_;
  std::uint64_t shownTexturesFreed_ = 0;
  bool hasShown_ = false;
  TextureCache textures_;
  TextCache texts_;
  ShapeDrawer shapes_;
  Handle<Component> pressed_;
  Handle<Camera> mainCamera_;
  std::vector<WorldItem> worldItems_;
  std::vector<WorldItem> overlayItems_;
  std::vector<SDL_FPoint> linePoints_;
  std::vector<SDL_Rect> clips_;
  std::uint32_t sequence_ = 0;
};

}  // namespace platform
