#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/core/component.hpp"

namespace eng {

// What a motion moves: a turn about z (degrees), a slide along local x or y (units), or a
// pulse of the local scale (a share of the rest scale). Each is a sine starting at the rest pose.
enum class MotionKind : int { None, Wobble, SlideX, SlideY, Pulse };

struct Motion {
    MotionKind kind = MotionKind::None;
    float amplitude = 0;
    float period = 1;
    [[nodiscard]] float offset_at(double seconds) const;  // amplitude * sin(2 pi t / period)
};

// A small animation controller: an idle motion that loops while the component is enabled,
// and a motion that runs while a named boolean parameter is true (e.g. "Cutting" -> a sawing
// slide along x). Motions offset the local transform from the rest pose taken when the first
// motion on that channel begins, and put the rest pose back when the last one ends, so tweens
// of other channels are left alone. Scene fields: idle, idleAmplitude, idlePeriod, parameter,
// motion, amplitude, period, and initiallyTrue (parameters that start true).
class Animator : public Component {
public:
    MotionKind idle = MotionKind::None;
    float idle_amplitude = 5.0f;
    float idle_period = 1.0f;
    std::string parameter;
    MotionKind motion = MotionKind::None;
    float amplitude = 0.2f;
    float period = 0.4f;
    std::vector<std::string> initially_true;

    static void reflect_class();

    void awake() override;
    void on_disable() override;
    void update() override;

    void set_bool(std::string_view name, bool value);
    [[nodiscard]] bool get_bool(std::string_view name) const;

    // True while some motion is moving the object.
    [[nodiscard]] bool animating() const;

    // Advances the motions by `dt` game seconds (update does this every frame).
    void advance(double dt);
    void restore_rest_pose();

private:
    enum Channel { RotZ, PosX, PosY, Scale, kChannels };
    static Channel channel_of(MotionKind kind);
    [[nodiscard]] bool parameter_motion_on() const;
    // Held channels take rest + offset; a channel no longer active gets its rest value back.
    void apply(const float* offset, const bool* active);

    struct ChannelState {
        bool held = false;  // the rest value below is the object's own
        Vec3 rest{};        // rotation z / position x / position y use .x; scale uses all three
    };

    std::map<std::string, bool, std::less<>> bools_;
    ChannelState channels_[kChannels];
    double idle_time_ = 0;
    double motion_time_ = 0;
    bool motion_was_on_ = false;
};

}  // namespace eng
