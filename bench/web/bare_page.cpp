// The bare SDL2 page the browser build is measured against: the same libraries, a canvas filling
// the page at the device's pixel ratio, one of the game's SVG sprites rasterised once and drawn
// every animation frame, nothing else. It stamps its first drawn frame as the game's page does.
#include <SDL.h>
#include <SDL_image.h>
#include <emscripten.h>

namespace {

SDL_Renderer* g_renderer = nullptr;
SDL_Texture* g_sprite = nullptr;
int g_w = 0, g_h = 0;
bool g_first = true;

void frame() {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
    }
    int out_w = 0, out_h = 0;
    SDL_GetRendererOutputSize(g_renderer, &out_w, &out_h);
    SDL_SetRenderDrawColor(g_renderer, 40, 140, 220, 255);
    SDL_RenderClear(g_renderer);
    const SDL_Rect at{(out_w - g_w) / 2, (out_h - g_h) / 2, g_w, g_h};
    SDL_RenderCopy(g_renderer, g_sprite, nullptr, &at);
    SDL_RenderPresent(g_renderer);
    if (g_first) {
        g_first = false;
        EM_ASM({ Module["playgroundFirstFrame"] = performance.now(); });
    }
}

}  // namespace

int main() {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("bare", 0, 0, 1200, 800, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    g_renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    SDL_Surface* s = IMG_Load("/sprite.svg");
    if (!s) return 1;
    g_w = s->w;
    g_h = s->h;
    g_sprite = SDL_CreateTextureFromSurface(g_renderer, s);
    SDL_FreeSurface(s);
    emscripten_set_main_loop(frame, 0, 0);
    return 0;
}
