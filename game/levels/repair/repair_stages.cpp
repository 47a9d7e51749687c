// The equipment routines of the repair level, one per button, in the order the level plays them.
#include <algorithm>
#include <string>

#include "engine/base/log.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/tween/tween.hpp"
#include "game/effects/tween_effects.hpp"
#include "game/levels/common/camera_shot.hpp"
#include "game/levels/common/level_pattern.hpp"
#include "game/levels/common/stage.hpp"
#include "game/levels/repair/repairing_drag.hpp"
#include "game/levels/repair/repairing_obj.hpp"
#include "game/shell/game_manager.hpp"
#include "game/shell/sound.hpp"

namespace game {

namespace {
// Works whether or not the object is pulsing. It stops every tween on the object, not just the
// pulse, so call it before starting a new movement; called afterwards it would cancel that
// movement too.
void remove_pulse(eng::GameObject& obj) {
    if (auto* pulse = obj.try_get<ScaleBtnEffect>()) eng::destroy(*pulse);
    eng::tween::stop_all(obj);
}
}  // namespace

eng::Routine RepairingObj::Slide_Click() {
    co_await eng::next_frame();
    level::set_button_enabled("Slide", false);
    level::hide_indicator(1);
    level::zoom_camera(*MyCamera, {.size = level::kZoomInSize, .seconds = 1, .to = {1.24f, 0}, .speed = 1.2f, .delay = 0.1f});
    // Long enough for the camera to settle before the tool appears: from (0, 0) it travels 1.24
    // units at speed 1.2, about 1.03 s, after a delay of 0.1 s.
    co_await eng::seconds(1.5);
    Adding();
}

eng::Routine RepairingObj::SeeSaw_Click() {
    co_await eng::next_frame();
    level::set_button_enabled("SeeSaw", false);
    level::hide_indicator(2);
    level::zoom_camera(*MyCamera, {.size = level::kZoomInSize, .seconds = 1, .to = {-2.02f, -1.1f}, .speed = 2, .delay = 0.1f});
    // The waits in this routine add up to 0.7 s, so the next tool is brought in while the camera
    // is still travelling: from (0, 0) it has 2.3 units to go at speed 2, which takes 1.15 s.
    co_await eng::seconds(0.1);
    eng::GameObject& broken = eng::find("Broken");
    // Only y is given, so the piece first moves straight along y. At speed 5 it can cover 1.5
    // units in the 0.3 s before the diagonal move starts.
    eng::tween::move_local_to(broken, {.to = {.y = 0.487f}, .speed = 5.0f});
    co_await eng::seconds(0.3);
    eng::tween::move_local_to(broken, {.to = {.x = -3.03f, .y = 3.23f}, .speed = 5.0f});  // it flies off
    co_await eng::seconds(0.3);
    Adding();
}

eng::Routine RepairingObj::HammerComp() {
    eng::GameObject& hammer = eng::find("PHammer");
    level::set_button_enabled(hammer, false);
    // Must come before the swing below, which it would otherwise stop.
    remove_pulse(hammer);
    sound::play("HammerSound");
    // The ping-pong swing has no end of its own; the hammer is simply hidden after 2.5 s.
    eng::tween::rotate_to(hammer, {.to = {.z = 0.0f}, .speed = 120.0f, .loop = eng::Loop::PingPong});
    // The base waits until 2 s into the hammering, so at speed 0.3 it has moved at most 0.15 units
    // when the hammer disappears.
    eng::tween::move_local_to(eng::find("Base"), {.to = {.x = -0.296f, .y = -0.003f}, .speed = 0.3f, .delay = 2.0f});
    co_await eng::seconds(2.5);
    hammer.set_active(false);
    level::play_task_reward();
    sound::stop("HammerSound");
    level::zoom_out(eng::EaseType::Linear);
    co_await eng::seconds(1.5);
    level::set_button_enabled("SandBox", true);
    level::show_indicator(4);
}

eng::Routine RepairingObj::SandBox_Click() {
    co_await eng::next_frame();
    level::set_button_enabled("SandBox", false);
    level::hide_indicator(4);
    level::zoom_camera(*MyCamera, {.size = 2.03f, .seconds = 1, .to = {-0.73f, 0.93f}, .speed = 1.5f, .delay = 0.1f});
    co_await eng::seconds(1.5);
    eng::GameObject& trolley = eng::find("Trolly");
    eng::tween::move_local_to(trolley, {.to = {.x = 0.046f}, .speed = 4.0f});  // it rolls in
    // A fixed wait, not a check for arrival: 2 s at speed 4 covers 8 units. If the trolley started
    // further away, or moved more slowly, it could be tapped while still rolling, and the tap's
    // remove_pulse would stop it short.
    co_await eng::seconds(2.0);
    level::set_button_enabled(trolley, true);
    trolley.add<ScaleBtnEffect>();
}

eng::Routine RepairingObj::TrollyClick() {
    eng::GameObject& trolley = eng::find("Trolly");
    level::set_button_enabled(trolley, false);
    remove_pulse(trolley);
    co_await eng::seconds(0.1);
    eng::tween::rotate_to(trolley, {.to = {.z = 46.76f}, .speed = 150.0f});  // it tips
    // Tipping from upright takes about 0.31 s (46.76 degrees at 150 per second), so the sand
    // starts to fall only once the trolley is fully tilted.
    co_await eng::seconds(0.5);
    // Children are taken by position: child 0 of the trolley is the falling sand and child 1 the
    // load that shrinks away, so their order in the scene matters.
    eng::GameObject& falling_sand = trolley.child(0);
    falling_sand.set_active(true);
    sound::play("SandSound");
    co_await eng::seconds(0.1);
    eng::tween::scale_to(trolley.child(1), {.to = {.x = 0.0f, .y = 0.0f}, .time = 3.3f});
    eng::tween::scale_to(eng::find("SandBox").child(0), {.to = {.x = 1.0f, .y = 1.0f}, .time = 3.1f});
    // Lies between the two scalings: the sand in the box is full size after 3.1 s, while the load
    // has 0.1 s of shrinking left. Change the three times together.
    co_await eng::seconds(3.2);
    sound::stop("SandSound");
    falling_sand.set_active(false);
    eng::tween::rotate_to(trolley, {.to = {.z = 0.0f}, .speed = 150.0f});
    co_await eng::seconds(0.5);
    eng::tween::move_local_to(trolley, {.to = {.x = 6.39f}, .speed = 4.0f});  // it leaves
    level::zoom_out(eng::EaseType::Linear);
    // From x 0.046 to 6.39 at speed 4 takes about 1.6 s, so the trolley is at its end point before
    // the candy shop is opened.
    co_await eng::seconds(2.0);
    level::set_tappable("CandyShop", true);
    level::show_indicator(3);
}

eng::Routine RepairingObj::CandyShop_Click() {
    co_await eng::next_frame();
    level::set_tappable("CandyShop", false);
    level::hide_indicator(3);
    level::zoom_camera(*MyCamera, {.size = level::kZoomInSize, .seconds = 1, .to = {2.09f, 0.81f}, .speed = 1.9f, .delay = 0.1f});
    co_await eng::seconds(1.0);
    eng::GameObject& pump = eng::find("AirPump");
    eng::tween::move_local_to(pump, {.to = {.x = 3.99f, .y = -0.34f}, .speed = 3.0f});  // the pump comes in
    // Offered once it stands: a tap stops the pump's tweens, and would leave it half-way.
    const eng::ObjectId pump_id = pump.id();
    while (eng::tween::is_running(pump)) {
        co_await eng::next_frame();
        // The pump may have been destroyed during the wait, and the reference would then dangle.
        // Looking it up by id comes before the loop condition uses the reference again.
        if (!eng::world().get(pump_id)) co_return;
    }
    level::set_button_enabled(pump, true);
    pump.add<ScaleBtnEffect>();
}

eng::Routine RepairingObj::AirPump_Click() {
    co_await eng::next_frame();
    eng::GameObject& pump = eng::find("AirPump");
    level::set_tappable(pump, false);
    remove_pulse(pump);
    sound::play("AirSound");
    // The handle goes up and down until the tyre is full.
    eng::tween::move_local_to(eng::find("AirHandle"),
                              {.to = {.y = 0.848f}, .speed = 2.0f, .ease = "spring", .loop = eng::Loop::PingPong});
    co_await eng::seconds(0.5);
    // Hands over to update, which fades the tyre in frame by frame from here. The sound and the
    // handle's endless ping-pong started above are ended by inflate_tyre, not by this routine.
    AirPump = true;
    co_await eng::seconds(0.5);
    eng::tween::rotate_to(eng::find("CandyShop"), {.to = {.z = 3.0f}, .speed = 1.0f});
}

eng::Routine RepairingObj::ColorBucket_Click(int i) {
    co_await eng::next_frame();
    // A pot tapped just as the painting ends: the brush is put away, nothing is left to paint.
    if (!eng::try_find("Brush")) co_return;
    eng::GameObject& trays = eng::find("Trays");
    eng::GameObject& brush = eng::find("Brush");
    // The smaller of the two counts, so an index below it is valid in both objects. With 4 trays
    // and 5 brush children there would be 4 colours, and the fifth child would never be switched.
    const int colours = static_cast<int>(std::min(trays.child_count(), brush.child_count()));
    // Checked before anything moves or is shown, so a wrong number leaves the scene as it was.
    if (i < 1 || i > colours) {
        eng::error_log("RepairingObj.ColorBucket_Click: colour " + std::to_string(i) + " is not one of 1 to " +
                       std::to_string(colours) + " (children of \"Trays\" and \"Brush\"); nothing changed");
        co_return;
    }
    eng::tween::move_local_to(eng::find("ColorsBucket"), {.to = {.x = 4.17f, .y = -0.7f}, .speed = 5.0f});
    eng::tween::move_local_to(brush, {.to = {.x = 4.164f, .y = -0.096f}, .speed = 4.0f});
    Masker->set_active(true);
    // A second pot replaces the first: the cart and the brush show the colour handed on, and
    // only that one (the brush's children past the colours, its tip, stay as they are).
    for (int k = 0; k < colours; ++k) {
        const auto n = static_cast<std::size_t>(k);
        trays.child(n).set_active(k == i - 1);
        brush.child(n).set_active(k == i - 1);
    }
    // Colours are counted from 1 in the call but stored from 0: i = 2 shows child 1 of both
    // objects and stores 1.
    GameManager::Instance().ColorTray = i - 1;
    co_await eng::seconds(0.7);
    level::play_task_reward();
    // A second colour tapped before the bucket has gone must not make the brush draggable twice.
    if (!brush.try_get<RepairingDrag>()) brush.add<RepairingDrag>();
    if (!brush.try_get<selectEffect>()) brush.add<selectEffect>();
}

eng::Routine RepairingObj::RopeClick() {
    co_await eng::next_frame();
    level::set_tappable("Rope", false);
    level::hide_indicator(5);
    co_await eng::seconds(0.1);
    eng::tween::scale_to(eng::find("RopeScene"), {.to = {.x = 1.0f, .y = 1.0f}, .time = 0.4f, .ease = "easeOutElastic"});
    // A little shorter than the 0.4 s scaling, so the first rope piece is brought in just before
    // the rope view reaches full size. RepairingDrag shrinks the view again after the last piece.
    co_await eng::seconds(0.3);
    Adding();
}

}  // namespace game
