#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/render/png_file.hpp"

namespace {

// Packs an opaque pixel. Channels are not masked, so they must lie in 0..255: a larger value would
// spill into its neighbour.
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
        // Run k is k + 1 pixels long and differs from the one before in one channel, so the
        // repeated bytes come in every length a match can have.
        {"runs of every length", 4200, 2,
         [](int x, int) {
             // Run k starts at x = k(k + 1) / 2, and this inverts that formula. For x = 3,
             // sqrt(25) = 5 gives k = 2, while x = 1 and x = 2 both give 1. The last column, 4199,
             // falls in run 91.
             const int k = static_cast<int>((std::sqrt(8.0 * x + 1) - 1) / 2);
             // The three quotients take turns to grow, so one channel changes per run: k = 0 is
             // (0, 0, 0), k = 1 is (17, 0, 0), k = 2 is (17, 29, 0).
             return argb((17 * ((k + 2) / 3)) & 255, (29 * ((k + 1) / 3)) & 255, (43 * (k / 3)) & 255);
         }},
        {"runs longer than one match", 1200, 4, [](int x, int) { return x < 700 ? argb(91, 192, 235) : argb(123, 214, 90); }},
        {"rows repeating the one above", 300, 40,
         [](int x, int y) { return y % 10 == 0 ? argb(0, 0, 0) : argb((x * 37) & 255, (x * x) & 255, 200); }},
        // Bands packed side by side: rows that repeat across a band's first row, and runs.
        {"a picture tall enough for bands", 500, 430,
         [](int x, int y) { return (y / 7) % 3 == 0 ? argb(x & 255, y & 255, 90) : argb(250, 200, (x / 50) * 20); }},
        {"a row as long as the window reaches back", 10922, 3, [](int x, int) { return argb(x & 255, (x >> 3) & 255, 7); }},
        {"a row longer than the window", 10923, 3, [](int x, int) { return argb(x & 255, (x >> 3) & 255, 7); }},
    };
    const auto dir = std::filesystem::temp_directory_path() / "png_file_test";
    std::filesystem::create_directories(dir);
    for (const Case& c : cases) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(s, nullptr);
        // Pitch counts bytes and may exceed the row's pixels, so the row is found on a byte
        // pointer before the cast to 32-bit pixels.
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch)[x] = c.pixel(x, y);
        const std::string path = (dir / "picture.png").string();
        std::string error;
        ASSERT_TRUE(eng::write_png(*s, path, &error)) << c.what << ": " << error;
        SDL_Surface* loaded = IMG_Load(path.c_str());
        ASSERT_NE(loaded, nullptr) << c.what << ": " << IMG_GetError();
        // The decoder picks its own pixel format. Converting gives values that compare directly
        // with argb(), alpha included, and makes a second surface to free.
        SDL_Surface* back = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        ASSERT_EQ(back->w, c.w) << c.what;
        ASSERT_EQ(back->h, c.h) << c.what;
        // Counting gives one failure per picture instead of up to 215,000 for the 500 x 430 one.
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

// A buffer kept between pictures holds only the last one, however big the one before was.
TEST(PngFile, AReusedBufferHoldsOnlyTheLastPicture) {
    auto picture = [](int w, int h, std::uint32_t colour) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, colour);
        return s;
    };
    SDL_Surface* big = picture(640, 480, argb(250, 10, 10));
    SDL_Surface* small = picture(3, 2, argb(10, 20, 250));
    eng::ByteBuffer bytes;
    std::string error;
    // The big picture must go first: bytes left over from it would make the buffer differ from the
    // one that held the small picture alone.
    ASSERT_TRUE(eng::encode_png(*big, bytes, &error)) << error;
    ASSERT_TRUE(eng::encode_png(*small, bytes, &error)) << error;
    eng::ByteBuffer alone;
    ASSERT_TRUE(eng::encode_png(*small, alone, &error)) << error;
    EXPECT_TRUE(bytes == alone);
    // SDL reads this memory in place, so the buffer has to outlive the load. The 1 passed below
    // makes IMG_Load_RW close the stream.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* back = IMG_Load_RW(rw, 1);
    ASSERT_NE(back, nullptr) << IMG_GetError();
    EXPECT_EQ(back->w, 3);
    EXPECT_EQ(back->h, 2);
    SDL_FreeSurface(back);
    SDL_FreeSurface(small);
    SDL_FreeSurface(big);
}

// Game art repeats itself in more ways than runs and the row above (stripes, patterns a few
// pixels apart): a general deflate finds those matches, so such a picture packs small.
TEST(PngFile, ARepeatingPatternPacksToAFewPercentOfItsPixels) {
    constexpr int kW = 600, kH = 400;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(s, nullptr);
    // Diagonal stripes: each row is the one above moved by a pixel, and no two pixels side by side
    // share a colour.
    const std::uint32_t palette[5] = {argb(240, 90, 60), argb(250, 200, 70), argb(90, 190, 110), argb(70, 140, 220),
                                      argb(160, 100, 200)};
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch)[x] =
                palette[(x + y) % 5];
    eng::ByteBuffer bytes;
    std::string error;
    ASSERT_TRUE(eng::encode_png(*s, bytes, &error)) << error;
    const std::size_t raw = static_cast<std::size_t>(kH) * (1 + 3 * kW);
    EXPECT_LT(bytes.size(), raw / 50) << bytes.size() << " bytes for " << raw << " raw";
    SDL_FreeSurface(s);
}

TEST(PngFile, AFolderThatIsNotThereIsAClearError) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_ARGB8888);
    std::string error;
    EXPECT_FALSE(eng::write_png(*s, "/nonexistent-dir/x.png", &error));
    EXPECT_NE(error.find("/nonexistent-dir/x.png"), std::string::npos) << error;
    SDL_FreeSurface(s);
}

}  // namespace
