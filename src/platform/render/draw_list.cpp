// The draw list: recording commands, comparing two frames, and carrying them out.
#include "platform/render/draw_list.h"

#include <algorithm>

namespace platform {
namespace {

// Records a frame's drawing as a flat list of commands and later replays it, in order, on an SDL
// renderer. Rectangles and vertices live in two shared arrays, and a command refers to its own run
// there by first index and count, so commands and arrays must be filled and cleared together.
// Equality compares commands and both arrays field by field, which lets two recorded frames be
// compared without drawing either. Recording needs no renderer; replay sets the SDL state a
// command depends on just before drawing it.
bool SameColor(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// The floats are compared exactly, with no tolerance, so even a subpixel move makes two frames
// differ.
bool SameRect(const SDL_FRect& a, const SDL_FRect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

bool SameVertex(const SDL_Vertex& a, const SDL_Vertex& b) {
  return a.position.x == b.position.x && a.position.y == b.position.y && SameColor(a.color, b.color) &&
         a.tex_coord.x == b.tex_coord.x && a.tex_coord.y == b.tex_coord.y;
}

// Whether the texture's pixels have no alpha of their own.
bool IsOpaque(SDL_Texture* texture) {
  // If the query fails, the answer is false and the texture is blended, which is right for pixels
  // with or without alpha.
  Uint32 format = 0;
  return SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr) == 0 && !SDL_ISPIXELFORMAT_ALPHA(format);
}

}  // namespace

// Textures are compared by handle, not by pixels. Since first and count are compared too, equal
// commands refer to the same positions in their lists' arrays.
bool DrawList::Command::operator==(const Command& other) const {
  return texture == other.texture && angle == other.angle && SameRect(rect, other.rect) && first == other.first &&
         count == other.count && SameColor(color, other.color) && kind == other.kind && flip == other.flip &&
         blend == other.blend;
}

// All three are emptied together because first is an offset into the arrays; clearing one alone
// would leave commands pointing at the wrong entries.
void DrawList::Clear() {
  commands_.clear();
  rects_.clear();
  vertices_.clear();
}

void DrawList::SetClip(const SDL_Rect* rect) {
  Command command;
  command.kind = rect == nullptr ? Kind::NoClip : Kind::Clip;
  if (rect != nullptr) {
    // The clip shares the float rect field with the other commands; Execute converts it back to
    // integers, exact for values up to 2^24.
    command.rect = {static_cast<float>(rect->x), static_cast<float>(rect->y), static_cast<float>(rect->w),
                    static_cast<float>(rect->h)};
  }
  commands_.push_back(command);
}

void DrawList::ClearOutput(SDL_Color color) {
  Command command;
  command.kind = Kind::Clear;
  command.color = color;
  commands_.push_back(command);
}

// Fully transparent or empty fills record nothing, so they neither cost a draw nor make two frames
// differ.
void DrawList::FillRects(const SDL_FRect* rects, int count, SDL_Color color) {
  if (count <= 0 || color.a == 0) return;
  Command command;
  command.kind = Kind::Rects;
  // Taken before the insert below, so it is the index of the first new rectangle: with 5 stored,
  // adding 3 gives first 5 and count 3.
  command.first = static_cast<std::uint32_t>(rects_.size());
  command.count = static_cast<std::uint32_t>(count);
  command.color = color;
  command.blend = color.a != 255;
  rects_.insert(rects_.end(), rects, rects + count);
  commands_.push_back(command);
}

// The blend flag stays false here and is not consulted for copies: Execute chooses the mode from
// the modulation's alpha and the texture's format.
void DrawList::Copy(SDL_Texture* texture, const SDL_FRect& target, SDL_Color modulation) {
  if (texture == nullptr) return;
  Command command;
  command.kind = Kind::Copy;
  command.texture = texture;
  command.rect = target;
  command.color = modulation;
  commands_.push_back(command);
}

void DrawList::CopyRotated(SDL_Texture* texture, const SDL_FRect& target, SDL_Color modulation, double angle,
                           SDL_RendererFlip flip) {
  if (texture == nullptr) return;
  Command command;
  command.kind = Kind::CopyRotated;
  command.texture = texture;
  command.rect = target;
  command.color = modulation;
  command.angle = angle;
  // SDL's flip values are small bit flags (none 0, horizontal 1, vertical 2), so they fit in a
  // byte.
  command.flip = static_cast<std::uint8_t>(flip);
  commands_.push_back(command);
}

void DrawList::Triangles(const SDL_Vertex* vertices, int count) {
  if (count <= 0) return;
  Command command;
  command.kind = Kind::Triangles;
  command.first = static_cast<std::uint32_t>(vertices_.size());
  command.count = static_cast<std::uint32_t>(count);
  // A single vertex that is not opaque makes the whole batch blend, because alpha is interpolated
  // across its triangle.
  command.blend = std::any_of(vertices, vertices + count, [](const SDL_Vertex& v) { return v.color.a != 255; });
  vertices_.insert(vertices_.end(), vertices, vertices + count);
  commands_.push_back(command);
}

// Commands are compared first, so differing ones settle the answer before the larger arrays are
// read. The four-iterator std::equal also returns false on unequal lengths.
bool DrawList::operator==(const DrawList& other) const {
  return commands_ == other.commands_ &&
         std::equal(rects_.begin(), rects_.end(), other.rects_.begin(), other.rects_.end(), SameRect) &&
         std::equal(vertices_.begin(), vertices_.end(), other.vertices_.begin(), other.vertices_.end(), SameVertex);
}

// Leaves the list unchanged, so it can be replayed. SDL keeps draw colour, blend mode and texture
// modulation between calls, hence each case sets what it uses and does not rely on the command
// before it.
void DrawList::Execute(SDL_Renderer* renderer) const {
  for (const Command& command : commands_) {
    switch (command.kind) {
      case Kind::Clip: {
        const SDL_Rect clip{static_cast<int>(command.rect.x), static_cast<int>(command.rect.y),
                            static_cast<int>(command.rect.w), static_cast<int>(command.rect.h)};
        SDL_RenderSetClipRect(renderer, &clip);
        break;
      }
      case Kind::NoClip:
        SDL_RenderSetClipRect(renderer, nullptr);
        break;
      case Kind::Clear:
        SDL_SetRenderDrawColor(renderer, command.color.r, command.color.g, command.color.b, command.color.a);
        SDL_RenderClear(renderer);
        break;
      case Kind::Rects:
        // Opaque fills skip blending: a software renderer then fills memory instead of mixing pixels.
        SDL_SetRenderDrawBlendMode(renderer, command.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, command.color.r, command.color.g, command.color.b, command.color.a);
        SDL_RenderFillRectsF(renderer, rects_.data() + command.first, static_cast<int>(command.count));
        break;
      case Kind::Copy:
      case Kind::CopyRotated:
        // Modulation belongs to the texture, not to the draw call; without setting it each time, a
        // second copy of the same texture would keep the first one's tint.
        SDL_SetTextureColorMod(command.texture, command.color.r, command.color.g, command.color.b);
        SDL_SetTextureAlphaMod(command.texture, command.color.a);
        // An opaque picture drawn at full alpha is copied, not blended: the same pixels, and a
        // software renderer copies memory instead of mixing every pixel.
        SDL_SetTextureBlendMode(command.texture, command.color.a == 255 && IsOpaque(command.texture)
                                                     ? SDL_BLENDMODE_NONE
                                                     : SDL_BLENDMODE_BLEND);
        if (command.kind == Kind::Copy) {
          SDL_RenderCopyF(renderer, command.texture, nullptr, &command.rect);
        } else {
          // The null centre makes SDL turn the picture about the middle of the target rectangle.
          SDL_RenderCopyExF(renderer, command.texture, nullptr, &command.rect, command.angle, nullptr,
                            static_cast<SDL_RendererFlip>(command.flip));
        }
        break;
      case Kind::Triangles:
        SDL_SetRenderDrawBlendMode(renderer, command.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        // With no index array the vertices are taken in order, three to a triangle. Their own
        // colours are used, so no draw colour is set.
        SDL_RenderGeometry(renderer, nullptr, vertices_.data() + command.first, static_cast<int>(command.count),
                           nullptr, 0);
        break;
    }
  }
}

}  // namespace platform
