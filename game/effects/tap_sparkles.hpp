#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/ids.hpp"
#include "engine/base/math.hpp"
#include "engine/core/component.hpp"

namespace eng {
class GameObject;
}

namespace game {

// A tap that reaches nothing the game uses (the ground, the sky, a hedge, equipment not yet due)
// still gets an answer at the finger: a few sparkles and a soft note, one of a few, never the
// same twice running. The note is quieter than the task sounds, and the tap answers together
// sound at most once every kSoundGap, so drumming fingers make no din.
//   {"name": "TapSparkles", "components": [{"type": "TapSparkles"}, {"type": "AudioSource", "clip": "tap_1"}],
//    "children": [{"name": "Burst", "components": [{"type": "ParticleSystem", ...}]}]}   (child 0: the burst)
// The press is judged a frame late, so a locked card that answers it itself (LockedCard::claim)
// is not answered twice.
class TapSparkles : public eng::Component {
public:
    static constexpr double kSoundGap = 0.15;  // real seconds between two tap answers' sounds
    static constexpr float kViewSize = 3.2f;   // the camera size the burst is drawn for

    std::vector<std::string> clips{"tap_1", "tap_2", "tap_3", "tap_4"};

    static void reflect_class();
    void update() override;

    [[nodiscard]] int answers() const { return answers_; }

private:
    void answer(eng::Vec3 at);

    struct BurstLook {
        float start_size, end_size, start_speed;
    };
    std::optional<BurstLook> drawn_for_;  // the scene's burst, for a camera of kViewSize
    bool pending_ = false;
    std::uint64_t pending_frame_ = 0;
    eng::Vec3 pending_at_{};
    int last_clip_ = -1;
    int answers_ = 0;
};

namespace tap_answer {

// Whether the object a press went to does something with it itself: a button switched on, a
// drag, scenery that hops, a tool the finger turns, an overlay's target. A button switched off
// (equipment not yet due) and plain pictures do not.
[[nodiscard]] bool takes_presses(const eng::GameObject& obj);

// Any tap answer's sound, kept to one every TapSparkles::kSoundGap of real time; false (and
// nothing played) when one played just before.
[[nodiscard]] bool may_sound();

// A component that answers this frame's press on its own (a locked card's wobble).
void claim();

}  // namespace tap_answer

}  // namespace game
