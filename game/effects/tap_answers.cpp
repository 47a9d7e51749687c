/*
 * Gives scenery and locked cards their own reply to a tap. HappyTap is handed its press by the
 * engine, while LockedCard polls the input in update and tests the press itself. Both then run a
 * short tween routine, with a flag that ignores further presses until it ends, and both ask
 * tap_answer::may_sound before playing, so a reply can be silent but still move.
 */
#include "game/effects/tap_answers.hpp"

#include <algorithm>

#include "engine/audio/audio_source.hpp"
#include "engine/core/camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/ray.hpp"
#include "engine/tween/tween.hpp"
#include "game/effects/tap_sparkles.hpp"
#include "game/shell/touch_button.hpp"

namespace game {
namespace {

eng::AudioSource& sound_on(eng::GameObject& obj, const char* clip) {
    // A source already on the object is returned untouched; the clip is set only on a newly added
    // one.
    if (auto* s = obj.try_get<eng::AudioSource>()) return *s;
    eng::AudioSource& s = obj.add<eng::AudioSource>();
    s.clip = {clip};
    return s;
}

}  // namespace

void HappyTap::reflect_class() { eng::registry().add<HappyTap>("HappyTap").field("behind", &HappyTap::behind); }

void HappyTap::start() {
    eng::BoxCollider* box = try_get<eng::BoxCollider>();
    if (!box) box = &eng::add_box_collider(game_object());
    // The box centre is in local units, so the world distance is divided by the scale: at z scale
    // 2, 40 units become 20. The floor of 0.01 avoids dividing by zero.
    if (behind) box->center.z += kBehind / std::max(0.01f, transform().lossy_scale().z);
    (void)sound_on(game_object(), "happy");
}

void HappyTap::on_pointer_down() {
    if (hopping_) return;
    if (tap_answer::may_sound()) get<eng::AudioSource>().play_one_shot({"happy"});
    start_routine(hop(), "HappyTap.hop");
}

eng::Routine HappyTap::hop() {
    hopping_ = true;
    // Read while at rest, which hopping_ guarantees against a second hop: a size taken mid-hop
    // would become the new resting size. Scale 1 goes to 1.12 and back.
    const eng::Vec3 s = transform().local_scale();
    eng::tween::scale_to(game_object(), {.to = {.x = s.x * (1 + kHop), .y = s.y * (1 + kHop)}, .time = 0.12f, .ease = "easeOutSine"});
    co_await eng::seconds(0.12);
    eng::tween::scale_to(game_object(), {.to = {.x = s.x, .y = s.y}, .time = 0.35f, .ease = "spring"});
    co_await eng::seconds(0.35);
    hopping_ = false;
}

void LockedCard::reflect_class() { eng::registry().add<LockedCard>("LockedCard"); }

void LockedCard::start() { (void)sound_on(game_object(), "locked"); }

bool LockedCard::locked() const {
    const auto* button = try_get<TouchButton>();
    return button && !button->enabled();
}

// The card's collider is off while it is locked, so the press is checked against its box here,
// with nothing in front of it (the intro panel, an ad, a dialog).
void LockedCard::update() {
    if (wobbling_ || !locked() || !eng::input().pointer_pressed()) return;
    const auto* box = try_get<eng::BoxCollider>();
    const eng::Camera* camera = eng::Camera::main();
    if (!box || !camera) return;
    const eng::Vec2 screen = eng::input().pointer_position();
    const eng::Vec3 at = camera->screen_to_world(screen);
    if (!box->world_box().contains({at.x, at.y})) return;
    const std::optional<eng::Ray> ray = eng::screen_ray(*camera, screen);
    if (!ray) return;
    // Anything hit nearer than the card's front face blocks the press. With the camera at z -10
    // and the face at 0, a hit at distance 5 blocks and one at 9.995 does not.
    for (const eng::RayHit& hit : eng::physics().raycast_all(*ray))
        if (hit.distance < box->world_box().z_min - camera->transform().position().z - 0.01f) return;
    // Claimed even if the sound is withheld, so TapSparkles does not add its own answer to the
    // wobble.
    tap_answer::claim();
    if (tap_answer::may_sound()) get<eng::AudioSource>().play_one_shot({"locked"});
    start_routine(wobble(), "LockedCard.wobble");
}

eng::Routine LockedCard::wobble() {
    wobbling_ = true;
    const float rest = transform().local_euler().z;
    // Swings about the resting angle by 7, -4.9, 2.8 and finally 0 degrees, so the card ends
    // exactly where it began.
    for (const float to : {kWobbleDegrees, -kWobbleDegrees * 0.7f, kWobbleDegrees * 0.4f, 0.0f}) {
        eng::tween::rotate_local_to(game_object(), {.to = {.z = rest + to}, .time = 0.09f, .ease = "easeInOutSine"});
        co_await eng::seconds(0.09);
    }
    wobbling_ = false;
}

}  // namespace game
