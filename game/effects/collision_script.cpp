/*
 * Destroys whatever enters the trigger and, if its name is in a fixed table of cracks, starts the
 * particle systems listed for it. The link between the two is by object name alone, so renaming
 * either in a scene means changing the table.
 */
#include "game/effects/collision_script.hpp"

#include <map>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/registry.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/render/particles.hpp"

namespace game {
namespace {

using Names = std::vector<std::string_view>;

// Built once, at the first call. The views point at string literals, which last as long as the
// program.
const std::map<std::string_view, Names, std::less<>>& crack_table() {
    static const std::map<std::string_view, Names, std::less<>> table = {
        {"crack1", {"crackParticle1", "crackParticle2"}},
        {"crack2", {"crackParticle3", "crackParticle4", "crackParticle5"}},
        {"crack3", {"crackParticle6"}},
        {"crack4", {"crackParticle7", "crackParticle8"}},
        {"crack5", {"crackParticle9"}},
        {"crack6", {"crackParticle10", "crackParticle11", "crackParticle12"}},
        {"crack7", {"crackParticle13", "crackParticle14"}},
        {"crack8", {"crackParticle15"}},
        {"crack9", {"crackParticle16"}},
        {"crack10", {"crackParticle17", "crackParticle18"}},
        {"crack11", {"crackParticle19", "crackParticle20"}},
    };
    return table;
}

// A system that is already running is left to finish instead of being started over.
void play_if_idle(std::string_view name) {
    auto& particles = eng::find(name).get<eng::ParticleSystem>();
    if (!particles.is_playing()) particles.play();
}

}  // namespace

const Names& CollisionScript::particles_for(std::string_view crack) {
    // Static, because the function returns a reference and needs a lasting empty list for unknown
    // names.
    static const Names none;
    const auto& table = crack_table();
    const auto it = table.find(crack);
    return it == table.end() ? none : it->second;
}

void CollisionScript::on_trigger_enter_2d(eng::Collider2D& other) {
    eng::GameObject& touched = other.game_object();
    // Copied, since the object is given up for destruction before the name is looked up.
    const std::string name = touched.name();
    eng::debug_log("Trigger " + game_object().name());
    eng::debug_log("Trigger " + name);
    eng::destroy(touched);

    const Names& systems = particles_for(name);
    for (std::size_t i = 0; i < systems.size(); ++i) {
        if (i == 0 && name == "crack1") eng::debug_log("crack1*******");
        play_if_idle(systems[i]);
        if (i == 0 && name == "crack2") eng::debug_log("crack2");
    }
}

void CollisionScript::reflect_class() { eng::registry().add<CollisionScript>("CollisionScript"); }

}  // namespace game
