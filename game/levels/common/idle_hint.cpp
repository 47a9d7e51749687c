#include "game/levels/common/idle_hint.hpp"

#include "engine/base/screen.hpp"
#include "engine/core/camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/tween/tween.hpp"
#include "game/levels/common/level_drag.hpp"
#include "game/shell/button_hit_test.hpp"
#include "game/shell/touch_button.hpp"

namespace game {
namespace {

constexpr double kLookSeconds = 0.5;  // how often the scene is looked over for something to do

// Whether a press at the object's centre would reach it: shown, its collider on, nothing in front
// (an open dialog, an intro panel, an ad).
bool reachable(const eng::GameObject& obj) {
    const eng::Camera* camera = eng::Camera::main();
    if (!camera || !obj.active_in_hierarchy()) return false;
    const eng::Viewport& vp = eng::screen().viewport;
    const eng::Vec2 at = camera->world_to_screen(obj.transform().position(), vp);
    // Off the picture (a Next button waiting at the side) is not there for the child yet.
    if (at.x < vp.x || at.y < vp.y || at.x > vp.x + vp.width || at.y > vp.y + vp.height) return false;
    return press_reaches(*camera, at, obj);
}

// A tool the child can drag now: an enabled level drag on a reachable object.
const LevelDrag* offered_drag(const eng::GameObject& obj) {
    for (const auto& c : obj.components()) {
        const auto* drag = dynamic_cast<const LevelDrag*>(c.get());
        if (drag && drag->enabled() && reachable(obj)) return drag;
    }
    return nullptr;
}

bool offered_button(const eng::GameObject& button) {
    const auto* touch = button.try_get<TouchButton>();
    return touch && touch->enabled() && reachable(button);
}

}  // namespace

void IdleHint::reflect_class() {
    eng::registry()
        .add<IdleHint>("IdleHint")
        .field("hand", &IdleHint::hand)
        .field("buttons", &IdleHint::buttons);
}

void IdleHint::update() {
    const eng::Input& in = eng::input();
    if (in.pointer_pressed() || in.pointer_held()) {
        idle_ = 0;
        if (showing_) clear();
        return;
    }
    if (showing_) {
        if (!still_offered()) clear();
        return;
    }
    idle_ += eng::time().delta;
    look_ += eng::time().delta;
    if (look_ < kLookSeconds && idle_ < kIdleSeconds) return;
    look_ = 0;
    const auto hint = next_hint();
    // The child is only stuck while there is something to do: watching a tool come in is not.
    const bool appeared = hint && !had_hint_;
    had_hint_ = hint.has_value();
    if (!hint || appeared) {
        idle_ = 0;
    } else if (idle_ >= kIdleSeconds) {
        idle_ = 0;
        show(*hint);
    }
}

void IdleHint::on_disable() { clear(); }

void IdleHint::clear() {
    showing_ = false;
    // A sleeping play routine compares its own number with this one when it wakes, so the change
    // ends it.
    ++round_;
    if (eng::GameObject* h = hand.get()) {
        eng::tween::stop_all(*h);
        h->set_active(false);
    }
}

std::optional<IdleHint::Hint> IdleHint::next_hint() const {
    std::optional<Hint> hint;
    eng::world().for_each([&](eng::GameObject& obj) {
        if (hint || obj.marked_for_destruction()) return;
        if (const LevelDrag* drag = offered_drag(obj)) hint = Hint{obj.transform().position(), drag->hint_target(), obj.id()};
    });
    if (hint) return hint;
    for (const eng::ObjectRef& ref : buttons) {
        const eng::GameObject* button = ref.get();
        if (button && offered_button(*button)) return Hint{button->transform().position(), std::nullopt, button->id(), true};
    }
    return std::nullopt;
}

bool IdleHint::still_offered() const {
    const eng::GameObject* what = eng::world().get(shown_what_);
    if (!what || what->marked_for_destruction()) return false;
    return shown_button_ ? offered_button(*what) : offered_drag(*what) != nullptr;
}

void IdleHint::show(const Hint& hint) {
    if (!hand.get()) return;
    showing_ = true;
    shown_what_ = hint.what;
    shown_button_ = hint.button;
    start_routine(play(hint, ++round_), "IdleHint.play");
}

// The hint is taken by value because the routine goes on after the caller's Hint is gone.
eng::Routine IdleHint::play(Hint hint, std::uint64_t round) {
    // Moves the hand's centre so that its fingertip lands on the point: for (1, 1) the centre goes
    // to (1.12, 0.48).
    auto at = [](eng::Vec3 p) { return eng::Vec3{p.x - kFingertip.x, p.y - kFingertip.y, p.z}; };
    while (round == round_) {
        // Looked up again each round, since the hand may have gone during the wait.
        eng::GameObject* h = hand.get();
        if (!h) co_return;
        eng::tween::stop_all(*h);
        h->transform().set_position(at(hint.from));
        h->set_active(true);
        if (hint.to) {
            const eng::Vec3 to = at(*hint.to);
            eng::tween::move_to(*h, {.to = {.x = to.x, .y = to.y, .z = to.z}, .time = kSlideSeconds, .ease = "easeInOutSine"});
        } else {
            const eng::Vec3 p = h->transform().position();
            eng::tween::move_to(*h, {.to = {.x = p.x, .y = p.y - 0.15f, .z = p.z}, .time = 0.25f, .ease = "easeOutSine",
                                     .loop = eng::Loop::PingPong});
        }
        co_await eng::seconds(kRepeatSeconds);
    }
}

}  // namespace game
