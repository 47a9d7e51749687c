#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/ids.hpp"
#include "engine/core/subsystem.hpp"
#include "engine/tween/camera_zoom.hpp"
#include "engine/tween/tween_params.hpp"

namespace eng {

struct Time;
class Transform;

// Every running tween, each kept by the id of the object it animates (not by the component that
// started it), plus the one camera zoom. Advanced once a frame, after the routines.
//
// A tween's clock starts in the frame it is asked for. It begins (takes its start value, works
// out a speed's duration, applies the rotation rule and replaces the running tween of the same
// property on that object) in the tween phase of the frame its delay runs out - for no delay,
// that same frame's tween phase. A tween that ends gets its exact target value, then its
// completion is sent once every tween has been advanced, still in the tween phase. Tweens
// started by a completion begin in the next frame, their clock counted from this one.
class TweenSystem : public Subsystem {
public:
    TweenSystem();
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    TweenId start(ObjectId object, TweenProperty property, TweenSpace space, bool relative, const TweenParams& spec);

    // All tweens of one object, delayed ones included. A tween started after a pause runs.
    void pause_all(ObjectId object);
    void resume_all(ObjectId object);
    void stop_all(ObjectId object);  // no completion is sent

    // Unfinished tweens (delayed, running or paused).
    [[nodiscard]] std::size_t count(ObjectId object) const;
    [[nodiscard]] std::size_t count() const;
    [[nodiscard]] bool is_running(TweenId id) const;

    CameraZoom& zoom() { return zoom_; }

    void advance(const Time& time);
    void run_phase(const Time& time) override { advance(time); }
    void on_object_destroyed(ObjectId id) override;
    void on_scene_unloaded() override;

private:
    struct Tween;
    struct Completion;
    void begin(Tween& tween, Transform& transform);
    void compact();

    std::vector<Tween> tweens_;  // in the order they were asked for, which is the order they run
    std::vector<Completion> completions_;  // sent at the end of the sweep
    std::uint64_t next_id_ = 1;
    CameraZoom zoom_;
};

}  // namespace eng
