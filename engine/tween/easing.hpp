#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// The easing curves a tween can follow: linear, the overshooting spring and the classic
// in/out/in-out families.
enum class EaseType {
    Linear,
    Spring,
    EaseInQuad, EaseOutQuad, EaseInOutQuad,
    EaseInCubic, EaseOutCubic, EaseInOutCubic,
    EaseInQuart, EaseOutQuart, EaseInOutQuart,
    EaseInQuint, EaseOutQuint, EaseInOutQuint,
    EaseInSine, EaseOutSine, EaseInOutSine,
    EaseInExpo, EaseOutExpo, EaseInOutExpo,
    EaseInCirc, EaseOutCirc, EaseInOutCirc,
    EaseInElastic, EaseOutElastic, EaseInOutElastic,
    EaseInBack, EaseOutBack, EaseInOutBack,
    EaseInBounce, EaseOutBounce, EaseInOutBounce,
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
    EaseType type = EaseType::Linear;

    Easing() = default;
    Easing(EaseType t) : type(t) {}  // NOLINT: game code writes either, by type or by name
    Easing(std::string_view name);   // NOLINT
    Easing(const char* name) : Easing(std::string_view(name)) {}  // NOLINT
    Easing(const std::string& name) : Easing(std::string_view(name)) {}  // NOLINT
};

}  // namespace eng
