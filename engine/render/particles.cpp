/*
 * Emits, moves and draws particles for one emitter. Each update ages and moves the living ones,
 * removes the expired, then emits what the current cycle owes; drawing only reads that state and
 * turns it into a single batch of triangles. Particles are kept in world space, so those already
 * born do not follow the emitter when it moves. Playing starts a cycle with a burst, stopping ends
 * emission but lets living particles finish, and clearing removes them without stopping emission.
 */
#include "engine/render/particles.hpp"

#include <algorithm>
#include <cmath>

#include "engine/base/log.hpp"
#include "engine/core/camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh_draw.hpp"
#include "engine/render/particles_shapes.hpp"

namespace eng {

void ParticleSystem::reflect_class() {
    Renderable::reflect_class();
    registry()
        .add<ParticleSystem>("ParticleSystem")
        .inherits<Renderable>()
        .field("duration", &ParticleSystem::duration)
        .field("loop", &ParticleSystem::loop)
        .field("playOnAwake", &ParticleSystem::play_on_awake)
        .field("burstCount", &ParticleSystem::burst_count)
        .field("emissionRate", &ParticleSystem::emission_rate)
        .field("maxParticles", &ParticleSystem::max_particles)
        .field("lifetime", &ParticleSystem::lifetime)
        .field("lifetimeVariation", &ParticleSystem::lifetime_variation)
        .field("startSpeed", &ParticleSystem::start_speed)
        .field("speedVariation", &ParticleSystem::speed_variation)
        .field("direction", &ParticleSystem::direction)
        .field("spreadAngle", &ParticleSystem::spread_angle)
        .field("emitterRadius", &ParticleSystem::emitter_radius)
        .field("gravity", &ParticleSystem::gravity)
        .field("drag", &ParticleSystem::drag)
        .field("startSize", &ParticleSystem::start_size)
        .field("endSize", &ParticleSystem::end_size)
        .field("sizeVariation", &ParticleSystem::size_variation)
        .field("spin", &ParticleSystem::spin)
        .field("startColor", &ParticleSystem::start_color)
        .field("endColor", &ParticleSystem::end_color)
        .field("colorOverLife", &ParticleSystem::color_over_life)
        .field("palette", &ParticleSystem::palette)
        .field("outline", &ParticleSystem::outline)
        .enum_field("shape", &ParticleSystem::shape,
                    {{"circle", ParticleShape::Circle},
                     {"star", ParticleShape::Star},
                     {"square", ParticleShape::Square},
                     {"confetti", ParticleShape::Confetti}})
        .field("sprite", &ParticleSystem::sprite)
        .method("Play", &ParticleSystem::play_by_name)
        .method("Stop", &ParticleSystem::stop_by_name)
        .method("Clear", &ParticleSystem::clear_by_name);
}

void ParticleSystem::awake() {
    // Colour texts are converted once here, so drawing needs no parsing. A bad entry is logged and
    // left out, which shortens the list: three life colours with one typo become a gradient of
    // two.
    auto parse = [&](const std::vector<std::string>& texts, const char* field, std::vector<Color>& out) {
        out.clear();
        for (const std::string& text : texts) {
            if (auto c = parse_hex_color(text))
                out.push_back(*c);
            else
                error_log("ParticleSystem on " + game_object().path() + ": " + field + " colour \"" + text +
                          "\" is not #rrggbb or #rrggbbaa");
        }
    };
    parse(palette, "palette", palette_colors_);
    parse(color_over_life, "colorOverLife", life_colors_);
}

void ParticleSystem::on_enable() {
    if (play_on_awake) play(false);
}

// A hidden system shows nothing stale when it comes back.
void ParticleSystem::on_disable() {
    // Resetting emitting_ matters as much as the clearing: play() returns early while it is set,
    // so the system would not start a new cycle when enabled again.
    particles_.clear();
    emitting_ = false;
}

void ParticleSystem::update() { simulate(static_cast<float>(engine().time().delta)); }

int ParticleSystem::cap() const { return std::clamp(max_particles, 0, kHardCap); }

// Walks the tree below this object with its own stack and leaves this object out. Callers pass
// false on to the systems found, since the walk already reaches the deeper ones and each would
// otherwise be handled repeatedly.
template <typename Fn>
void ParticleSystem::for_each_descendant(const Fn& fn) {
    std::vector<GameObject*> stack(game_object().children().begin(), game_object().children().end());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        for (ParticleSystem* ps : o->get_all<ParticleSystem>()) fn(*ps);
        stack.insert(stack.end(), o->children().begin(), o->children().end());
    }
}

void ParticleSystem::play(bool with_children) {
    // The children come before the check below, so they are played even when this system is hidden
    // or already emitting.
    if (with_children) for_each_descendant([](ParticleSystem& ps) { ps.play(false); });
    // A hidden or disabled system does not play, as nothing of it would show.
    if (!is_active_and_enabled() || emitting_) return;
    stopped_ = false;
    emitting_ = true;
    begin_cycle();
}

void ParticleSystem::stop(bool with_children) {
    if (with_children) for_each_descendant([](ParticleSystem& ps) { ps.stop(false); });
    // Stopping a system that neither emits nor has living particles leaves the flag as it was.
    if (emitting_ || !particles_.empty()) stopped_ = true;
    emitting_ = false;
}

void ParticleSystem::clear(bool with_children) {
    if (with_children) for_each_descendant([](ParticleSystem& ps) { ps.clear(false); });
    particles_.clear();
}

void ParticleSystem::begin_cycle() {
    cycle_time_ = 0;
    emitted_in_cycle_ = 0;
    // The burst is not added to emitted_in_cycle_, so it comes on top of what the emission rate
    // owes.
    emit(burst_count);
}

void ParticleSystem::simulate(float dt) {
    if (dt < 0) dt = 0;
    // Age and move first, so a particle born this frame starts where it was emitted.
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        // Expired particles are not moved any more; the removal after the loop takes them out in
        // the same step.
        if (p.age >= p.life) continue;
        // The size factor includes the emitter's scale, so the pull grows with the launch speed
        // when the emitter is scaled up.
        p.vel.y -= gravity * p.size * dt;
        // Drag takes a share of the speed per step: drag 2 over 0.1 s keeps 0.8. The share kept
        // stops at 0, so a long frame halts a particle instead of reversing it.
        p.vel = p.vel * keep;
        p.pos = p.pos + p.vel * dt;
        p.rotation += p.spin * dt;
        p.flutter += p.flutter_rate * dt;
    }
    // Stable removal: the survivors keep their drawing order, so overlaps do not flicker.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
    // Particles that are still alive have been moved by now, so they play out after emission has
    // ended.
    if (!emitting_) return;
    cycle_time_ += dt;
    // The minimum length guarantees progress: with a duration of 0, a looping system would
    // subtract nothing and never leave the loop below.
    const double length = std::max(1e-3, static_cast<double>(duration));
    // The epsilon keeps 60 frames of 1/60 s from falling just short of a whole second.
    constexpr double kEps = 1e-6;
    while (emitting_) {
        const double within = std::min(cycle_time_, length);
        // This is the total owed since the cycle began, not the share of one frame, so fractions
        // are not lost. At rate 10, 0.25 s into the cycle, 2 are due; if 1 was already emitted, 1
        // more follows.
        const int due = static_cast<int>(std::floor(std::max(0.0f, emission_rate) * within + kEps));
        if (due > emitted_in_cycle_) emit(due - emitted_in_cycle_);
        // The count never goes down within a cycle, so lowering the rate and raising it again does
        // not emit the same share twice. Particles refused by the cap count as emitted and are not
        // made up later.
        emitted_in_cycle_ = std::max(emitted_in_cycle_, due);
        if (cycle_time_ + kEps < length) break;
        if (!loop) {
            emitting_ = false;
            break;
        }
        cycle_time_ -= length;
        // begin_cycle() sets the time to 0, so the surplus is saved and put back. With length 1
        // and time 2.3, the loop passes 1.3 and ends at 0.3, having started two new cycles with a
        // burst each.
        const double carried = cycle_time_;
        begin_cycle();
        cycle_time_ = carried;
    }
}

void ParticleSystem::emit(int count) {
    if (count <= 0) return;
    Random& rng = random();
    const Transform& t = transform();
    const Vec3 origin = t.position();
    const Vec3 scale3 = t.lossy_scale();
    // The larger axis stands for both, and the absolute values keep sizes and speeds positive on a
    // mirrored object.
    const float scale = std::max(std::fabs(scale3.x), std::fabs(scale3.y));
    const float turn = t.euler().z;
    const std::size_t limit = static_cast<std::size_t>(cap());
    // At the cap the rest of the request is dropped; living particles are not replaced.
    for (int n = 0; n < count && particles_.size() < limit; ++n) {
        // Always the same number of draws per particle, so a seed replays the same burst.
        const float r_radius = rng.value(), r_place = rng.value(), r_dir = rng.value();
        const float r_speed = rng.value(), r_life = rng.value(), r_size = rng.value();
        const float r_rot = rng.value(), r_spin = rng.value(), r_flutter = rng.value();
        const float r_colour = rng.value();

        Particle p;
        const float where = 2.0f * kPi * r_place;
        // The square root spreads particles evenly over the disc: a draw of 0.25 gives half the
        // radius, and the inner half holds a quarter of the area.
        const float dist = emitter_radius * scale * std::sqrt(r_radius);
        p.pos = {origin.x + dist * std::cos(where), origin.y + dist * std::sin(where)};
        p.z = origin.z;
        // Half the spread lies on each side: direction 90 with a spread of 60 and no turn gives 60
        // to 120 degrees.
        const float angle = deg_to_rad(direction + turn + (r_dir - 0.5f) * spread_angle);
        // Variation only takes away: a start speed of 4 with variation 0.25 gives speeds between 3
        // and 4. Lifetime and size work the same way.
        const float speed = start_speed * scale * (1.0f - std::clamp(speed_variation, 0.0f, 1.0f) * r_speed);
        p.vel = {speed * std::cos(angle), speed * std::sin(angle)};
        // The life must stay above 0 because color_of() and size_of() divide by it.
        p.life = std::max(1e-3f, lifetime * (1.0f - std::clamp(lifetime_variation, 0.0f, 1.0f) * r_life));
        p.size = scale * (1.0f - std::clamp(size_variation, 0.0f, 1.0f) * r_size);
        // A plain circle looks the same at any angle. Its random number is drawn anyway, to keep
        // the sequence in step.
        p.rotation = shape == ParticleShape::Circle && sprite.empty() ? 0.0f : 360.0f * r_rot;
        p.spin = spin * (2.0f * r_spin - 1.0f);
        p.flutter = 2.0f * kPi * r_flutter;
        // The spin draw is used again here, which gives one to three flutter cycles per second
        // without another random number.
        p.flutter_rate = 2.0f * kPi * (1.0f + 2.0f * r_spin);
        // With three colours a draw of 0.5 gives 1.5 and so index 1; the upper bound covers a draw
        // of exactly 1.
        p.tint = palette_colors_.empty()
                     ? Color{}
                     : palette_colors_[std::min(palette_colors_.size() - 1,
                                                static_cast<std::size_t>(r_colour * static_cast<float>(palette_colors_.size())))];
        particles_.push_back(p);
    }
}

Color ParticleSystem::color_of(const Particle& p) const {
    const float k = std::clamp(p.age / p.life, 0.0f, 1.0f);
    Color a = start_color, b = end_color;
    float t = k;
    // A single life colour holds for the whole life, alpha included, and replaces both the start
    // and the end colour.
    if (life_colors_.size() == 1) {
        a = b = life_colors_[0];
    } else if (life_colors_.size() > 1) {
        // With three colours at 0.75 of life, at is 1.5: halfway between the second and the third.
        // At the end of life i stays at 1 and t becomes 1, which gives the last colour without
        // reading past the list.
        const float at = k * static_cast<float>(life_colors_.size() - 1);
        const auto i = std::min(static_cast<std::size_t>(at), life_colors_.size() - 2);
        a = life_colors_[i];
        b = life_colors_[i + 1];
        t = at - static_cast<float>(i);
    }
    return {lerp(a.r, b.r, t) * p.tint.r, lerp(a.g, b.g, t) * p.tint.g, lerp(a.b, b.b, t) * p.tint.b,
            lerp(a.a, b.a, t) * p.tint.a};
}

float ParticleSystem::size_of(const Particle& p) const {
    const float k = std::clamp(p.age / p.life, 0.0f, 1.0f);
    // The bound at 0 keeps a negative end size from turning into a negative radius;
    // build_geometry() skips particles that have shrunk to nothing.
    return std::max(0.0f, lerp(start_size, end_size, k) * p.size);
}

void ParticleSystem::build_geometry(const RenderContext& ctx, Geometry& out) const {
    out.clear();
    if (!ctx.camera || particles_.empty()) return;
    const float ppu = ctx.camera->pixels_per_unit(ctx.viewport);
    out.vertices.reserve(particles_.size() * 11);
    for (const Particle& p : particles_) {
        ShapePose pose;
        pose.center = ctx.camera->world_to_screen({p.pos.x, p.pos.y, p.z}, ctx.viewport);
        // Size is a full width in world units, hence the half.
        pose.radius = 0.5f * size_of(p) * ppu;
        pose.rotation = p.rotation;
        pose.flutter = p.flutter;
        pose.color = color_of(p);
        if (pose.radius <= 0.0f || pose.color.a <= 0.0f) continue;
        // Sprite particles are drawn as quads and get no outline.
        if (!sprite.empty()) {
            append_particle_quad(pose, out);
            continue;
        }
        if (outline.a > 0) {
            // Each particle's outline goes right under it, so overlapping pieces stay apart.
            ShapePose rim = pose;
            // The added pixel keeps the rim visible on small pieces: radius 10 becomes 13, radius
            // 1 becomes 2.2. Its alpha is multiplied by the particle's, so both fade together.
            rim.radius = pose.radius * 1.2f + 1.0f;
            rim.color = {outline.r, outline.g, outline.b, outline.a * pose.color.a};
            append_particle_shape(shape, rim, out, false);
        }
        append_particle_shape(shape, pose, out);
    }
}

void ParticleSystem::draw(RenderContext& ctx) {
    build_geometry(ctx, scratch_);
    // Without a camera build_geometry() leaves the list empty, so this return also protects the
    // camera access below.
    if (scratch_.indices.empty()) return;
    const Texture* picture = nullptr;
    if (!sprite.empty()) {
        // One picture serves the whole batch, so it is sized for the larger end of the size range.
        const float px = std::max(start_size, end_size) * ctx.camera->pixels_per_unit(ctx.viewport);
        picture = texture_for(ctx, sprite.name, px);
    }
    submit_geometry(ctx, picture, scratch_);
}

}  // namespace eng
