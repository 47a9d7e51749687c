#include "game/shell/touch_button.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/core/camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/registry.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/sprite.hpp"
#include "engine/tween/tween.hpp"
#include "game/shell/button_hit_test.hpp"

namespace game {
namespace {

// The timing fields are floats (0.3f is 0.3000000119) and real time is a running sum of frame
// times, so compare with a little slack or a 0.3 s wait would take a frame more than 18.
constexpr double kClockSlack = 1e-6;

// The search begins at the object itself and takes the nearest camera upwards; the main camera is
// only the fallback.
eng::Camera* camera_up_the_tree(eng::GameObject& obj) {
    for (eng::GameObject* o = &obj; o; o = o->parent())
        if (auto* c = o->try_get<eng::Camera>()) return c;
    return eng::Camera::main();
}

}  // namespace

void TouchButton::reflect_class() {
    eng::registry()
        .add<TouchButton>("TouchButton")
        .field("viewCamera", &TouchButton::viewCamera)
        .field("ObjectNumber", &TouchButton::ObjectNumber)
        .field("buttonDownSprite", &TouchButton::buttonDownSprite)
        .field("buttonUpSprite", &TouchButton::buttonUpSprite)
        .field("buttonPressedSprite", &TouchButton::buttonPressedSprite)
        .field("buttonDownSpriteId", &TouchButton::buttonDownSpriteId)
        .field("buttonUpSpriteId", &TouchButton::buttonUpSpriteId)
        .field("buttonPressedSpriteId", &TouchButton::buttonPressedSpriteId)
        .field("buttonDownSound", &TouchButton::buttonDownSound)
        .field("buttonUpSound", &TouchButton::buttonUpSound)
        .field("buttonPressedSound", &TouchButton::buttonPressedSound)
        .field("targetObject", &TouchButton::targetObject)
        .field("TouchDown", &TouchButton::TouchDown)
        .field("TouchUp", &TouchButton::TouchUp)
        .field("buttonDown", &TouchButton::buttonDown)
        .field("targetScale", &TouchButton::targetScale)
        .field("scaleTime", &TouchButton::scaleTime)
        .field("pressedWaitTime", &TouchButton::pressedWaitTime)
        .method("UpdateSpriteIds", &TouchButton::UpdateSpriteIds);
}

void TouchButton::start() {
    if (!viewCamera)
        if (eng::Camera* cam = camera_up_the_tree(game_object())) viewCamera = eng::ObjectRef(cam->game_object());

    eng::Sprite* own_sprite = try_get<eng::Sprite>();
    sprite = own_sprite ? own_sprite->id() : eng::ComponentId{};
    // The sprite id must be stored first, because UpdateSpriteIds() finds the sprite through it
    // and would otherwise set all three ids to -1.
    if (own_sprite) UpdateSpriteIds();

    // Both hit tests look for the object's own collider, so a button without one could not be
    // pressed.
    if (!try_get<eng::Collider>()) eng::add_box_collider(game_object(), 0.2f);

    const bool has_sound = !buttonDownSound.empty() || !buttonUpSound.empty() || !buttonPressedSound.empty();
    if (has_sound && !try_get<eng::AudioSource>()) game_object().add<eng::AudioSource>().play_on_awake = false;
}

// Turns the three sprite names into ids, with -1 for an empty name, which show() takes as leave
// the picture alone. Ids set directly through their fields are overwritten here.
void TouchButton::UpdateSpriteIds() {
    eng::Sprite* s = sprite_component();
    auto lookup = [s](const std::string& name) { return name.empty() || !s ? -1 : s->sprite_id_by_name(name); };
    buttonDownSpriteId = lookup(buttonDownSprite);
    buttonUpSpriteId = lookup(buttonUpSprite);
    buttonPressedSpriteId = lookup(buttonPressedSprite);
}

void TouchButton::update() {
    // A slide-off clears buttonDown while its routine still follows the finger: that routine
    // must end before another press may start, or two would drive one button.
    if (buttonDown || eng::engine().routines().is_running(press_routine_)) return;
    eng::Input& in = eng::input();
    if (in.press_taken()) return;  // an overlay over the button acted on it, and may have closed
    if (eng::screen().multi_touch) {
        for (const eng::Touch& touch : in.touches()) {
            if (touch.phase != eng::TouchPhase::Began || !press_reaches(camera(), touch.position, game_object()))
                continue;
            press_routine_ = start_routine(coHandleButtonPress(touch.finger), "coHandleButtonPress");
            return;
        }
    }
    if (in.pointer_pressed() && press_reaches(camera(), in.pointer_position(), game_object()))
        press_routine_ = start_routine(coHandleButtonPress(-1), "coHandleButtonPress");
}

eng::Routine TouchButton::coHandleButtonPress(std::int64_t fingerId) {
    buttonDown = true;
    pressed_ = true;
    // Taken before any press scaling, since each coScale() multiplies this value and the press
    // must end on it.
    const eng::Vec3 defaultScale = transform().local_scale();
    hold_tweens(defaultScale);

    // A targetScale of 1 turns the animation off throughout, and the press then takes effect
    // without waiting for scaleTime.
    if (targetScale != 1.0f) co_await coScale(defaultScale, 1.0f, targetScale);
    // The button may have been switched off during the scaling, in which case TouchDown must not
    // be sent.
    if (!is_active_and_enabled()) {
        end_cut_short(defaultScale);
        co_return;
    }
    PlaySound(buttonDownSound);
    show(buttonDownSpriteId);
    call_handler(TouchDown);
    ButtonDownEvent.raise(*this);

    for (;;) {
        // Switched off under the finger (a dialog opened over it): the release must not fire.
        if (!is_active_and_enabled()) {
            end_cut_short(defaultScale);
            co_return;
        }
        const PointerReading pointer = read_pointer(fingerId);
        // Position is not tested once the finger has lifted, so pressed_ from the last held frame
        // decides whether the release counts as a click.
        if (!pointer.active) break;
        const bool over = ray_meets(camera(), pointer.position, game_object());
        if (pressed_ && !over) {
            // Slid off: with the animation on, the button is free for another finger from here.
            if (targetScale != 1.0f) {
                co_await coScale(defaultScale, targetScale, 1.0f);
                buttonDown = false;
            }
            PlaySound(buttonUpSound);
            show(buttonUpSpriteId);
            ButtonUpEvent.raise(*this);
            pressed_ = false;
        } else if (!pressed_ && over) {
            // Came back: looks and sounds pressed again, but TouchDown belongs to the press alone.
            if (targetScale != 1.0f) co_await coScale(defaultScale, 1.0f, targetScale);
            PlaySound(buttonDownSound);
            show(buttonDownSpriteId);
            ButtonDownEvent.raise(*this);
            pressed_ = true;
        }
        // Raised on each pass with the finger on the button, the first included, so its rate
        // follows the frame rate.
        if (pressed_) ButtonAutoFireEvent.raise(*this);
        co_await eng::next_frame();
    }

    // If the finger had slid off, the up sound and event were already given at that moment and the
    // release adds nothing.
    if (pressed_) {
        if (targetScale != 1.0f) co_await coScale(defaultScale, targetScale, 1.0f);
        // Done before the handlers because they may hide the button: on_disable() then finds
        // nothing held and leaves the scale, already back at rest, alone.
        let_tweens_go();
        PlaySound(buttonPressedSound);
        show(buttonPressedSpriteId);
        call_handler(TouchUp);
        ButtonUpEvent.raise(*this);
        // Raised nowhere else, so it marks a completed click, whereas ButtonUpEvent also follows a
        // slide-off or a press cut short.
        ButtonPressedEvent.raise(*this);
        // A handler that hid the button (a panel closing itself) must not leave it waiting.
        if (game_object().active_in_hierarchy()) co_await LocalWaitForSeconds(pressedWaitTime);
        show(buttonUpSpriteId);
    }
    // Needed for a release after a slide-off, which skips the branch above; after a click it does
    // nothing.
    let_tweens_go();
    buttonDown = false;
}

// Ends a press without a click: the scale jumps back with no animation and TouchUp is not sent.
// ButtonUpEvent is raised only if pressed_ is still set, since a slide-off has raised it already.
void TouchButton::end_cut_short(eng::Vec3 defaultScale) {
    transform().set_local_scale(defaultScale);
    let_tweens_go();
    show(buttonUpSpriteId);
    if (pressed_) ButtonUpEvent.raise(*this);
    pressed_ = false;
    buttonDown = false;
}

void TouchButton::on_disable() {
    // Hidden mid-press: the routine is gone, so put the button back as it was before the press.
    if (!holding_tweens_) return;
    transform().set_local_scale(rest_scale_);
    let_tweens_go();
}

void TouchButton::hold_tweens(eng::Vec3 rest_scale) {
    // A pulse on the button would overwrite the press scale every frame; it waits for the release.
    rest_scale_ = rest_scale;
    holding_tweens_ = true;
    eng::tween::pause_all(game_object());
}

// May be called more than once for a press. The flag lets only the first call through, so a later
// one cannot resume tweens that were paused for another reason.
void TouchButton::let_tweens_go() {
    if (!holding_tweens_) return;
    holding_tweens_ = false;
    eng::tween::resume_all(game_object());
}

// Scales in a straight line between two multiples of defaultScale over scaleTime seconds of real
// time. Going from 1.0 to 0.8 in 0.3 s, the factor at 0.15 s is 0.9.
eng::Routine TouchButton::coScale(eng::Vec3 defaultScale, float startScale, float endScale) {
    const double begun = eng::time().real_time;
    for (;;) {
        const double t = eng::time().real_time - begun;
        // Tested before the division below, so a scaleTime of 0 ends at once instead of dividing
        // by zero.
        if (t + kClockSlack >= scaleTime) break;
        const float f = startScale + (endScale - startScale) * static_cast<float>(t / scaleTime);
        transform().set_local_scale(defaultScale * f);
        co_await eng::next_frame();
    }
    // The loop stops before writing the final value, so the exact end scale is set here.
    transform().set_local_scale(defaultScale * endScale);
}

eng::Routine TouchButton::LocalWaitForSeconds(double seconds) {
    // A wait of zero or less finishes without giving up a frame.
    const double begun = eng::time().real_time;
    while (eng::time().real_time - begun + kClockSlack < seconds) co_await eng::next_frame();
}

void TouchButton::PlaySound(const eng::ClipRef& clip) {
    if (clip.empty()) return;
    if (auto* source = try_get<eng::AudioSource>()) source->play_one_shot(clip, 1.0f);
}

// Looks the sprite up by id on each call, so one that is gone or was never there gives null;
// callers have to check.
eng::Sprite* TouchButton::sprite_component() const { return eng::world().get_as<eng::Sprite>(sprite); }

// Needs viewCamera to be set, by the scene or by start(), and its object to carry a Camera.
eng::Camera& TouchButton::camera() const { return viewCamera->get<eng::Camera>(); }

TouchButton::PointerReading TouchButton::read_pointer(std::int64_t finger) const {
    const eng::Input& in = eng::input();
    if (finger == -1) return {in.pointer_held(), in.pointer_position()};
    const eng::Touch* touch = in.find_touch(finger);
    // A finger missing from the touch list gets a default reading, with no position of its own.
    if (!touch) return {};
    return {touch->down(), touch->position};
}

void TouchButton::show(int sprite_id) {
    if (sprite_id == -1) return;
    if (eng::Sprite* s = sprite_component()) s->set_sprite_id(sprite_id);
}

void TouchButton::call_handler(const std::string& method) {
    eng::GameObject* target = targetObject.get();
    if (method.empty() || !target) return;
    // Zero means that the method is sent without an argument, so a receiver cannot be passed the
    // number 0.
    if (ObjectNumber != 0)
        target->send(method, ObjectNumber);
    else
        target->send(method);
}

}  // namespace game
