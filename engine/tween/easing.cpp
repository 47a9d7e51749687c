/*
 * Turns an elapsed fraction into an eased one and maps easing names to types and back. ease()
 * settles both ends itself, then passes what lies strictly between 0 and 1 to curve(), which picks
 * the formula and works in double. find_ease() and ease_name() search one shared table. A new
 * curve needs a case in curve() and a row in that table.
 */
#include "engine/tween/easing.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <utility>

#include "engine/base/log.hpp"

namespace eng {
namespace {

constexpr double kPiD = 3.14159265358979323846;

// Overshoot constants of the back and elastic families, as the classic equations have them.
constexpr double kBack = 1.70158;
// About 2.595. Each half of the in-out curve is scaled by a half, and the larger constant keeps
// its dip near -0.1, as deep as that of EaseInBack.
constexpr double kBackInOut = kBack * 1.525;
// Multiplied by 10t, this gives one full swing of the sine per 0.3 of t.
constexpr double kElastic = 2.0 * kPiD / 3.0;
constexpr double kElasticInOut = 2.0 * kPiD / 4.5;

// Four parabolas. n equals d squared, so the first reaches exactly 1 at t = 1/d; each later one
// starts and ends at 1, with its low point at the added constant. For t = 0.5 the second arc gives
// 7.5625 * 0.0455 * 0.0455 + 0.75, about 0.766.
double out_bounce(double t) {
    constexpr double n = 7.5625, d = 2.75;
    if (t < 1.0 / d) return n * t * t;
    if (t < 2.0 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

// The in, out and in-out shapes of a power curve.
double in_pow(double t, int p) { return std::pow(t, p); }
// The in curve turned half round: t = 0.25 with p = 2 gives 1 - 0.75 * 0.75 = 0.4375.
double out_pow(double t, int p) { return 1.0 - std::pow(1.0 - t, p); }
// The halves meet at 0.5. With p = 2, t = 0.25 gives 2 * 0.0625 = 0.125 and t = 0.75 gives 1 -
// 0.25 / 2 = 0.875.
double in_out_pow(double t, int p) {
    return t < 0.5 ? std::pow(2.0, p - 1) * std::pow(t, p) : 1.0 - std::pow(-2.0 * t + 2.0, p) / 2.0;
}

double curve(EaseType type, double t) {
    switch (type) {
        case EaseType::Linear: return t;
        case EaseType::Spring:
            // The sine wobble fades out with the power of (1 - t), while the last factor falls
            // from 2.2 to 1. At t = 0.5 the result is about 1.05, already past the target. A t
            // above 1 would make pow() return NaN.
            return (std::sin(t * kPiD * (0.2 + 2.5 * t * t * t)) * std::pow(1.0 - t, 2.2) + t) * (1.0 + 1.2 * (1.0 - t));
        case EaseType::EaseInQuad: return in_pow(t, 2);
        case EaseType::EaseOutQuad: return out_pow(t, 2);
        case EaseType::EaseInOutQuad: return in_out_pow(t, 2);
        case EaseType::EaseInCubic: return in_pow(t, 3);
        case EaseType::EaseOutCubic: return out_pow(t, 3);
        case EaseType::EaseInOutCubic: return in_out_pow(t, 3);
        case EaseType::EaseInQuart: return in_pow(t, 4);
        case EaseType::EaseOutQuart: return out_pow(t, 4);
        case EaseType::EaseInOutQuart: return in_out_pow(t, 4);
        case EaseType::EaseInQuint: return in_pow(t, 5);
        case EaseType::EaseOutQuint: return out_pow(t, 5);
        case EaseType::EaseInOutQuint: return in_out_pow(t, 5);
        case EaseType::EaseInSine: return 1.0 - std::cos(t * kPiD / 2.0);
        case EaseType::EaseOutSine: return std::sin(t * kPiD / 2.0);
        case EaseType::EaseInOutSine: return -(std::cos(kPiD * t) - 1.0) / 2.0;
        // The bare formula would give about 0.001 at t = 0, hence the separate zero.
        case EaseType::EaseInExpo: return t <= 0.0 ? 0.0 : std::pow(2.0, 10.0 * t - 10.0);
        case EaseType::EaseOutExpo: return t >= 1.0 ? 1.0 : 1.0 - std::pow(2.0, -10.0 * t);
        case EaseType::EaseInOutExpo:
            if (t <= 0.0 || t >= 1.0) return t;
            return t < 0.5 ? std::pow(2.0, 20.0 * t - 10.0) / 2.0 : (2.0 - std::pow(2.0, -20.0 * t + 10.0)) / 2.0;
        case EaseType::EaseInCirc: return 1.0 - std::sqrt(1.0 - t * t);
        case EaseType::EaseOutCirc: return std::sqrt(1.0 - (t - 1.0) * (t - 1.0));
        case EaseType::EaseInOutCirc:
            return t < 0.5 ? (1.0 - std::sqrt(1.0 - 4.0 * t * t)) / 2.0
                           : (std::sqrt(1.0 - std::pow(-2.0 * t + 2.0, 2)) + 1.0) / 2.0;
        case EaseType::EaseInElastic:
            if (t <= 0.0 || t >= 1.0) return t;
            return -std::pow(2.0, 10.0 * t - 10.0) * std::sin((10.0 * t - 10.75) * kElastic);
        case EaseType::EaseOutElastic:
            if (t <= 0.0 || t >= 1.0) return t;
            return std::pow(2.0, -10.0 * t) * std::sin((10.0 * t - 0.75) * kElastic) + 1.0;
        case EaseType::EaseInOutElastic:
            if (t <= 0.0 || t >= 1.0) return t;
            return t < 0.5 ? -(std::pow(2.0, 20.0 * t - 10.0) * std::sin((20.0 * t - 11.125) * kElasticInOut)) / 2.0
                           : std::pow(2.0, -20.0 * t + 10.0) * std::sin((20.0 * t - 11.125) * kElasticInOut) / 2.0 + 1.0;
        // Dips below 0 before it rises: t = 0.25 gives about -0.064.
        case EaseType::EaseInBack: return (kBack + 1.0) * t * t * t - kBack * t * t;
        // u runs from -1 to 0, and the curve passes 1 before settling: t = 0.5 gives about 1.088.
        case EaseType::EaseOutBack: {
            const double u = t - 1.0;
            return 1.0 + (kBack + 1.0) * u * u * u + kBack * u * u;
        }
        case EaseType::EaseInOutBack: {
            const double c = kBackInOut;
            return t < 0.5 ? (std::pow(2.0 * t, 2) * ((c + 1.0) * 2.0 * t - c)) / 2.0
                           : (std::pow(2.0 * t - 2.0, 2) * ((c + 1.0) * (2.0 * t - 2.0) + c) + 2.0) / 2.0;
        }
        case EaseType::EaseInBounce: return 1.0 - out_bounce(1.0 - t);
        case EaseType::EaseOutBounce: return out_bounce(t);
        // Each half runs a whole bounce at half height: t = 0.25 gives (1 - 0.766) / 2, about
        // 0.117.
        case EaseType::EaseInOutBounce:
            return t < 0.5 ? (1.0 - out_bounce(1.0 - 2.0 * t)) / 2.0 : (1.0 + out_bounce(2.0 * t - 1.0)) / 2.0;
    }
    // Reached only for a value outside the enum, which then runs linear.
    return t;
}

// The size is fixed: with a row too few, the last entry would have an empty name, and find_ease()
// would accept an empty string.
constexpr std::array<std::pair<std::string_view, EaseType>, 32> kNames{{
    {"linear", EaseType::Linear},
    {"spring", EaseType::Spring},
    {"easeInQuad", EaseType::EaseInQuad},
    {"easeOutQuad", EaseType::EaseOutQuad},
    {"easeInOutQuad", EaseType::EaseInOutQuad},
    {"easeInCubic", EaseType::EaseInCubic},
    {"easeOutCubic", EaseType::EaseOutCubic},
    {"easeInOutCubic", EaseType::EaseInOutCubic},
    {"easeInQuart", EaseType::EaseInQuart},
    {"easeOutQuart", EaseType::EaseOutQuart},
    {"easeInOutQuart", EaseType::EaseInOutQuart},
    {"easeInQuint", EaseType::EaseInQuint},
    {"easeOutQuint", EaseType::EaseOutQuint},
    {"easeInOutQuint", EaseType::EaseInOutQuint},
    {"easeInSine", EaseType::EaseInSine},
    {"easeOutSine", EaseType::EaseOutSine},
    {"easeInOutSine", EaseType::EaseInOutSine},
    {"easeInExpo", EaseType::EaseInExpo},
    {"easeOutExpo", EaseType::EaseOutExpo},
    {"easeInOutExpo", EaseType::EaseInOutExpo},
    {"easeInCirc", EaseType::EaseInCirc},
    {"easeOutCirc", EaseType::EaseOutCirc},
    {"easeInOutCirc", EaseType::EaseInOutCirc},
    {"easeInElastic", EaseType::EaseInElastic},
    {"easeOutElastic", EaseType::EaseOutElastic},
    {"easeInOutElastic", EaseType::EaseInOutElastic},
    {"easeInBack", EaseType::EaseInBack},
    {"easeOutBack", EaseType::EaseOutBack},
    {"easeInOutBack", EaseType::EaseInOutBack},
    {"easeInBounce", EaseType::EaseInBounce},
    {"easeOutBounce", EaseType::EaseOutBounce},
    {"easeInOutBounce", EaseType::EaseInOutBounce},
}};

// Sizes are compared first because std::equal reads as many characters of b as a has. The casts
// are needed: tolower() on a negative char is undefined.
bool same_name(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

// The negated test below also sends NaN to 0, so none reaches curve().
float ease(EaseType type, float t) {
    // The ends are exact for every curve, whatever rounding does in between.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    return static_cast<float>(curve(type, t));
}

std::optional<EaseType> find_ease(std::string_view name) {
    for (const auto& [n, type] : kNames)
        if (same_name(n, name)) return type;
    return std::nullopt;
}

// The view points at a string literal, so it stays valid for the whole run.
std::string_view ease_name(EaseType type) {
    for (const auto& [n, t] : kNames)
        if (t == type) return n;
    return "linear";
}

Easing::Easing(std::string_view name) {
    if (auto found = find_ease(name)) {
        type = *found;
    } else {
        error_log("unknown easing \"" + std::string(name) + "\"; running linear");
    }
}

}  // namespace eng
