// The smallest program that shows what the game's first frame needs: the same window, renderer and font, one line of
// text.
//
// The window budgets (bench/window_budgets.py) start it beside the game and compare their times
// to the first frame. It prints "first frame shown N ms after start" on standard error once the
// frame is shown, and stays open until it is closed or asked to quit.
#include <chrono>
#include <cstdio>

#include <SDL.h>
#include <SDL_ttf.h>

namespace {

const auto kProcessStart = std::chrono::steady_clock::now();
constexpr const char* kFontFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

}  // namespace

int main(int, char**) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "first_frame_reference: %s\n", SDL_GetError());
    return 2;
  }
  SDL_Window* window = SDL_CreateWindow("Reference", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer = window == nullptr
                               ? nullptr
                               : SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (window != nullptr && renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (renderer == nullptr || TTF_Init() != 0) {
    std::fprintf(stderr, "first_frame_reference: %s\n", SDL_GetError());
    return 2;
  }
  TTF_Font* font = TTF_OpenFont(kFontFile, 28);
  SDL_SetRenderDrawColor(renderer, 0x1A, 0x1E, 0x2C, 255);
  SDL_RenderClear(renderer);
  if (font != nullptr) {
    SDL_Surface* text = TTF_RenderUTF8_Blended(font, "塔 Stairwise", SDL_Color{0xF0, 0xE6, 0xC8, 255});
    SDL_Texture* texture = text == nullptr ? nullptr : SDL_CreateTextureFromSurface(renderer, text);
    if (texture != nullptr) {
      const SDL_Rect where{40, 40, text->w, text->h};
      SDL_RenderCopy(renderer, texture, nullptr, &where);
    }
    SDL_FreeSurface(text);
  }
  SDL_RenderPresent(renderer);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kProcessStart).count();
  std::fprintf(stderr, "first_frame_reference: first frame shown %.0f ms after start\n", ms);
  for (SDL_Event event; SDL_WaitEvent(&event) != 0;) {
    if (event.type == SDL_QUIT) break;
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
