// The text cache: texts rendered with SDL2_ttf into textures, kept until they change.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/vector.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;  // NOLINT(bugprone-reserved-identifier): SDL_ttf's own name

namespace platform {

// How a text is set, in output pixels.
struct TextStyle {
  int pixelSize = 18;
  float lineHeight = 18.0f;
  // Lines are wrapped to this width (0: only at line breaks): between words for Latin text,
  // between any two characters for Chinese.
  int wrapWidth = 0;
  // Where each line sits across the block: 0 left, 0.5 centred, 1 right.
  float alignX = 0.0f;
  int outline = 0;
  Color outlineColor{0.0f, 0.0f, 0.0f, 1.0f};

  bool operator==(const TextStyle&) const = default;
};

// A rendered text block. A `tinted` texture holds white glyphs, to be drawn with the text's
// colour as colour modulation; otherwise the colours are in the texture and only its alpha is
// modulated. `size` is the block's size in pixels (outline included).
struct RenderedText {
  SDL_Texture* texture = nullptr;
  Vector2Int size;
  bool tinted = false;
};

// Renders texts with one font file (a TrueType or collection file; WenQuanYi Micro Hei for
// Chinese) at any pixel size. Each owner (a Text component, as a key) has one cached texture,
// rendered again only when its text, colour markup, base colour or style changes; entries not
// asked for during a while are dropped (EndFrame). Without a readable font, texts are not drawn
// and the problem is reported once as an error line.
class TextCache {
 public:
  TextCache(SDL_Renderer* renderer, std::string fontFile);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // The block for the owner's text; rich text is parsed for `<color=…>` markup. An empty text,
  // or one that cannot be rendered, gives a block without texture.
  const RenderedText& Get(const void* owner, std::string_view text, bool rich, Color baseColor, const TextStyle& style);
  // Ends a frame: every few seconds of frames, entries not used lately are freed.
  void EndFrame();
  // Frees every cached text; each is rendered again when next asked for.
  void Clear();

  std::size_t Size() const { return entries_.size(); }
  // How many blocks were rendered since the cache was made (for tests and benchmarks).
  std::uint64_t RenderCount() const { return renderCount_; }
  // How many textures the cache has freed so far (a freed texture's handle may come back for another text).
  std::uint64_t Freed() const { return freed_; }

 private:
  struct Entry {
    std::string text;
    bool rich = false;
    Color baseColor;
    TextStyle style;
    RenderedText rendered;
    std::uint64_t lastUsed = 0;
  };

  bool LoadFontFile();
  // The face for glyphs with this outline, set to this size. The file is opened once per outline
  // width and resized as texts ask (a Chinese font's face costs far more to open than to resize).
  TTF_Font* Font(int pixelSize, int outline);
  void Render(Entry& entry);
  SDL_Surface* Compose(const Entry& entry, bool tinted);

  SDL_Renderer* renderer_;
  std::string fontFile_;
  bool fontFailed_ = false;
  bool ttfStarted_ = false;
  struct Face {
    TTF_Font* font = nullptr;  // nullptr: it cannot be opened
    int pixelSize = 0;
  };
  std::map<int, Face> faces_;  // by outline width
  std::unordered_map<const void*, Entry> entries_;
  std::uint64_t frame_ = 1;
  std::uint64_t renderCount_ = 0;
  std::uint64_t freed_ = 0;
};

}  // namespace platform
