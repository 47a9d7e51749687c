/*
 * Draws a quad or a small mesh, tinted by its shared material's colour times its own. draw()
 * chooses a picture for the screen width of one repeat, then sends an upright plain quad to
 * copy_wrapped_rect and anything else through build_geometry() to submit_geometry(). An empty
 * mesh_ means the plain quad, which follows `size`; once mesh_ is filled, `size` no longer affects
 * the drawing.
 */
#include "engine/render/mesh_renderer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/base/log.hpp"
#include "engine/core/camera.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_draw.hpp"
#include "engine/render/texture_cache.hpp"

namespace eng {

void MeshRenderer::reflect_class() {
    Renderable::reflect_class();
    registry()
        .add<MeshRenderer>("MeshRenderer")
        .inherits<Renderable>()
        .field("material", &MeshRenderer::material)
        .field("size", &MeshRenderer::size)
        .field("color", &MeshRenderer::color)
        .field("vertices", &MeshRenderer::vertices)
        .field("uvs", &MeshRenderer::uvs)
        .field("triangles", &MeshRenderer::triangles);
}

void MeshRenderer::awake() {
    if (!vertices.empty()) {
        Mesh m;
        m.vertices = vertices;
        // Values are taken in twos and an odd last one is dropped: five floats give two pairs.
        for (std::size_t i = 0; i + 1 < uvs.size(); i += 2) m.uvs.push_back({uvs[i], uvs[i + 1]});
        m.triangles = triangles;
        m.normals = std::vector<Vec3>(m.vertices.size(), Vec3{0, 0, -1});
        if (!m.valid())
            error_log("MeshRenderer on " + game_object().path() +
                      ": the mesh needs one uv pair per vertex and three in-range indices per triangle");
        mesh_ = std::move(m);
    }
    // Fetching a named material now moves the file read, and any error it logs, ahead of the first
    // draw.
    if (!material.empty()) (void)shared_material();
}

Material& MeshRenderer::shared_material() {
    // Changing material.name at run time makes the next call fetch the new one. An empty name
    // borrows the game object's, and writing it back lets later calls match and skip the lookup.
    if (!shared_ || shared_->name() != material.name) {
        shared_ = materials().get(material.name.empty() ? game_object().name() : material.name);
        material.name = shared_->name();
    }
    return *shared_;
}

Mesh& MeshRenderer::mesh() {
    // This freezes the quad at its current size, and from then on draw() takes the triangle path.
    if (!mesh_) mesh_ = Mesh::quad(size);
    return *mesh_;
}

std::pair<Vec3, Vec3> MeshRenderer::local_bounds() const {
    if (mesh_) return mesh_->bounds();
    return {{-size.x / 2, -size.y / 2, 0}, {size.x / 2, size.y / 2, 0}};
}

Vec2 MeshRenderer::local_size() const {
    const auto [lo, hi] = local_bounds();
    return {hi.x - lo.x, hi.y - lo.y};
}

void MeshRenderer::build_geometry(const RenderContext& ctx, Geometry& out) {
    // Cleared before the camera test, so a call without a camera leaves no triangles from an
    // earlier draw.
    out.clear();
    if (!ctx.camera) return;
    const Material& m = shared_material();
    const Color tint{m.color.r * color.r, m.color.g * color.g, m.color.b * color.b, m.color.a * color.a};
    const Transform& t = transform();
    const Camera& cam = *ctx.camera;
    const Viewport vp = ctx.viewport;
    auto to_screen = [&](Vec3 v) { return cam.world_to_screen(t.transform_point(v), vp); };
    const Vec2 offset = m.texture_offset(kMainTex);
    if (mesh_) {
        append_wrapped(*mesh_, m.tiling, offset, tint, to_screen, out);
        return;
    }
    // The plain quad is cut as one polygon: one piece per repeat of the picture.
    const Mesh q = Mesh::quad(size);
    Vec2 corners[4];
    // Corners are mapped before the polygon is cut, which works because an affine map keeps the
    // cuts' proportions along each edge.
    for (std::size_t k = 0; k < 4; ++k) corners[k] = to_screen(q.vertices[k]);
    append_wrapped_polygon(corners, q.uvs.data(), 4, m.tiling, offset, tint, out);
}

void MeshRenderer::draw(RenderContext& ctx) {
    if (!ctx.camera) return;
    const Material& m = shared_material();
    const Color tint{m.color.r * color.r, m.color.g * color.g, m.color.b * color.b, m.color.a * color.a};
    // Rasterise for the width one repeat of the picture takes on screen.
    const auto [lo, hi] = local_bounds();
    const float ppu = ctx.camera->pixels_per_unit(ctx.viewport);
    // A mesh 12 units wide at scale 1, 100 pixels per unit and tiling 3 needs 400 pixels per
    // repeat. The lower limit avoids dividing by a zero tiling.
    const float tile_px = (hi.x - lo.x) * std::fabs(transform().lossy_scale().x) * ppu / std::max(1e-3f, std::fabs(m.tiling.x));
    const Texture* picture = texture_for(ctx, m.texture, tile_px);

    // copy_wrapped_rect draws nothing for a tiling of zero or less, so those cases go to the
    // triangle path.
    if (picture && !mesh_ && m.tiling.x > 0 && m.tiling.y > 0) {
        // An upright plain quad (a background, nearly always) goes as copies: far cheaper in software.
        const Transform& t = transform();
        auto at = [&](float x, float y) { return ctx.camera->world_to_screen(t.transform_point({x, y, 0}), ctx.viewport); };
        const Vec2 bl = at(-size.x / 2, -size.y / 2), br = at(size.x / 2, -size.y / 2), tl = at(-size.x / 2, size.y / 2);
        const Vec2 across = br - bl, up = tl - bl;
        // Level bottom edge and vertical left edge, to a thousandth of a pixel. Screen y runs
        // down, so up.y is negative unless the quad is flipped; a mirrored or flipped quad cannot
        // go as plain copies.
        if (std::fabs(across.y) < 1e-3f && std::fabs(up.x) < 1e-3f && across.x > 0 && up.y < 0) {
            copy_wrapped_rect(ctx, *picture, {bl.x, tl.y}, {br.x, bl.y}, m.tiling, m.texture_offset(kMainTex), tint);
            return;
        }
    }
    // scratch_ is a member so its vectors keep their capacity from one draw to the next.
    build_geometry(ctx, scratch_);
    submit_geometry(ctx, picture, scratch_);
}

}  // namespace eng
