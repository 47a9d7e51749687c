/*
 * Follows textured meshes from scene JSON to pixels: materials shared by name, mesh fields turned
 * into geometry, colliders answering rays, and triangles cut where the texture wraps. The fixture
 * writes its own materials and picture into a temporary assets folder and points the engine's
 * configuration at it. Geometry tests read the built vertices back through sample and screen_area,
 * while MeshDrawTest draws the components through a texture cache onto a small software surface
 * and reads its bytes. Changing a shared material's offset or tiling between builds or draws is
 * what moves the picture.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/physics/mesh_collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/texture_cache.hpp"
#include "support/engine_fixture.hpp"

using testing_support::EngineTest;

namespace {

// Materials and a two-colour test picture in an assets folder of the test's own.
class MeshTest : public EngineTest {
protected:
    // The files are written here so that they exist by the time assets_dir names their folder. Sky
    // starts with an offset of 0.5, and Broken holds the unknown key "tilling" to provoke a
    // report.
    eng::EngineConfig config() override {
        eng::EngineConfig c = EngineTest::config();
        const std::filesystem::path root = std::filesystem::path(temp_dir()) / "assets";
        std::filesystem::create_directories(root / "materials");
        std::filesystem::create_directories(root / "sprites" / "test");
        write(root / "materials" / "Sky.json", R"({"texture": "test/halves", "offset": [0.5, 0]})");
        write(root / "materials" / "Broken.json", R"({"texture": "test/halves", "tilling": [2, 2]})");
        // Left half red, right half blue: the scroll shows as where the colours are.
        write(root / "sprites" / "test" / "halves.svg",
              R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
              R"(<rect x="0" y="0" width="50" height="100" fill="#ff0000"/>)"
              R"(<rect x="50" y="0" width="50" height="100" fill="#0000ff"/></svg>)");
        c.assets_dir = root.string();
        return c;
    }
    static void write(const std::filesystem::path& p, const std::string& text) { std::ofstream(p) << text; }

    eng::MeshRenderer& renderer_of(const std::string& path) { return obj(path).get<eng::MeshRenderer>(); }
};

TEST_F(MeshTest, RenderersNamingOneMaterialShareOneObject) {
    load_json(R"({"objects": [
      {"name": "Back", "components": [{"type": "MeshRenderer", "material": "Sky"}]},
      {"name": "Front", "components": [{"type": "MeshRenderer", "material": "Sky"}]},
      {"name": "Other", "components": [{"type": "MeshRenderer", "material": "Grass"}]}]})");
    // Identity is checked by address: two equal copies would pass a comparison of values and yet
    // scroll separately.
    eng::Material& back = renderer_of("Back").shared_material();
    eng::Material& front = renderer_of("Front").shared_material();
    EXPECT_EQ(&back, &front);
    EXPECT_NE(&back, &renderer_of("Other").shared_material());
    EXPECT_NEAR(back.texture_offset().x, 0.5f, 1e-6) << "read from materials/Sky.json";
    EXPECT_EQ(renderer_of("Other").shared_material().texture, "Grass") << "no file: the sprite of its own name";

    back.set_texture_offset({2.3f, 0});
    EXPECT_NEAR(front.texture_offset(eng::kMainTex).x, 0.3f, 1e-5);
}

TEST_F(MeshTest, AMaterialNobodyHoldsAnyMoreStartsAfreshFromItsFile) {
    load_json(R"({"objects": [{"name": "Back", "components": [{"type": "MeshRenderer", "material": "Sky"}]}]})");
    renderer_of("Back").shared_material().set_texture_offset({0.9f, 0});
    // Unloading the scene takes away the renderer that held the material, so the next get reads
    // the file again and finds 0.5, not the 0.9 set while running.
    engine().unload_scene();
    EXPECT_NEAR(eng::materials().get("Sky")->texture_offset().x, 0.5f, 1e-6);
}

TEST_F(MeshTest, ABrokenMaterialFileIsReportedAndStillDraws) {
    load_json(R"({"objects": [{"name": "Back", "components": [{"type": "MeshRenderer", "material": "Broken"}]}]})");
    EXPECT_TRUE(eng::log().contains("Broken.json"));
    EXPECT_TRUE(eng::log().contains("tilling"));
    EXPECT_EQ(renderer_of("Back").shared_material().name(), "Broken");
}

TEST_F(MeshTest, SceneMeshFieldsBuildTheMeshAndABadOneIsReported) {
    // Tri's uvs are a flat list, two numbers to a vertex. Bad's triangle asks for vertex 2 of a
    // mesh that has only vertices 0 and 1. Quad gives a size alone, and a 4 x 2 quad centred on
    // its origin has its lowest corner at (-2, -1).
    load_json(R"({"objects": [
      {"name": "Tri", "components": [{"type": "MeshRenderer", "material": "Sky",
        "vertices": [[0, 0, 0], [2, 0, 0], [0, 3, 0]], "uvs": [0, 0, 1, 0, 0, 1], "triangles": [0, 1, 2]}]},
      {"name": "Bad", "components": [{"type": "MeshRenderer", "material": "Sky",
        "vertices": [[0, 0, 0], [2, 0, 0]], "uvs": [0, 0, 1, 0], "triangles": [0, 1, 2]}]},
      {"name": "Quad", "components": [{"type": "MeshRenderer", "size": [4, 2]}]}]})");
    const eng::Mesh& tri = renderer_of("Tri").mesh();
    EXPECT_TRUE(tri.valid());
    EXPECT_EQ(tri.bounds().second, (eng::Vec3{2, 3, 0}));
    EXPECT_TRUE(eng::log().contains("MeshRenderer on Bad"));
    EXPECT_EQ(renderer_of("Quad").mesh().bounds().first, (eng::Vec3{-2, -1, 0}));
}

TEST_F(MeshTest, AMeshColliderTakesCameraRaysOverTheMeshBounds) {
    load_json(R"({"objects": [{"name": "Back", "position": [1, 0, 0], "scale": [2, 1, 1], "components": [
        {"type": "MeshRenderer", "material": "Sky", "size": [4, 2]}, {"type": "MeshCollider"}]}]})");
    const eng::Physics& physics = engine().physics();
    struct Case {
        eng::Vec2 at;
        bool hit;
    };
    // The quad is 8 x 2 in the world after the scale, centred on x 1.
    const Case cases[] = {{{1, 0}, true}, {{-2.9f, 0.9f}, true}, {{4.9f, -0.9f}, true}, {{5.1f, 0}, false}, {{1, 1.1f}, false}};
    // Apart from the centre, the points lie 0.1 inside or outside an edge: the quad runs from x -3
    // to 5 and y -1 to 1, so 4.9 hits and 5.1 misses.
    for (const Case& c : cases)
        EXPECT_EQ(physics.raycast(eng::Ray{{c.at.x, c.at.y, -10}}).has_value(), c.hit) << c.at.x << "," << c.at.y;

    // A collision mesh of its own replaces the drawn one.
    eng::Mesh small = eng::Mesh::quad({1, 1});
    // The new mesh still takes the object's transform: 1 x 1, doubled in x and centred on x 1, it
    // spans x 0 to 2 and y -0.5 to 0.5. So (1.9, 0.4) hits, while the old quad's corner no longer
    // does.
    obj("Back").get<eng::MeshCollider>().set_mesh(small);
    EXPECT_FALSE(physics.raycast(eng::Ray{{-2.9f, 0.9f, -10}}).has_value());
    EXPECT_TRUE(physics.raycast(eng::Ray{{1.9f, 0.4f, -10}}).has_value());
}

// Where the quad's picture comes from: the texture coordinate that the drawn triangles give a
// screen point, found through the triangle that holds it.
std::optional<eng::Vec2> sample(const eng::Geometry& g, eng::Vec2 p) {
    // The bound keeps all three index reads in range. Geometry without triangles skips the loop
    // and gives nullopt.
    for (std::size_t t = 0; t + 2 < g.indices.size(); t += 3) {
        const auto& a = g.vertices[static_cast<std::size_t>(g.indices[t])];
        const auto& b = g.vertices[static_cast<std::size_t>(g.indices[t + 1])];
        const auto& c = g.vertices[static_cast<std::size_t>(g.indices[t + 2])];
        // d is twice the triangle's signed area. Dividing by it turns the products below into
        // barycentric weights that are positive inside for either winding; a sliver with d near
        // zero is skipped, as the division would blow up.
        const float d = (b.pos.y - c.pos.y) * (a.pos.x - c.pos.x) + (c.pos.x - b.pos.x) * (a.pos.y - c.pos.y);
        if (std::fabs(d) < 1e-9f) continue;
        const float wa = ((b.pos.y - c.pos.y) * (p.x - c.pos.x) + (c.pos.x - b.pos.x) * (p.y - c.pos.y)) / d;
        const float wb = ((c.pos.y - a.pos.y) * (p.x - c.pos.x) + (a.pos.x - c.pos.x) * (p.y - c.pos.y)) / d;
        const float wc = 1 - wa - wb;
        // The small negative allowance lets a point on an edge between two pieces be found despite
        // rounding. The first triangle that holds it wins.
        if (wa < -1e-5f || wb < -1e-5f || wc < -1e-5f) continue;
        return eng::Vec2{wa * a.uv.x + wb * b.uv.x + wc * c.uv.x, wa * a.uv.y + wb * b.uv.y + wc * c.uv.y};
    }
    return std::nullopt;
}

// Adds up unsigned areas, so triangles of opposite winding cannot cancel out. Set against the
// known area of the whole shape, a smaller sum points to a gap and a larger one to an overlap.
float screen_area(const eng::Geometry& g) {
    float area = 0;
    for (std::size_t t = 0; t + 2 < g.indices.size(); t += 3) {
        const auto& a = g.vertices[static_cast<std::size_t>(g.indices[t])].pos;
        const auto& b = g.vertices[static_cast<std::size_t>(g.indices[t + 1])].pos;
        const auto& c = g.vertices[static_cast<std::size_t>(g.indices[t + 2])].pos;
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

TEST_F(MeshTest, TheQuadIsCutAtTheWrapSeamsSoEveryPointSamplesTheRepeatedPicture) {
    struct Case {
        eng::Vec2 tiling, offset;
        std::size_t pieces;  // sub-quads drawn
    };
    // The pieces are the cells between seams. Tiling 3 from offset 0.1 runs to 3.1 and crosses 1,
    // 2 and 3, giving 4 columns; tiling 2 runs to 2.1 and crosses 1 and 2, giving 3 rows; 4 x 3 =
    // 12. A seam on the quad's own edge adds no piece.
    const Case cases[] = {
        {{1, 1}, {0, 0}, 1},      {{1, 1}, {0.25f, 0}, 2},   {{1, 1}, {-0.25f, 0}, 2}, {{2, 1}, {0, 0}, 2},
        {{2, 1}, {0.5f, 0}, 3},   {{1, 1}, {0, 0.5f}, 2},    {{1, 1}, {0.3f, 0.6f}, 4}, {{3, 2}, {0.1f, 0.1f}, 12},
        {{-1, 1}, {0.25f, 0}, 2},
    };
    load_json(R"({"objects": [{"name": "Camera", "components": [{"type": "Camera"}]},
      {"name": "Back", "position": [1, -1, 0], "components": [{"type": "MeshRenderer", "material": "Plain", "size": [4, 2]}]}]})");
    eng::RenderContext ctx;
    ctx.camera = &obj("Camera").get<eng::Camera>();
    ctx.viewport = {0, 0, 1200, 800};  // 80 px per unit
    eng::Material& m = renderer_of("Back").shared_material();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tiling " << c.tiling.x << "," << c.tiling.y << " offset " << c.offset.x
                                        << "," << c.offset.y);
        m.tiling = c.tiling;
        m.set_texture_offset(c.offset);
        eng::Geometry g;
        renderer_of("Back").build_geometry(ctx, g);
        EXPECT_EQ(g.indices.size(), c.pieces * 6);
        EXPECT_NEAR(screen_area(g), 320.0f * 160.0f, 1.0f) << "no gap and no overlap";
        // Uneven starts and steps help keep the samples off the seams, where the coordinate jumps
        // between 0 and 1 and either end could be found.
        for (float fx = 0.013f; fx < 1; fx += 0.0731f)
            for (float fy = 0.017f; fy < 1; fy += 0.1093f) {
                // The quad spans x -1..3, y -2..0: screen 600 + 80x, 400 - 80y.
                const eng::Vec2 screen{600 + 80 * (-1 + 4 * fx), 400 - 80 * (-2 + 2 * fy)};
                const auto uv = sample(g, screen);
                ASSERT_TRUE(uv) << fx << "," << fy;
                // Mesh v grows upwards and picture v downwards, hence the 1 - below. With tiling 2
                // and offset 0.5, fx 0.4 gives 0.8 + 0.5 = 1.3, which wraps to 0.3.
                const float want_u = eng::wrap_unit(fx * c.tiling.x + m.texture_offset().x);
                const float want_v = 1 - eng::wrap_unit(fy * c.tiling.y + m.texture_offset().y);
                EXPECT_NEAR(uv->x, want_u, 1e-3) << fx << "," << fy;
                EXPECT_NEAR(uv->y, want_v, 1e-3) << fx << "," << fy;
            }
    }
}

TEST(MeshGeometry, ATriangleCrossingSeamsIsCutIntoPiecesThatCoverItExactly) {
    eng::Mesh tri;
    tri.vertices = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}};
    tri.uvs = {{0, 0}, {1, 0}, {0, 1}};
    tri.triangles = {0, 1, 2};
    eng::Geometry g;
    // The callback places each vertex. This one only drops z, so positions stay in mesh units and
    // the area is 10 x 10 / 2 = 50.
    eng::append_wrapped(tri, {3, 3}, {0.5f, 0.5f}, eng::Color{}, [](eng::Vec3 v) { return v.xy(); }, g);
    EXPECT_NEAR(screen_area(g), 50.0f, 1e-3);
    // Here 1 itself is allowed, unlike in wrap_unit's result: a piece that ends at a seam has to
    // reach the far edge of the picture.
    for (const auto& v : g.vertices) {
        EXPECT_GE(v.uv.x, 0.0f);
        EXPECT_LE(v.uv.x, 1.0f);
        EXPECT_GE(v.uv.y, 0.0f);
        EXPECT_LE(v.uv.y, 1.0f);
    }
    const auto uv = sample(g, {2.2f, 3.1f});
    ASSERT_TRUE(uv);
    EXPECT_NEAR(uv->x, eng::wrap_unit(0.22f * 3 + 0.5f), 1e-4);
    EXPECT_NEAR(uv->y, 1 - eng::wrap_unit(0.31f * 3 + 0.5f), 1e-4);
}

// The real picture through the texture cache and SDL's software renderer.
class MeshDrawTest : public MeshTest {
protected:
    static constexpr int kW = 300, kH = 200;  // 20 px per unit
    void SetUp() override {
        // The base set-up goes first, because the cache below takes its assets folder from the
        // engine's configuration.
        MeshTest::SetUp();
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
        cache_ = std::make_unique<eng::TextureCache>(renderer_);
        cache_->set_assets_dir(engine().config().assets_dir);
        cache_->set_base_pixels_per_unit(kH / 10.0f);
    }
    // Textures belong to the renderer, and the renderer draws onto the surface, so they are
    // released in that order: cache, renderer, surface.
    void TearDown() override {
        cache_.reset();
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
        MeshTest::TearDown();
    }
    void draw_all() {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        eng::RenderContext ctx;
        ctx.renderer = renderer_;
        ctx.camera = &obj("Camera").get<eng::Camera>();
        ctx.viewport = {0, 0, kW, kH};
        ctx.pixels_per_unit = 20;
        ctx.textures = cache_.get();
        for (const char* name : {"Top", "Bottom"}) renderer_of(name).draw(ctx);
        SDL_RenderPresent(renderer_);
    }
    // 'r', 'b', '.' (black) or '?' at a pixel.
    char at(int x, int y) const {
        // RGBA32 means the bytes lie in the order R, G, B, A whatever the machine's endianness.
        // Rows are pitch bytes apart, which may be more than width x 4.
        const auto* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
        if (p[0] > 200 && p[1] < 60 && p[2] < 60) return 'r';
        if (p[2] > 200 && p[0] < 60 && p[1] < 60) return 'b';
        if (p[0] < 30 && p[1] < 30 && p[2] < 30) return '.';
        return '?';
    }
    // The colours at 0.1, 0.35, 0.6 and 0.9 of the way across a quad spanning x 50..250.
    std::string bands(int y) const {
        std::string s;
        for (int x : {70, 120, 170, 230}) s += at(x, y);
        return s;
    }
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<eng::TextureCache> cache_;
};

TEST_F(MeshDrawTest, TheSharedOffsetScrollsBothQuadsWithoutASeam) {
    // Two 10 x 2 unit quads, one above the other, both with "Sky" (left half red, right half blue).
    load_json(R"({"objects": [{"name": "Camera", "components": [{"type": "Camera"}]},
      {"name": "Top", "position": [0, 2, 0], "components": [{"type": "MeshRenderer", "material": "Sky", "size": [10, 2]}]},
      {"name": "Bottom", "position": [0, -2, 0], "components": [{"type": "MeshRenderer", "material": "Sky", "size": [10, 2]}]}]})");
    eng::Material& sky = renderer_of("Top").shared_material();
    const int top_y = 60, bottom_y = 140;

    sky.set_texture_offset({0, 0});
    draw_all();
    EXPECT_EQ(bands(top_y), "rrbb");
    EXPECT_EQ(bands(bottom_y), "rrbb");

    sky.set_texture_offset({0.5f, 0});
    draw_all();
    EXPECT_EQ(bands(top_y), "bbrr");
    EXPECT_EQ(bands(bottom_y), "bbrr") << "the other renderer scrolls with the shared material";

    sky.set_texture_offset({1.25f, 0});  // the same as 0.25: red, blue, then red again past the seam
    draw_all();
    // 0.1 across samples 0.35, red; 0.35 and 0.6 sample 0.6 and 0.85, blue; 0.9 samples 1.15,
    // which wraps to 0.15, red again.
    EXPECT_EQ(bands(top_y), "rbbr");
    // Every column of the quad shows the picture: no gap at the wrap seam.
    for (int x = 52; x < 248; ++x) {
        const char c = at(x, top_y);
        // A '?' passes because red and blue may mix where they meet; only black would mean a gap.
        EXPECT_TRUE(c == 'r' || c == 'b' || c == '?') << "column " << x << " is '" << c << "'";
    }
    EXPECT_EQ(at(20, top_y), '.') << "nothing drawn outside the quad";
    EXPECT_EQ(at(249, top_y) == '.' || at(50, top_y) == '.', false) << "the quad reaches both of its edges";
}

TEST_F(MeshDrawTest, ATurnedQuadScrollsItsPictureTurned) {
    // Turned half round, the upright copies cannot serve: this one goes as textured triangles.
    load_json(R"({"objects": [{"name": "Camera", "components": [{"type": "Camera"}]},
      {"name": "Top", "position": [0, 2, 0], "components": [{"type": "MeshRenderer", "material": "Sky", "size": [10, 2]}]},
      {"name": "Bottom", "position": [0, -2, 0], "rotation": [0, 0, 180],
       "components": [{"type": "MeshRenderer", "material": "Sky", "size": [10, 2]}]}]})");
    eng::Material& sky = renderer_of("Top").shared_material();
    sky.set_texture_offset({0, 0});
    draw_all();
    EXPECT_EQ(bands(60), "rrbb");
    EXPECT_EQ(bands(140), "bbrr");
    sky.set_texture_offset({0.25f, 0});
    draw_all();
    // Pixel 70 is 0.9 of the way across the turned quad's own width, so it samples 0.9 + 0.25,
    // wrapped to 0.15, red. The next two sample 0.9 and 0.65, blue, and the last 0.1 + 0.25 =
    // 0.35, red.
    EXPECT_EQ(bands(140), "rbbr");
    for (int x = 52; x < 248; ++x) EXPECT_NE(at(x, 140), '.') << "column " << x;
}

}  // namespace
