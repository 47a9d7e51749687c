/*
 * Answers presses that nothing else handles, in two steps: update records such a press, and the
 * next update either answers it with sparkles and a note or drops it because a component claimed
 * that frame. The claim and the time of the last sound live in GameManager, where the tap_answer
 * functions let other components share them.
 */
#include "game/effects/tap_sparkles.hpp"

#include <string>

#include "engine/audio/audio_source.hpp"
#include "engine/base/random.hpp"
#include "engine/core/camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/render/particles.hpp"
#include "game/levels/common/drag_base.hpp"
#include "game/shell/game_manager.hpp"
#include "game/shell/touch_button.hpp"

namespace game {

namespace {

bool inside_view(const eng::Camera& camera, eng::Vec3 at) {
    const eng::Vec3 c = camera.transform().position();
    const float hw = camera.half_width(), hh = camera.orthographic_size;
    // The orthographic size is half the view's height: with the camera at y 0 and size 3.2, y 3.2
    // is still inside and 3.3 is not.
    return at.x >= c.x - hw && at.x <= c.x + hw && at.y >= c.y - hh && at.y <= c.y + hh;
}
}  // namespace

namespace tap_answer {

bool takes_presses(const eng::GameObject& obj) {
    if (const auto* button = obj.try_get<TouchButton>(); button && button->enabled()) return true;
    if (obj.try_get<DragBase>()) return true;
    // Looked up by registered type name, so these strings must match the names given to the
    // registry.
    for (const char* type : {"HappyTap", "RotateAxix", "DragRotation", "TapTarget"})
        if (obj.try_get(type)) return true;
    return false;
}

bool may_sound() {
    const double now = eng::time().real_time;
    double& last = GameManager::Instance().lastTapSound;
    // A refused call leaves the stamp alone, so steady tapping cannot hold the sound off: after
    // one at 10.00, a call at 10.10 fails and one at 10.16 passes. A successful call uses up the
    // slot, so ask only when about to play.
    if (now - last < TapSparkles::kSoundGap) return false;
    last = now;
    return true;
}

void claim() { GameManager::Instance().tapClaimedFrame = eng::time().frame; }

}  // namespace tap_answer

void TapSparkles::reflect_class() {
    eng::registry().add<TapSparkles>("TapSparkles").field("clips", &TapSparkles::clips);
}

void TapSparkles::update() {
    // Settled before a new press is read, since there is room for only one. A press in frame 100
    // is dropped here if the claimed frame is also 100.
    if (pending_) {
        pending_ = false;
        auto& claimed = GameManager::Instance().tapClaimedFrame;
        if (claimed != pending_frame_) answer(pending_at_);
        claimed = ~0ull;
    }
    if (!eng::input().pointer_pressed()) return;
    const eng::Camera* camera = eng::Camera::main();
    if (!camera) return;
    const eng::Vec3 at = camera->screen_to_world(eng::input().pointer_position());
    if (!inside_view(*camera, at)) return;  // a bar beside the picture is not the game
    if (const eng::GameObject* hit = eng::world().get(eng::input().pressed_object());
        hit && tap_answer::takes_presses(*hit))
        return;
    pending_ = true;
    pending_frame_ = eng::time().frame;
    pending_at_ = at;
}

void TapSparkles::answer(eng::Vec3 at) {
    ++answers_;
    if (eng::GameObject* burst = game_object().child_count() ? &game_object().child(0) : nullptr) {
        // Drawn at the same size on screen whatever the zoom.
        const eng::Camera* camera = eng::Camera::main();
        const float s = camera ? camera->orthographic_size / kViewSize : 1.0f;
        auto& sparkles = burst->get<eng::ParticleSystem>();
        // The scene's values are saved once and scaled from there each time, so zooms do not
        // compound: at camera size 6.4 the factor is 2, and back at 3.2 it is 1 again.
        if (!drawn_for_) drawn_for_ = {sparkles.start_size, sparkles.end_size, sparkles.start_speed};
        sparkles.start_size = drawn_for_->start_size * s;
        sparkles.end_size = drawn_for_->end_size * s;
        sparkles.start_speed = drawn_for_->start_speed * s;
        burst->transform().set_position({at.x, at.y, burst->transform().position().z});
        sparkles.play();
    }
    // Empty clips are tested first so that a silent answer does not use up the shared sound slot.
    if (clips.empty() || !tap_answer::may_sound()) return;
    int k = eng::random().range(0, static_cast<int>(clips.size()));
    // A repeat moves on to the next clip, wrapping round: of four, a second 3 becomes 0. A single
    // clip has to repeat.
    if (clips.size() > 1 && k == last_clip_) k = (k + 1) % static_cast<int>(clips.size());
    last_clip_ = k;
    if (auto* source = try_get<eng::AudioSource>()) source->play_one_shot({clips[static_cast<std::size_t>(k)]});
}

}  // namespace game
