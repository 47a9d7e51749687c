/*
 * Adds sine offsets to an object's local rotation, position or scale, and puts back the values it
 * found once the motions end. Each frame update() passes the time step to advance(), which moves
 * the clocks, sums the offsets per channel and hands them to apply(), the one place that writes
 * the transform. Switching a parameter on an enabled component takes the same path with a zero
 * step. The rest values in channels_ last from call to call, so a channel in motion is written as
 * rest plus offset, over whatever other code set there.
 */
#include "engine/render/animator.hpp"

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"

namespace eng {

float Motion::offset_at(double seconds) const {
    if (kind == MotionKind::None || period <= 0) return 0.0f;
    // With amplitude 5 and period 1 this gives 5 at 0.25 s, about 0 at 0.5 s and -5 at 0.75 s.
    return amplitude * static_cast<float>(std::sin(2.0 * 3.14159265358979323846 * seconds / period));
}

void Animator::reflect_class() {
    const std::vector<std::pair<std::string, MotionKind>> kinds = {{"none", MotionKind::None},
                                                                   {"wobble", MotionKind::Wobble},
                                                                   {"slideX", MotionKind::SlideX},
                                                                   {"slideY", MotionKind::SlideY},
                                                                   {"pulse", MotionKind::Pulse}};
    registry()
        .add<Animator>("Animator")
        .enum_field("idle", &Animator::idle, kinds)
        .field("idleAmplitude", &Animator::idle_amplitude)
        .field("idlePeriod", &Animator::idle_period)
        .field("parameter", &Animator::parameter)
        .enum_field("motion", &Animator::motion, kinds)
        .field("amplitude", &Animator::amplitude)
        .field("period", &Animator::period)
        .field("initiallyTrue", &Animator::initially_true);
}

void Animator::awake() {
    for (const std::string& name : initially_true) bools_[name] = true;
}

// The clocks restart at zero, so a later enable begins from the rest pose. The parameters in
// bools_ are kept, so a motion left switched on starts again by itself.
void Animator::on_disable() {
    restore_rest_pose();
    idle_time_ = 0;
    motion_time_ = 0;
    motion_was_on_ = false;
}

void Animator::update() { advance(engine().time().delta); }

void Animator::set_bool(std::string_view name, bool value) {
    auto it = bools_.find(name);
    // An unknown name counts as false: setting it to false stops at the next check, setting it to
    // true is a change.
    if (it == bools_.end()) it = bools_.emplace(std::string(name), false).first;
    if (it->second == value) return;
    it->second = value;
    // Take or give back the rest pose now, not at the next update, so code that moves the
    // object right after switching a motion off sees its own pose.
    if (is_active_and_enabled()) advance(0);
}

bool Animator::get_bool(std::string_view name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

bool Animator::parameter_motion_on() const {
    return motion != MotionKind::None && !parameter.empty() && get_bool(parameter);
}

bool Animator::animating() const {
    for (const ChannelState& c : channels_)
        if (c.held) return true;
    return false;
}

Animator::Channel Animator::channel_of(MotionKind kind) {
    switch (kind) {
        case MotionKind::Wobble: return RotZ;
        case MotionKind::SlideX: return PosX;
        case MotionKind::SlideY: return PosY;
        case MotionKind::Pulse: return Scale;
        case MotionKind::None: break;
    }
    // One past the last channel, so not an index. advance() rules out None before it calls here.
    return kChannels;
}

void Animator::advance(double dt) {
    const bool on = parameter_motion_on();
    // Starting from phase zero lets the object leave its rest pose smoothly instead of jumping
    // into the middle of a wave.
    if (on && !motion_was_on_) motion_time_ = 0;
    motion_was_on_ = on;
    if (idle != MotionKind::None) idle_time_ += dt;
    if (on) motion_time_ += dt;

    // Idle and parameter motion may share a channel, and then their offsets add up: 3 and -1
    // degrees turn the object by 2.
    float offset[kChannels] = {};
    bool active[kChannels] = {};
    if (idle != MotionKind::None) {
        const Channel c = channel_of(idle);
        offset[c] += Motion{idle, idle_amplitude, idle_period}.offset_at(idle_time_);
        active[c] = true;
    }
    if (on) {
        const Channel c = channel_of(motion);
        offset[c] += Motion{motion, amplitude, period}.offset_at(motion_time_);
        active[c] = true;
    }

    apply(offset, active);
}

void Animator::apply(const float* offset, const bool* active) {
    Transform& t = transform();
    for (int c = 0; c < kChannels; ++c) {
        ChannelState& s = channels_[c];
        if (!active[c]) {
            // A channel that was held goes on to the write below, where its zero offset puts the
            // rest value back. One that was not held is left untouched.
            if (!s.held) continue;
            s.held = false;
        } else if (!s.held) {
            // The rest value is read only as the channel becomes active. Reading it every frame
            // would take in the last offset and make the object drift.
            s.held = true;
            switch (c) {
                case RotZ: s.rest = {t.local_euler().z, 0, 0}; break;
                case PosX: s.rest = {t.local_position().x, 0, 0}; break;
                case PosY: s.rest = {t.local_position().y, 0, 0}; break;
                case Scale: s.rest = t.local_scale(); break;
            }
        }
        switch (c) {
            case RotZ: {
                Vec3 e = t.local_euler();
                e.z = s.rest.x + offset[c];
                t.set_local_euler(e);
                break;
            }
            case PosX:
            case PosY: {
                Vec3 p = t.local_position();
                (c == PosX ? p.x : p.y) = s.rest.x + offset[c];
                t.set_local_position(p);
                break;
            }
            case Scale: {
                // The offset is a share of the rest scale: a rest of 2 with offset 0.1 gives 2.2.
                // Depth keeps its rest value.
                const float k = 1.0f + offset[c];
                t.set_local_scale({s.rest.x * k, s.rest.y * k, s.rest.z});
                break;
            }
        }
    }
}

void Animator::restore_rest_pose() {
    const float none[kChannels] = {};
    const bool inactive[kChannels] = {};
    apply(none, inactive);
}

}  // namespace eng
