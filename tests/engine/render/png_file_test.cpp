#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/render/png_file.hpp"

namespace {

std::uint32_t argb(int r, int g, int b) { return 0xff000000u | (r << 16) | (g << 8) | b; }

// What is written reads back pixel for pixel through an ordinary PNG decoder.
TEST(PngFile, EveryPixelReadsBackTheSame) {
    struct Case {
        const char* what;
        int w, h;
        std::uint32_t (*pixel)(int x, int y);
    };
    const Case cases[] = {
        {"one pixel", 1, 1, [](int, int) { return argb(12, 200, 99); }},
        {"flat colour", 64, 16, [](int, int) { return argb(135, 206, 235); }},
        {"odd width, wrapping differences", 37, 5, [](int x, int y) { return argb(255 - x * 7, x * 7, (x * y * 13) & 255); }},
        {"every byte value", 256, 3, [](int x, int y) { return argb(x, 255 - x, (x + y * 85) & 255); }},
    };
    const auto dir = std::filesystem::temp_directory_path() / "png_file_test";
    std::filesystem::create_directories(dir);
    for (const Case& c : cases) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(s, nullptr);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch)[x] = c.pixel(x, y);
        const std::string path = (dir / "picture.png").string();
        std::string error;
        ASSERT_TRUE(eng::write_png(*s, path, &error)) << c.what << ": " << error;
        SDL_Surface* loaded = IMG_Load(path.c_str());
        ASSERT_NE(loaded, nullptr) << c.what << ": " << IMG_GetError();
        SDL_Surface* back = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        ASSERT_EQ(back->w, c.w) << c.what;
        ASSERT_EQ(back->h, c.h) << c.what;
        int wrong = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const auto got = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(back->pixels) + y * back->pitch)[x];
                if (got != c.pixel(x, y)) ++wrong;
            }
        EXPECT_EQ(wrong, 0) << c.what;
        SDL_FreeSurface(back);
        SDL_FreeSurface(loaded);
        SDL_FreeSurface(s);
    }
    std::filesystem::remove_all(dir);
}

TEST(PngFile, AFolderThatIsNotThereIsAClearError) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_ARGB8888);
    std::string error;
    EXPECT_FALSE(eng::write_png(*s, "/nonexistent-dir/x.png", &error));
    EXPECT_NE(error.find("/nonexistent-dir/x.png"), std::string::npos) << error;
    SDL_FreeSurface(s);
}

}  // namespace
