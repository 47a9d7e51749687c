#pragma once
#include <SDL.h>

#include <string>

// A picture for drawing benchmarks: SDL's software renderer on a surface, or a hidden window's
// accelerated renderer (run those under a display or xvfb-run).
struct BenchTarget {
    SDL_Surface* surface = nullptr;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::string error;

    BenchTarget(bool windowed, int width, int height) {
        if (!windowed) {
            surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
            renderer = SDL_CreateSoftwareRenderer(surface);
        } else if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            window = SDL_CreateWindow("bench", 0, 0, width, height, SDL_WINDOW_HIDDEN);
            if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        }
        if (!renderer) error = std::string("no renderer: ") + SDL_GetError();
    }
    ~BenchTarget() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        if (surface) SDL_FreeSurface(surface);
    }
    BenchTarget(const BenchTarget&) = delete;
    BenchTarget& operator=(const BenchTarget&) = delete;

    void finish() const {
        SDL_RenderPresent(renderer);
        if (window) {  // wait for the GPU, or only the queueing is measured
            Uint32 px;
            SDL_Rect one{0, 0, 1, 1};
            SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &px, 4);
        }
    }
};
