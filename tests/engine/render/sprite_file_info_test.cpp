/*
 * Checks how pixel size and pixels per unit are read from the content of SVG and PNG files, and
 * how an SVG is cut down to a part. The SVG tests run tables of small texts; a row without an
 * expected size means the call must return nothing. The part test feeds svg_part's result back
 * into parse_svg_info, so a part has to be a readable SVG itself. The PNG test saves a real image
 * first and parses the bytes it reads back.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "engine/render/sprite_catalog.hpp"

namespace {

// A part of an SVG is the same file with its root narrowed: its size is that part of the whole,
// the rest of the file untouched; a root it cannot read gives nothing.
TEST(SpriteFileInfoTest, AnSvgPartNarrowsTheRootToThatPart) {
    struct Case {
        const char* what;
        const char* text;
        // The part as fractions of the whole, with y counted down from the top as in SVG.
        float x0, y0, x1, y1;
        std::optional<eng::Vec2> size;
        const char* view_box;
    };
    // First row: x 0.25 to 0.75 of a viewBox 100 wide starts at 25 and is 50 wide, while the pixel
    // width is half of 1000. Without a viewBox the pixel size serves as one, and an offset such as
    // 10 20 is added to the start. A part of no width gives nothing.
    const Case cases[] = {
        {"viewBox a tenth of the pixels", R"(<svg xmlns="http://www.w3.org/2000/svg" width="1000" height="700" viewBox="0 0 100 70"><rect/></svg>)",
         0.25f, 0.5f, 0.75f, 1.0f, eng::Vec2{500, 350}, "viewBox=\"25.0000 35.0000 50.0000 35.0000\""},
        {"width and height only", R"(<svg width="200" height="100"><rect/></svg>)", 0.5f, 0, 1, 0.5f, eng::Vec2{100, 50},
         "viewBox=\"100.0000 0.0000 100.0000 50.0000\""},
        {"viewBox only, offset", R"(<svg viewBox="10 20 40 40" data-pixels-per-unit="50"><rect/></svg>)", 0, 0, 0.5f, 0.5f,
         eng::Vec2{20, 20}, "viewBox=\"10.0000 20.0000 20.0000 20.0000\""},
        {"an empty part", R"(<svg width="200" height="100"></svg>)", 0.5f, 0, 0.5f, 1, std::nullopt, ""},
        {"not an svg", "<html></html>", 0, 0, 1, 1, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        const auto part = eng::svg_part(c.text, c.x0, c.y0, c.x1, c.y1);
        ASSERT_EQ(part.has_value(), c.size.has_value()) << c.what;
        // Rows that expect nothing are finished here; *part below needs a value.
        if (!part) continue;
        const auto info = eng::parse_svg_info(*part);
        ASSERT_TRUE(info) << c.what << ": " << *part;
        // The size has come back out of text, so it is compared with a small tolerance.
        EXPECT_NEAR(info->pixel_size.x, c.size->x, 0.01f) << c.what;
        EXPECT_NEAR(info->pixel_size.y, c.size->y, 0.01f) << c.what;
        EXPECT_NE(part->find(c.view_box), std::string::npos) << c.what << ": " << *part;
        EXPECT_NE(part->find("<rect/></svg>"), std::string::npos) << c.what << ": the content is kept";
        // Present in the part exactly when it was in the source: the cut neither drops nor invents
        // it.
        EXPECT_EQ(part->find("data-pixels-per-unit") != std::string::npos,
                  std::string(c.text).find("data-pixels-per-unit") != std::string::npos)
            << c.what << ": other attributes are kept";
    }
}

TEST(SpriteFileInfoTest, SvgSizeComesFromWidthAndHeightElseTheViewBox) {
    struct Case {
        const char* what;
        const char* text;
        std::optional<eng::Vec2> size;
        float ppu;
    };
    // Plain or px width and height win, so the second row gives 120 x 60 and not its viewBox's 12
    // x 6; mm is not converted, and the 40 x 20 viewBox is used. Pixels per unit is 100 unless the
    // root sets its own. The ppu of 0 in rows without a size is not read.
    const Case cases[] = {
        {"width and height", R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="80"></svg>)", eng::Vec2{200, 80}, 100},
        {"px units", R"(<svg width="120px" height="60px" viewBox="0 0 12 6"/>)", eng::Vec2{120, 60}, 100},
        {"viewBox only", R"(<svg viewBox="0 0 300 150"></svg>)", eng::Vec2{300, 150}, 100},
        {"comma separated viewBox", R"(<svg viewBox="0,0,50,25"></svg>)", eng::Vec2{50, 25}, 100},
        {"other units fall back to the viewBox", R"(<svg width="10mm" height="5mm" viewBox="0 0 40 20"></svg>)",
         eng::Vec2{40, 20}, 100},
        {"declaration, comment and an <svgx> decoy first",
         "<?xml version=\"1.0\"?>\n<!-- <svgx width=\"1\"> -->\n<svg\n  height='40'\n  width='100'>", eng::Vec2{100, 40}, 100},
        {"own pixels per unit", R"(<svg width="400" height="200" data-pixels-per-unit="200"></svg>)", eng::Vec2{400, 200}, 200},
        {"no size at all", R"(<svg xmlns="http://www.w3.org/2000/svg"></svg>)", std::nullopt, 0},
        {"zero size", R"(<svg width="0" height="10"></svg>)", std::nullopt, 0},
        {"not an svg", "<html></html>", std::nullopt, 0},
        {"root tag never closes", R"(<svg width="10" height="10")", std::nullopt, 0},
    };
    for (const Case& c : cases) {
        const auto info = eng::parse_svg_info(c.text);
        ASSERT_EQ(info.has_value(), c.size.has_value()) << c.what;
        if (!info) continue;
        EXPECT_EQ(info->pixel_size, *c.size) << c.what;
        EXPECT_FLOAT_EQ(info->pixels_per_unit, c.ppu) << c.what;
    }
}

TEST(SpriteFileInfoTest, PngSizeComesFromItsHeader) {
    // The pixels are left unpainted because the test looks at the size alone.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 37, 150, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    const std::string path = ::testing::TempDir() + "/header.png";
    ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
    SDL_FreeSurface(s);
    // Binary mode, since a text-mode read can change line-end bytes on some platforms.
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto info = eng::parse_png_info(bytes);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->pixel_size, (eng::Vec2{37, 150}));
    // 37 / 100 and 150 / 100, at 100 pixels per unit.
    EXPECT_EQ(info->size_units(), (eng::Vec2{0.37f, 1.5f}));
    // A PNG holds its width in bytes 16 to 19 and its height in 20 to 23, so 20 bytes cut the
    // height off. The input after it is long enough at 36 bytes but has the wrong signature.
    EXPECT_FALSE(eng::parse_png_info(bytes.substr(0, 20)));
    EXPECT_FALSE(eng::parse_png_info("GIF89a" + std::string(30, '\0')));
}

}  // namespace
