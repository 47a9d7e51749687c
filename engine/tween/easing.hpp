#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// The easing curves a tween can follow: linear, the overshooting spring and the classic
// in/out/in-out families.
enum class EaseType {
    linear,
    spring,
    ease_in_quad, ease_out_quad, ease_in_out_quad,
    ease_in_cubic, ease_out_cubic, ease_in_out_cubic,
    ease_in_quart, ease_out_quart, ease_in_out_quart,
    ease_in_quint, ease_out_quint, ease_in_out_quint,
    ease_in_sine, ease_out_sine, ease_in_out_sine,
    ease_in_expo, ease_out_expo, ease_in_out_expo,
    ease_in_circ, ease_out_circ, ease_in_out_circ,
    ease_in_elastic, ease_out_elastic, ease_in_out_elastic,
    ease_in_back, ease_out_back, ease_in_out_back,
    ease_in_bounce, ease_out_bounce, ease_in_out_bounce,
};

// The eased fraction for an elapsed fraction t (clamped to 0..1); 0 at t = 0 and 1 at t = 1,
// with overshoot in between for spring, elastic and back.
[[nodiscard]] float ease(EaseType type, float t);

// "linear", "spring", "easeInOutSine", ... (case does not matter); nothing for an unknown name.
[[nodiscard]] std::optional<EaseType> find_ease(std::string_view name);
[[nodiscard]] std::string_view ease_name(EaseType type);

// An easing as game code writes it: by type or by name. An unknown name logs an error and
// runs linear, so a typo shows in the log instead of stopping the scene.
struct Easing {
    EaseType type = EaseType::linear;

    Easing() = default;
    Easing(EaseType t) : type(t) {}  // NOLINT: game code writes either, by type or by name
    Easing(std::string_view name);   // NOLINT
    Easing(const char* name) : Easing(std::string_view(name)) {}  // NOLINT
    Easing(const std::string& name) : Easing(std::string_view(name)) {}  // NOLINT
};

}  // namespace eng
