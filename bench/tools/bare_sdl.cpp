// The bare-SDL limit the game is measured against: the game's window (1200x800, same flags,
// same renderer request, so SDL_RENDER_DRIVER=software switches both alike), two SVG sprites
// rasterised once, and 150 of them drawn rotated, tinted and alpha-blended each frame.
//   bare_sdl ASSETS_DIR [FRAMES]     FRAMES 0 runs until the window is closed
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1200, kHeight = 800, kSprites = 150, kPixelsPerUnit = 80;
constexpr const char* kNames[] = {"common/circle", "common/star"};

struct Spot {
    float x, y, angle;
    int sprite;
};

struct Picture {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
};

// Returns a Picture with a null texture on failure. An unreadable file gives empty text, which
// does not load as an SVG, so it ends up there too. The text must outlive the load because SDL
// reads it in place; height 0 lets SDL_image keep the proportions at 80 px wide.
Picture load(SDL_Renderer* r, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string svg = text.str();
    SDL_Surface* s = IMG_LoadSizedSVG_RW(SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size())), kPixelsPerUnit, 0);
    if (!s) return {};
    Picture p{SDL_CreateTextureFromSurface(r, s), s->w, s->h};
    SDL_FreeSurface(s);
    SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(p.texture, SDL_ScaleModeLinear);
    return p;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bare_sdl ASSETS_DIR [FRAMES]\n");
        return 2;
    }
    const std::string assets = argv[1];
    // Text that is not a number also gives 0, and so runs until the window is closed.
    const long frames = argc > 2 ? std::atol(argv[2]) : 0;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
        return 1;
    }
    // SDL reads this hint when a texture is created, so it is set before the pictures load.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* r = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (!r && window) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!r) {
        std::fprintf(stderr, "bare_sdl: %s\n", SDL_GetError());
        return 1;
    }
    std::vector<Picture> pictures;
    for (const char* name : kNames) pictures.push_back(load(r, assets + "/sprites/" + name + ".svg"));
    for (const Picture& p : pictures)
        if (!p.texture) {
            std::fprintf(stderr, "bare_sdl: no sprite under %s/sprites\n", assets.c_str());
            return 1;
        }

    std::mt19937 rng(7);
    // The fixed seed repeats the same spots on every run. Centres stop at 7 and 4.5 units, so an
    // unrotated 80 px sprite at x = 7 is centred on 1160 and ends exactly at 1200.
    std::uniform_real_distribution<float> x(-7, 7), y(-4.5f, 4.5f), a(0, 360);
    std::vector<Spot> spots;
    for (int i = 0; i < kSprites; ++i) spots.push_back({x(rng), y(rng), a(rng), i % 2});

    bool open = true;
    for (long frame = 0; open && (frames == 0 || frame < frames); ++frame) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) open = false;
        SDL_SetRenderDrawColor(r, 135, 206, 235, 255);
        SDL_RenderClear(r);
        for (const Spot& s : spots) {
            const Picture& p = pictures[static_cast<std::size_t>(s.sprite)];
            SDL_SetTextureColorMod(p.texture, 255, 204, 153);
            SDL_SetTextureAlphaMod(p.texture, 217);
            // Spots are centres with y pointing up, while SDL wants the top left corner with y
            // pointing down. For an 80 x 80 picture at (2, 1), x is 600 + 160 - 40 = 720 and y is
            // 400 - 80 - 40 = 280.
            const SDL_FRect dst{kWidth / 2.0f + s.x * kPixelsPerUnit - p.w / 2.0f,
                                kHeight / 2.0f - s.y * kPixelsPerUnit - p.h / 2.0f, static_cast<float>(p.w),
                                static_cast<float>(p.h)};
            // SDL turns clockwise for positive angles, so the sign is flipped to turn
            // anticlockwise. The null centre means the middle of dst.
            SDL_RenderCopyExF(r, p.texture, nullptr, &dst, -s.angle, nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderPresent(r);
    }
    // Textures go first, since destroying the renderer frees the ones it still owns and would
    // leave these pointers dangling.
    for (Picture& p : pictures) SDL_DestroyTexture(p.texture);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
