/*
 * Runs the property tweens and the camera zoom. start() only records a request; advance() begins
 * it once its delay is over, reads the start value then, and writes eased values as frames pass.
 * On one object and property, the tween that begins last wins. Stopped and finished tweens are
 * marked dead and erased by compact() outside the loops, so references into the list stay valid.
 * Completions are queued during the sweep and sent after it, and the zoom moves last.
 */
#include "engine/tween/tween_system.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/time.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/world.hpp"

namespace eng {
namespace {

// Frame times add up in doubles; a delay of 12 frames must not slip to the 13th over rounding.
constexpr double kTimeSlack = 1e-7;

// Scale has no world form here: the local one is read whatever the space.
Vec3 read(const Transform& t, TweenProperty property, TweenSpace space) {
    switch (property) {
        case TweenProperty::Position: return space == TweenSpace::World ? t.position() : t.local_position();
        case TweenProperty::Rotation: return space == TweenSpace::World ? t.euler() : t.local_euler();
        case TweenProperty::Scale: return t.local_scale();
    }
    return {};
}

void write(Transform& t, TweenProperty property, TweenSpace space, Vec3 v) {
    switch (property) {
        case TweenProperty::Position:
            space == TweenSpace::World ? t.set_position(v) : t.set_local_position(v);
            return;
        case TweenProperty::Rotation:
            space == TweenSpace::World ? t.set_euler(v) : t.set_local_euler(v);
            return;
        case TweenProperty::Scale: t.set_local_scale(v); return;
    }
}

float& axis(Vec3& v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }

// Turns the short way round: a target more than half a turn away is brought one turn closer.
float rotation_target(float from, float to) {
    // From 350 to 10 the difference is -340, so the target becomes 370 and the object turns 20
    // degrees forward. Exactly 180 apart is left alone.
    if (to - from > 180.0f) return to - 360.0f;
    if (to - from < -180.0f) return to + 360.0f;
    return to;
}

}  // namespace

// One request and its progress: the fields from begun on change as the tween runs, the others are
// set by start().
struct TweenSystem::Tween {
    std::uint64_t id = 0;
    ObjectId object;
    TweenProperty property = TweenProperty::Position;
    TweenSpace space = TweenSpace::World;
    bool relative = false;
    bool named[3] = {false, false, false};
    Vec3 to{};  // target, or amount when relative
    float time = 0, speed = 0;
    double delay = 0;
    EaseType ease = EaseType::Linear;
    Loop loop = Loop::None;
    std::string on_complete;
    ObjectRef complete_target;
    std::uint64_t started_frame = 0;

    bool begun = false, paused = false, dead = false;
    double clock = 0;  // seconds run while shown and not paused, delay included
    double duration = 0;
    Vec3 from{}, target{};
};

// Holds copies, as the tween it came from is erased before the message goes out.
struct TweenSystem::Completion {
    ObjectRef target;
    std::string method;
};

TweenSystem::TweenSystem() = default;
TweenSystem::~TweenSystem() = default;

TweenId TweenSystem::start(ObjectId object, TweenProperty property, TweenSpace space, bool relative,
                           const TweenParams& spec) {
    Tween t;
    t.id = next_id_++;
    t.object = object;
    t.property = property;
    t.space = property == TweenProperty::Scale ? TweenSpace::Local : space;
    t.relative = relative;
    const std::optional<float>* axes[3] = {&spec.to.x, &spec.to.y, &spec.to.z};
    for (int i = 0; i < 3; ++i) {
        t.named[i] = axes[i]->has_value();
        axis(t.to, i) = axes[i]->value_or(0.0f);
    }
    t.time = spec.time;
    t.speed = spec.speed;
    t.delay = std::max(0.0f, spec.delay);
    t.ease = spec.ease.type;
    t.loop = spec.loop;
    t.on_complete = spec.on_complete;
    t.complete_target = spec.on_complete_target.id ? spec.on_complete_target : ObjectRef(object);
    // The frame the request came in adds no time; the clock starts moving with the next one.
    t.started_frame = eng::time().frame;
    tweens_.push_back(std::move(t));
    return TweenId{tweens_.back().id};
}

// Reads the start value now, not at the request, so a delayed tween sets off from where the object
// has got to. Unnamed axes keep target equal to start and add nothing to the distance.
void TweenSystem::begin(Tween& t, Transform& transform) {
    const Vec3 now = read(transform, t.property, t.space);
    t.from = now;
    t.target = now;
    float distance2 = 0;
    for (int i = 0; i < 3; ++i) {
        if (!t.named[i]) continue;
        const float from = axis(t.from, i);
        float to = t.relative ? from + axis(t.to, i) : axis(t.to, i);
        // Only an absolute angle is wrapped; "rotate by 720" means two whole turns.
        if (t.property == TweenProperty::Rotation && !t.relative) to = rotation_target(from, to);
        axis(t.target, i) = to;
        distance2 += (to - from) * (to - from);
    }
    // With speed 10, a move by 3 and 4 covers a distance of 5 and takes 0.5 seconds. A negative
    // time counts as 0.
    t.duration = t.speed > 0 ? std::sqrt(distance2) / t.speed : std::max(0.0f, t.time);
    t.begun = true;
    // Space and axes are not compared: a local x move replaces a world y move. Tweens still
    // waiting out their delay are spared, and a replaced one sends no completion.
    for (Tween& other : tweens_)
        if (&other != &t && other.begun && !other.dead && other.object == t.object && other.property == t.property)
            other.dead = true;
}

void TweenSystem::advance(const Time& time) {
    compact();
    World& w = world();
    const std::size_t n = tweens_.size();

    // First every clock and every begin, so a replaced tween does not move once more this frame.
    for (std::size_t i = 0; i < n; ++i) {
        Tween& t = tweens_[i];
        if (t.dead || t.paused) continue;
        GameObject* obj = w.get(t.object);
        if (!obj) {
            t.dead = true;
            continue;
        }
        // A hidden object stops the clock, so delay and motion later go on where they left off.
        if (!obj->active_in_hierarchy()) continue;
        if (t.started_frame != time.frame) t.clock += time.delta;
        if (!t.begun && t.clock + kTimeSlack >= t.delay) begin(t, obj->transform());
    }

    for (std::size_t i = 0; i < n; ++i) {
        Tween& t = tweens_[i];
        if (t.dead || t.paused || !t.begun) continue;
        GameObject* obj = w.get(t.object);
        if (!obj || !obj->active_in_hierarchy()) continue;
        const double elapsed = std::max(0.0, t.clock - t.delay);
        // Stays 1 for a zero duration: a single tween ends at once, a looping one holds its target
        // until stopped or replaced.
        double frac = 1.0;
        if (t.duration > 0) {
            switch (t.loop) {
                case Loop::None: frac = elapsed / t.duration; break;
                case Loop::Repeat: frac = std::fmod(elapsed, t.duration) / t.duration; break;
                case Loop::PingPong: {
                    // Out over one duration, then the same curve played backwards.
                    const double p = std::fmod(elapsed, 2.0 * t.duration) / t.duration;
                    // With duration 2 and 3 seconds run, p is 1.5 and frac 0.5, on the way back.
                    frac = p <= 1.0 ? p : 2.0 - p;
                    break;
                }
            }
        }
        // Looping tweens never end by themselves. An ending one gets the exact target, free of
        // lerp rounding.
        const bool ends = t.loop == Loop::None && frac + kTimeSlack >= 1.0;
        const float e = ends ? 1.0f : ease(t.ease, static_cast<float>(frac));
        // Read afresh, so unnamed axes keep what other code has set since the last frame.
        Vec3 v = read(obj->transform(), t.property, t.space);
        for (int k = 0; k < 3; ++k)
            if (t.named[k]) axis(v, k) = ends ? axis(t.target, k) : lerp(axis(t.from, k), axis(t.target, k), e);
        write(obj->transform(), t.property, t.space, v);
        if (ends) {
            t.dead = true;
            if (!t.on_complete.empty()) completions_.push_back({t.complete_target, t.on_complete});
        }
    }

    compact();
    // Completions may start, stop or destroy anything, so they run after the sweep.
    if (!completions_.empty()) {
        // Taken out of the member before any message is sent, so the loop walks a list that the
        // called methods cannot change.
        const std::vector<Completion> due = std::exchange(completions_, {});
        for (const Completion& c : due) {
            // Looked up for each message, as an earlier one may have destroyed this target.
            GameObject* target = c.target.get();
            if (target && !target->marked_for_destruction()) target->send(c.method);
        }
    }

    // A zoom started by a completion above is already stepped here, but its clock stays at 0 in
    // its first frame.
    zoom_.advance(time);
}

void TweenSystem::compact() {
    std::erase_if(tweens_, [](const Tween& t) { return t.dead; });
}

// Waiting tweens pause too, delay included; those started later are not paused.
void TweenSystem::pause_all(ObjectId object) {
    for (Tween& t : tweens_)
        if (t.object == object) t.paused = true;
}

void TweenSystem::resume_all(ObjectId object) {
    for (Tween& t : tweens_)
        if (t.object == object) t.paused = false;
}

void TweenSystem::stop_all(ObjectId object) {
    for (Tween& t : tweens_)
        if (t.object == object) t.dead = true;
}

// Dead entries may still be in the list, so they are left out.
std::size_t TweenSystem::count(ObjectId object) const {
    return static_cast<std::size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [&](const Tween& t) { return !t.dead && t.object == object; }));
}

std::size_t TweenSystem::count() const {
    return static_cast<std::size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return !t.dead; }));
}

bool TweenSystem::is_running(TweenId id) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const Tween& t) { return !t.dead && t.id == id.value; });
}

void TweenSystem::on_object_destroyed(ObjectId id) {
    stop_all(id);
    zoom_.on_object_destroyed(id);
}

void TweenSystem::on_scene_unloaded() {
    // Tweens of kept objects go on; the zoom belonged to the scene's camera.
    World& w = world();
    // An object the world no longer finds is gone, so its tweens go too.
    for (Tween& t : tweens_)
        if (!w.get(t.object)) t.dead = true;
    compact();
    zoom_.clear();
}

}  // namespace eng
