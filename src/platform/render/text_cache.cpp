// The text cache: breaking text into lines of coloured pieces and rendering them with SDL2_ttf.
#include "platform/render/text_cache.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/diagnostic_log.h"
#include "platform/ui/ui_text.h"

namespace platform {
namespace {

constexpr std::uint64_t kEvictEvery = 120;  // frames between sweeps
constexpr std::uint64_t kKeepUnused = 120;  // frames an unused entry survives

// Decodes the UTF-8 code point at `at`, moving past it; a byte that is not valid UTF-8 is
// taken as one character of its own value.
char32_t NextCodePoint(std::string_view text, std::size_t& at) {
  const auto byte = static_cast<unsigned char>(text[at]);
  const int length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : (byte >> 3) == 0x1E ? 4 : 1;
  if (length == 1 || at + length > text.size()) {
    ++at;
    return byte;
  }
  char32_t value = byte & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) {
      ++at;
      return byte;
    }
    value = (value << 6) | (next & 0x3F);
  }
  at += length;
  return value;
}

bool IsSpace(char32_t character) { return character == ' ' || character == '\t'; }

// A word of Latin text, one wide character, one space or a line break: the units lines break between.
struct Token {
  std::size_t run = 0;
  std::size_t begin = 0;
  std::size_t end = 0;
  float width = 0.0f;
  bool space = false;
  bool lineBreak = false;
};

SDL_Color ToSdl(Color color) {
  auto byte = [](float value) { return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); };
  return {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
}

// A stretch of one run on one line, at `x` pixels from the line's start.
struct Piece {
  int line = 0;
  float x = 0.0f;
  std::string text;
  Color color;
};

struct TextLayout {
  std::vector<Piece> pieces;
  std::vector<float> lineWidths;
  float Width() const { return *std::max_element(lineWidths.begin(), lineWidths.end()); }
};

int Advance(TTF_Font* font, char32_t character) {
  int advance = 0;
  TTF_GlyphMetrics32(font, static_cast<Uint32>(character), nullptr, nullptr, nullptr, nullptr, &advance);
  return advance;
}

// The tokens of the runs with their widths: narrow characters in a row form a word.
std::vector<Token> Tokenize(const std::vector<TextRun>& runs, TTF_Font* font) {
  std::vector<Token> tokens;
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const std::string& text = runs[r].text;
    bool inWord = false;
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t begin = at;
      const char32_t character = NextCodePoint(text, at);
      if (character == '\r') continue;
      const bool lineBreak = character == '\n';
      const auto advance = static_cast<float>(lineBreak ? 0 : Advance(font, character));
      const bool space = IsSpace(character);
      const bool wordCharacter = !lineBreak && !space && EstimateCharacterWidth(character) < 1.0f;
      // Closing punctuation travels with the character before it, so that no line starts with it.
      const bool glued = StaysWithPrevious(character) && !tokens.empty() && tokens.back().run == r &&
                         !tokens.back().space && !tokens.back().lineBreak;
      if ((wordCharacter && inWord) || glued) {
        tokens.back().end = at;
        tokens.back().width += advance;
      } else {
        tokens.push_back({r, begin, at, advance, space, lineBreak});
      }
      inWord = wordCharacter;
    }
  }
  return tokens;
}

// Lines of pieces, wrapped at `wrap` pixels (0: only at line breaks).
TextLayout BreakLines(const std::vector<Token>& tokens, const std::vector<TextRun>& runs, TTF_Font* font, float wrap) {
  TextLayout layout;
  layout.lineWidths.push_back(0.0f);
  std::size_t lastRun = runs.size();
  auto newLine = [&] { layout.lineWidths.push_back(0.0f); };
  auto place = [&](const Token& token, std::size_t begin, std::size_t end, float width) {
    const int line = static_cast<int>(layout.lineWidths.size()) - 1;
    float& x = layout.lineWidths.back();
    if (!layout.pieces.empty() && layout.pieces.back().line == line && lastRun == token.run) {
      layout.pieces.back().text.append(runs[token.run].text, begin, end - begin);
    } else {
      layout.pieces.push_back({line, x, runs[token.run].text.substr(begin, end - begin), runs[token.run].color});
    }
    lastRun = token.run;
    x += width;
  };
  for (const Token& token : tokens) {
    if (token.lineBreak) {
      newLine();
      continue;
    }
    const float lineWidth = layout.lineWidths.back();
    if (wrap > 0.0f && lineWidth > 0.0f && lineWidth + token.width > wrap) {
      if (token.space) continue;  // a space that would end the line is dropped
      newLine();
    }
    if (token.space && wrap > 0.0f && layout.lineWidths.back() == 0.0f && layout.lineWidths.size() > 1) {
      continue;  // no leading space on a wrapped line
    }
    if (wrap > 0.0f && token.width > wrap) {
      // A word wider than the whole line is broken between characters.
      const std::string& text = runs[token.run].text;
      for (std::size_t at = token.begin; at < token.end;) {
        const std::size_t begin = at;
        const auto advance = static_cast<float>(Advance(font, NextCodePoint(text, at)));
        if (layout.lineWidths.back() > 0.0f && layout.lineWidths.back() + advance > wrap) newLine();
        place(token, begin, at, advance);
      }
      continue;
    }
    place(token, token.begin, token.end, token.width);
  }
  return layout;
}

// The block of the laid-out lines: the outlines first (copied), then the glyphs over them.
SDL_Surface* Paint(const TextLayout& layout, TTF_Font* font, TTF_Font* outlineFont, const TextStyle& requested) {
  // Lines are never closer than the font's own line height: a tighter pitch would cut the
  // descenders and the commas of one line and the tops of the next.
  TextStyle style = requested;
  style.lineHeight = std::max(style.lineHeight, static_cast<float>(TTF_FontHeight(font)));
  const int margin = style.outline;
  const float blockWidth = layout.Width();
  const auto lines = static_cast<float>(layout.lineWidths.size());
  const int width = static_cast<int>(std::ceil(blockWidth)) + 2 * margin + 1;
  const int height = static_cast<int>(std::ceil(style.lineHeight * lines)) + 2 * margin;
  if (blockWidth <= 0.0f || height <= 0) return nullptr;
  SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (block == nullptr) return nullptr;
  SDL_FillRect(block, nullptr, 0);
  const float glyphTop = (style.lineHeight - static_cast<float>(TTF_FontHeight(font))) * 0.5f;
  auto blit = [&](TTF_Font* with, const Piece& piece, Color color, int shift, SDL_BlendMode mode) {
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(with, piece.text.c_str(), ToSdl(color));
    if (glyphs == nullptr) return;
    const float lineX = (blockWidth - layout.lineWidths[static_cast<std::size_t>(piece.line)]) * style.alignX;
    SDL_Rect at{
        static_cast<int>(std::lround(lineX + piece.x)) + margin - shift,
        static_cast<int>(std::lround(style.lineHeight * static_cast<float>(piece.line) + glyphTop)) + margin - shift,
        glyphs->w, glyphs->h};
    SDL_SetSurfaceBlendMode(glyphs, mode);
    SDL_BlitSurface(glyphs, nullptr, block, &at);
    SDL_FreeSurface(glyphs);
  };
  if (outlineFont != nullptr) {
    for (const Piece& piece : layout.pieces) {
      Color outline = style.outlineColor;
      outline.a *= piece.color.a;
      blit(outlineFont, piece, outline, style.outline, SDL_BLENDMODE_NONE);
    }
  }
  // Pieces of one line do not overlap: without an outline they are copied as they are.
  for (const Piece& piece : layout.pieces) {
    blit(font, piece, piece.color, 0, outlineFont != nullptr ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
  }
  return block;
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, std::string fontFile)
    : renderer_(renderer), fontFile_(std::move(fontFile)) {}

TextCache::~TextCache() {
  for (auto& [key, entry] : entries_) {
    if (entry.rendered.texture != nullptr) SDL_DestroyTexture(entry.rendered.texture);
  }
  for (auto& [outline, face] : faces_) {
    if (face.font != nullptr) TTF_CloseFont(face.font);
  }
  if (ttfStarted_) TTF_Quit();
}

bool TextCache::LoadFontFile() {
  if (ttfStarted_) return true;
  if (fontFailed_) return false;
  // Through SDL's file abstraction, which also reads from an Android package's assets. Only
  // whether it opens is asked here: each size reads what it needs of the file (a Chinese font is
  // megabytes, of which a screen of text needs a little).
  SDL_RWops* file = SDL_RWFromFile(fontFile_.c_str(), "rb");
  const bool readable = file != nullptr && SDL_RWsize(file) > 0;
  if (file != nullptr) SDL_RWclose(file);
  if (!readable) {
    fontFailed_ = true;
    DiagnosticLog::ErrorFormat("the font '{}' cannot be read; texts are not drawn", fontFile_);
    return false;
  }
  if (TTF_Init() != 0) {
    fontFailed_ = true;
    DiagnosticLog::ErrorFormat("SDL_ttf cannot start ({}); texts are not drawn", TTF_GetError());
    return false;
  }
  ttfStarted_ = true;
  return true;
}

TTF_Font* TextCache::Font(int pixelSize, int outline) {
  const auto known = faces_.find(outline);
  if (known == faces_.end()) {
    Face& opened = faces_[outline];
    if (!LoadFontFile()) return nullptr;
    SDL_RWops* stream = SDL_RWFromFile(fontFile_.c_str(), "rb");
    opened.font = stream == nullptr ? nullptr : TTF_OpenFontRW(stream, 1, pixelSize);
    if (opened.font == nullptr) {
      DiagnosticLog::ErrorFormat("the font '{}' cannot be opened ({})", fontFile_, TTF_GetError());
      return nullptr;
    }
    opened.pixelSize = pixelSize;
    if (outline > 0) TTF_SetFontOutline(opened.font, outline);
    return opened.font;
  }
  Face& face = known->second;
  if (face.font == nullptr) return nullptr;
  if (face.pixelSize != pixelSize) {
    if (TTF_SetFontSize(face.font, pixelSize) != 0) {
      DiagnosticLog::ErrorFormat("the font '{}' cannot be set to {} px ({})", fontFile_, pixelSize, TTF_GetError());
      face.pixelSize = 0;
      return nullptr;
    }
    face.pixelSize = pixelSize;
  }
  return face.font;
}

const RenderedText& TextCache::Get(const void* owner, std::string_view text, bool rich, Color baseColor,
                                   const TextStyle& style) {
  Entry& entry = entries_[owner];
  entry.lastUsed = frame_;
  // A text without markup (and without an outline, which keeps its own colour) is rendered
  // white once and tinted when drawn, so colour tweens cost nothing.
  const bool hasMarkup = rich && text.find('<') != std::string_view::npos;
  const bool tinted = !hasMarkup && style.outline == 0;
  const bool sameText =
      entry.text == text && entry.rich == rich && entry.style == style && entry.rendered.tinted == tinted;
  const bool sameColour = tinted || (entry.baseColor.r == baseColor.r && entry.baseColor.g == baseColor.g &&
                                     entry.baseColor.b == baseColor.b);
  if (sameText && entry.rendered.texture != nullptr && sameColour) return entry.rendered;
  // Rendering this text failed before (size -1): it is not tried again every frame.
  if (sameText && entry.rendered.texture == nullptr && entry.rendered.size.x < 0) return entry.rendered;
  entry.text.assign(text);
  entry.rich = rich;
  entry.baseColor = baseColor;
  entry.style = style;
  entry.rendered.tinted = tinted;
  Render(entry);
  return entry.rendered;
}

void TextCache::Render(Entry& entry) {
  if (entry.rendered.texture != nullptr) {
    SDL_DestroyTexture(entry.rendered.texture);
    ++freed_;
  }
  entry.rendered.texture = nullptr;
  entry.rendered.size = {};
  if (entry.text.empty()) return;
  SDL_Surface* surface = Compose(entry, entry.rendered.tinted);
  if (surface == nullptr) {
    entry.rendered.size = {-1, -1};
    return;
  }
  entry.rendered.texture = SDL_CreateTextureFromSurface(renderer_, surface);
  entry.rendered.size = {surface->w, surface->h};
  SDL_FreeSurface(surface);
  if (entry.rendered.texture != nullptr) SDL_SetTextureBlendMode(entry.rendered.texture, SDL_BLENDMODE_BLEND);
  ++renderCount_;
}

SDL_Surface* TextCache::Compose(const Entry& entry, bool tinted) {
  TTF_Font* font = Font(entry.style.pixelSize, 0);
  if (font == nullptr) return nullptr;
  TTF_Font* outlineFont = entry.style.outline > 0 ? Font(entry.style.pixelSize, entry.style.outline) : nullptr;
  // One run per colour. The texture keeps colours at full alpha; the drawing applies the alpha.
  const Color base =
      tinted ? Color{1.0f, 1.0f, 1.0f, 1.0f} : Color{entry.baseColor.r, entry.baseColor.g, entry.baseColor.b, 1.0f};
  const std::vector<TextRun> runs =
      entry.rich ? ParseRichText(entry.text, base) : std::vector<TextRun>{{entry.text, base}};
  const TextLayout layout = BreakLines(Tokenize(runs, font), runs, font, static_cast<float>(entry.style.wrapWidth));
  return Paint(layout, font, outlineFont, entry.style);
}

void TextCache::Clear() {
  for (auto& [key, entry] : entries_) {
    if (entry.rendered.texture != nullptr) {
      SDL_DestroyTexture(entry.rendered.texture);
      ++freed_;
    }
  }
  entries_.clear();
}

void TextCache::EndFrame() {
  ++frame_;
  if (frame_ % kEvictEvery != 0) return;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (frame_ - it->second.lastUsed > kKeepUnused) {
      if (it->second.rendered.texture != nullptr) {
        SDL_DestroyTexture(it->second.rendered.texture);
        ++freed_;
      }
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform
