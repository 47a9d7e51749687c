#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>

#include "engine/base/ids.hpp"
#include "engine/core/object_ref.hpp"
#include "engine/tween/easing.hpp"

namespace eng {

class Component;
struct Time;

// What a camera zoom runs when it ends. A zoom outlives the code that started it (a tool's
// component is often removed mid-zoom), so the easy ways to build one cannot dangle:
//   zoom_to(3.2f, 2, &SlideSponge::next_do)           a free or static function
//   zoom_to(3.2f, 2, [] { ... })                      a lambda that captures nothing
//   zoom_to(3.2f, 2, ZoomCallback::send(obj, "Ping"))  a method by name, if the object is still there
//   zoom_to(3.2f, 2, ZoomCallback::member(*this, &Me::done))  skipped once the component is gone
// A lambda with captures needs ZoomCallback::capturing_ids: capture ids and values, never a
// pointer or reference to a component or object.
class ZoomCallback {
public:
    ZoomCallback() = default;

    template <typename F>
        requires std::is_convertible_v<F, void (*)()>
    ZoomCallback(F fn) : fn_(static_cast<void (*)()>(fn)) {}  // NOLINT: the safe way is the short one

    [[nodiscard]] static ZoomCallback send(ObjectRef target, std::string method);

    template <typename T>
    [[nodiscard]] static ZoomCallback member(const T& component, void (T::*fn)()) {
        return if_alive(component.id(), [fn](Component& c) { (static_cast<T&>(c).*fn)(); });
    }

    [[nodiscard]] static ZoomCallback capturing_ids(std::function<void()> fn);

    explicit operator bool() const { return static_cast<bool>(fn_); }
    void operator()() const;

private:
    [[nodiscard]] static ZoomCallback if_alive(ComponentId id, std::function<void(Component&)> fn);
    std::function<void()> fn_;
};

// The one camera zoom: the main camera's orthographic size eased to a value over a time.
// A new zoom replaces the running one, whose callback is then never run.
class CameraZoom {
public:
    void start(float size, float seconds, ZoomCallback on_complete, EaseType ease);
    void advance(const Time& time);
    void on_object_destroyed(ObjectId id);
    void clear() { state_.reset(); }
    [[nodiscard]] bool running() const { return state_.has_value(); }

private:
    struct State {
        ComponentId camera;
        ObjectId object;
        float from = 0, to = 0;
        double duration = 0, clock = 0;
        EaseType ease = EaseType::EaseOutQuad;
        ZoomCallback on_complete;
        std::uint64_t started_frame = 0;
    };
    std::optional<State> state_;
};

}  // namespace eng
