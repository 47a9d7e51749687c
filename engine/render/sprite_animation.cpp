#include "engine/render/sprite_animation.hpp"

#include <cmath>

#include "engine/base/log.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "engine/render/sprite.hpp"

namespace eng {
namespace {
// "Path", for log lines (appended, since GCC 12 warns falsely on "literal" + a temporary string).
std::string quoted_path(const GameObject& o) { return std::string(1, '"').append(o.path()).append(1, '"'); }
}  // namespace

void SpriteAnimation::reflect_class() {
    registry()
        .add<SpriteAnimation>("SpriteAnimation")
        .field("frames", &SpriteAnimation::frames)
        .field("fps", &SpriteAnimation::fps)
        .field("loop", &SpriteAnimation::loop)
        .field("playOnAwake", &SpriteAnimation::play_on_awake)
        .field("onCompleteTarget", &SpriteAnimation::on_complete_target)
        .field("onCompleteMethod", &SpriteAnimation::on_complete_method)
        .method("Play", &SpriteAnimation::play)
        .method("Stop", &SpriteAnimation::stop);
}

void SpriteAnimation::start() {
    if (play_on_awake && !playing_) play();
}

void SpriteAnimation::play() {
    if (frames.empty() || !(fps > 0)) {
        error_log(quoted_path(game_object()) + ": a sprite animation needs frames and a positive fps");
        return;
    }
    playing_ = true;
    elapsed_ = 0;
    frame_ = -1;
    show(0);
}

void SpriteAnimation::stop() { playing_ = false; }

void SpriteAnimation::show(int frame) {
    if (frame == frame_) return;
    frame_ = frame;
    if (Sprite* s = try_get<Sprite>()) s->set_sprite(frames[static_cast<std::size_t>(frame)]);
}

void SpriteAnimation::update() {
    if (!playing_) return;
    elapsed_ += engine().time().delta;
    const int count = static_cast<int>(frames.size());
    // Frames are counted from the clock, not from updates, so a slow frame skips pictures
    // rather than stretching the clip.
    const auto passed = static_cast<long long>(std::floor(elapsed_ * fps + 1e-9));
    if (loop) {
        show(static_cast<int>(passed % count));
    } else if (passed >= count) {
        show(count - 1);
        complete();
    } else {
        show(static_cast<int>(passed));
    }
}

void SpriteAnimation::complete() {
    playing_ = false;
    if (!on_complete_method.empty()) {
        // An empty target means this object; a target that has gone since is an error, not us.
        GameObject* target = on_complete_target.id.valid() ? on_complete_target.get() : &game_object();
        if (target) target->send(on_complete_method);
        else error_log(quoted_path(game_object()) + ": the animation's completion target is gone");
    }
    if (on_complete) on_complete();
}

}  // namespace eng
