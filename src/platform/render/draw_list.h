// The draw list: one frame's drawing as plain commands, recorded first and carried out on an SDL renderer after.
#pragma once

#include <cstdint>
#include <vector>

#include <SDL.h>

namespace platform {

// What a frame draws, in order: clip rectangles, filled rectangles, textures copied with their
// colour and alpha modulation, triangles. The commands hold every value the drawing depends on
// (the textures by their handle), so two equal lists draw the same pixels as long as no texture
// they name was freed and another made in its place between them; the caches that own the
// textures count what they free, so a caller can tell (SceneRenderer does). Clearing keeps the
// storage: recording a steady frame allocates nothing.
class DrawList {
 public:
  void Clear();
  // A clip rectangle for what follows; nullptr for none.
  void SetClip(const SDL_Rect* rect);
  // Fills the whole output (the clip aside) with the colour.
  void ClearOutput(SDL_Color color);
  // Filled rectangles of one colour, blended unless opaque.
  void FillRects(const SDL_FRect* rects, int count, SDL_Color color);
  void FillRect(const SDL_FRect& rect, SDL_Color color) { FillRects(&rect, 1, color); }
  // The texture stretched over `target`, its colour multiplied by `modulation` (alpha too).
  void Copy(SDL_Texture* texture, const SDL_FRect& target, SDL_Color modulation);
  // The same, turned by `angle` degrees clockwise about the target's centre and flipped.
  void CopyRotated(SDL_Texture* texture, const SDL_FRect& target, SDL_Color modulation, double angle,
                   SDL_RendererFlip flip);
  // Untextured triangles, three vertices each, blended unless all are opaque.
  void Triangles(const SDL_Vertex* vertices, int count);

  void Execute(SDL_Renderer* renderer) const;

  std::size_t Size() const { return commands_.size(); }
  bool operator==(const DrawList& other) const;

 private:
  enum class Kind : std::uint8_t { Clip, NoClip, Clear, Rects, Copy, CopyRotated, Triangles };
  struct Command {
    SDL_Texture* texture = nullptr;
    double angle = 0.0;
    SDL_FRect rect{};
    // Index and count into rects_ or vertices_.
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    SDL_Color color{};
    Kind kind = Kind::Clip;
    std::uint8_t flip = 0;
    bool blend = false;

    bool operator==(const Command& other) const;
  };

  std::vector<Command> commands_;
  std::vector<SDL_FRect> rects_;
  std::vector<SDL_Vertex> vertices_;
};

}  // namespace platform
