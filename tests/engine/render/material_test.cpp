/*
 * Pins down how a texture offset is wrapped into a single repeat, and how a material's JSON text
 * becomes a Material or is refused with std::invalid_argument.
 */
#include "engine/render/material.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace {

TEST(MaterialOffset, WrapsIntoZeroUpToOne) {
    struct Case {
        float in, out;
    };
    // -0.25 wraps up to -0.25 + 1 = 0.75. The tiny negative is a case of its own: -1e-9f + 1
    // rounds to exactly 1.0f in float, which the half-open range excludes, so 0 is wanted. NaN and
    // infinity also give 0.
    const Case cases[] = {{0, 0}, {0.25f, 0.25f}, {1, 0}, {1.25f, 0.25f}, {-0.25f, 0.75f}, {-1, 0}, {7.5f, 0.5f},
                          {-2.75f, 0.25f}, {-1e-9f, 0}, {NAN, 0}, {INFINITY, 0}};
    for (const Case& c : cases) {
        const float w = eng::wrap_unit(c.in);
        EXPECT_NEAR(w, c.out, 1e-6) << c.in;
        EXPECT_GE(w, 0.0f) << c.in;
        EXPECT_LT(w, 1.0f) << c.in;
    }
    eng::Material m("m");
    m.set_texture_offset(eng::kMainTex, {1.25f, -0.25f});
    EXPECT_NEAR(m.texture_offset("_MainTex").x, 0.25f, 1e-6);
    EXPECT_NEAR(m.texture_offset("_MainTex").y, 0.75f, 1e-6);
    EXPECT_EQ(m.texture_offset("_BumpMap"), (eng::Vec2{0, 0})) << "other properties keep their own offsets";
}

TEST(MaterialFile, ReadsTextureTilingOffsetAndColourAndRejectsTheRest) {
    auto m = eng::MaterialLibrary::parse(
        "Sky", R"({"texture": "common/clouds", "tiling": [2, 1], "offset": [1.5, 0], "color": "#ff000080"})");
    EXPECT_EQ(m->texture, "common/clouds");
    EXPECT_EQ(m->tiling, (eng::Vec2{2, 1}));
    EXPECT_NEAR(m->texture_offset().x, 0.5f, 1e-6);
    EXPECT_NEAR(m->color.a, 128.0f / 255.0f, 1e-6);
    // The key "colour" is refused as unknown; the accepted spelling is "color".
    for (const char* bad : {R"({"texture": 3})", R"({"tiling": [1]})", R"({"colour": "#fff"})", R"([1])", "{"})
        EXPECT_THROW((void)eng::MaterialLibrary::parse("x", bad), std::invalid_argument) << bad;
}

}  // namespace
