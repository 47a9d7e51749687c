/*
 * The bursts come from particle systems on the mower's first two children, not on the tuft, so
 * destroying the tuft in the same call does not take them away.
 */
#include "game/levels/lawn/cutter_detect.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/particles.hpp"

namespace game {

void CutterDetect::reflect_class() { eng::registry().add<CutterDetect>("CutterDetect"); }

void CutterDetect::on_trigger_enter(eng::Collider& other) {
    eng::GameObject& mower = other.game_object();
    if (!mower.compare_tag("Cutter")) return;
    mower.child(0).get<eng::ParticleSystem>().play();
    mower.child(1).get<eng::ParticleSystem>().play();
    eng::destroy(game_object());
}

}  // namespace game
