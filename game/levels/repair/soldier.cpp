/*
 * Welds a crack by lowering its alpha while the torch tip touches it, then passes the level on to
 * the seesaw. Leaving the crack stops sparks and sound but keeps the alpha reached, so a later
 * contact carries on from there.
 */
#include "game/levels/repair/soldier.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/sprite.hpp"
#include "game/levels/common/camera_shot.hpp"
#include "game/levels/common/stage.hpp"
#include "game/shell/sound.hpp"

namespace game {

namespace {
constexpr const char* kCrackTag = "Crack";
constexpr const char* kSparkSound = "SparkSound";
}  // namespace

void Soldier::reflect_class() { eng::registry().add<Soldier>("Soldier"); }

void Soldier::weld(eng::Collider& other) {
    eng::GameObject& crack = other.game_object();
    if (!crack.compare_tag(kCrackTag)) return;
    game_object().child(0).set_active(true);
    eng::Sprite& sprite = crack.get<eng::Sprite>();
    if (sprite.color.a > 0.0f) {
        sound::play_unless_playing(kSparkSound);
        // At 60 frames per second each contact frame takes off about 0.0033. The last step may go
        // below 0, which the test above treats as finished.
        sprite.color = {1, 1, 1, sprite.color.a - kWeldPerSecond * static_cast<float>(eng::time().delta)};
        return;
    }
    finish_welding(crack);
}

void Soldier::finish_welding(eng::GameObject& crack) {
    crack.set_active(false);
    if (eng::GameObject* torch = game_object().parent()) torch->set_active(false);
    level::zoom_out(eng::EaseType::Spring);
    level::set_tappable("SeeSaw", true);
    level::show_indicator(2);
    // Stopped here so that silence does not depend on an exit event once crack and torch are
    // hidden.
    sound::stop(kSparkSound);
}

void Soldier::on_trigger_exit(eng::Collider& other) {
    if (!other.game_object().compare_tag(kCrackTag)) return;
    game_object().child(0).set_active(false);
    sound::stop(kSparkSound);
}

}  // namespace game
