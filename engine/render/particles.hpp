#pragma once
#include <string>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/core/object_ref.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/renderable.hpp"

namespace eng {

enum class ParticleShape : int { Circle, Star, Square, Confetti };

// One live particle, in world units.
struct Particle {
    Vec2 pos;
    float z = 0;
    Vec2 vel;
    float age = 0, life = 1;
    float size = 1;      // the birth size factor (variation and the emitter's scale)
    float rotation = 0;  // degrees
    float spin = 0;      // degrees per second
    float flutter = 0;   // phase of a confetti strip's flip, radians
    float flutter_rate = 0;
    Color tint;          // the palette colour it was born with
};

// Emits, moves and draws particles: bursts of stars and confetti for a reward, a steady spray
// for a tool. Simulated in update on game time (paused with the game, independent of drawing)
// and in world space, so particles stay where they were emitted when the emitter moves on.
// Randomness comes from eng::random(), so a run with a fixed seed repeats exactly.
class ParticleSystem : public Renderable {
public:
    // Emission: a cycle of `duration` seconds starts with `burstCount` particles and emits
    // `emissionRate` per second through it; a looping system starts the next cycle at its end.
    float duration = 1.0f;
    bool loop = false;
    bool play_on_awake = true;
    int burst_count = 0;
    float emission_rate = 10.0f;
    int max_particles = 200;  // while this many are alive, new ones are skipped

    // Each particle: lifetime, speed and size shortened by up to their variation (0..1).
    float lifetime = 1.0f;
    float lifetime_variation = 0.0f;
    float start_speed = 3.0f;
    float speed_variation = 0.0f;
    float direction = 90.0f;     // degrees from +x, turned with the object; 90 is up
    float spread_angle = 360.0f; // the full width of the cone of directions
    float emitter_radius = 0.0f; // particles start anywhere in this disc
    float gravity = 0.0f;        // world units per second squared, downwards
    float drag = 0.0f;           // share of speed lost per second
    float start_size = 0.2f;     // world units across
    float end_size = 0.2f;
    float size_variation = 0.0f;
    float spin = 0.0f;           // the fastest turn either way, degrees per second
    Color start_color{};         // colour over life, multiplied by the palette colour
    Color end_color{};
    // Evenly spaced colour keys over life ("#rrggbbaa"), instead of start and end: e.g. white,
    // white, clear holds a piece solid for half its life and then fades it.
    std::vector<std::string> color_over_life;
    std::vector<std::string> palette;  // "#rrggbb"; each particle takes one at random
    Color outline{0, 0, 0, 0};         // drawn around each shape, as the art's ink outline; clear: none
    ParticleShape shape = ParticleShape::Circle;
    SpriteRef sprite;                  // a picture instead of the shape

    static constexpr int kHardCap = 2000;  // whatever a scene asks, memory stays bounded

    static void reflect_class();

    void awake() override;
    void on_enable() override;
    void on_disable() override;
    void update() override;

    // Starts a cycle (with its burst) unless one is running; alive particles stay. With
    // children, the systems of every shown descendant play too.
    void play(bool with_children = true);
    // Stops emitting; alive particles live out their time. is_playing() is false at once.
    void stop(bool with_children = true);
    void clear(bool with_children = true);  // removes the alive particles
    // Emitting, or a cycle that ended by itself still has particles alive.
    [[nodiscard]] bool is_playing() const { return emitting_ || (!stopped_ && !particles_.empty()); }
    void describe(ObjectFacts& facts) const override {
        if (!facts.playing) facts.playing = is_playing();
    }
    [[nodiscard]] bool is_emitting() const { return emitting_; }
    [[nodiscard]] std::size_t particle_count() const { return particles_.size(); }
    [[nodiscard]] const std::vector<Particle>& particles() const { return particles_; }
    [[nodiscard]] int cap() const;

    // Advances the simulation by `dt` game seconds (update does this every frame).
    void simulate(float dt);

    void draw(RenderContext& ctx) override;
    // The triangles of one draw in output pixels (also for tests).
    void build_geometry(const RenderContext& ctx, Geometry& out) const;

    // Colour and size of a particle now.
    [[nodiscard]] Color color_of(const Particle& p) const;
    [[nodiscard]] float size_of(const Particle& p) const;

private:
    void emit(int count);
    void begin_cycle();
    template <typename Fn> void for_each_descendant(const Fn& fn);
    void play_by_name() { play(true); }
    void stop_by_name() { stop(true); }
    void clear_by_name() { clear(true); }

    std::vector<Particle> particles_;
    std::vector<Color> palette_colors_;
    std::vector<Color> life_colors_;
    bool emitting_ = false;
    bool stopped_ = false;
    double cycle_time_ = 0;
    int emitted_in_cycle_ = 0;
    mutable Geometry scratch_;
};

}  // namespace eng
