/*
 * Implements the probe components that the level tests put into their scenes. The drag probes
 * write a line to a shared journal in their hooks and then pass on to the framework's steps, while
 * the controller probes keep counts or events in their own fields. Registration must come before a
 * scene names any of these types.
 */
#include "level_kit.hpp"

#include "engine/core/registry.hpp"
#include "engine/render/sprite.hpp"
#include "game/effects/tween_effects.hpp"
#include "game/levels/common/drag_registration.hpp"
#include "game/levels/common/intro_bar.hpp"
#include "game/levels/common/level_pattern.hpp"
#include "game/levels/common/target_mark.hpp"

namespace level_test {

// The list is built on first use and returned by reference, so tests clear the same one the hooks
// write to; it lasts for the whole process.
std::vector<std::string>& journal() {
    static std::vector<std::string> lines;
    return lines;
}

// Each fixture's SetUp may call this; the static initialiser makes later calls do nothing.
void register_components() {
    static const bool done = [] {
        game::register_level_drag<TestDrag>("TestDrag");
        game::register_level_drag<KeepShownDrag>("KeepShownDrag", game::DragFields::truck);
        game::register_level_drag<RoleProbeDrag>("RoleProbeDrag");
        eng::registry().add<FinaleProbeObj>("FinaleProbeObj").field("decor", &FinaleProbeObj::decor);
        eng::registry()
            .add<IntroProbeObj>("IntroProbeObj")
            .field("Obj", &IntroProbeObj::Obj)
            .field("bar", &IntroProbeObj::bar)
            .field("once", &IntroProbeObj::once);
        // Methods are registered too, because tests send Adding by name and a slide's arrival must
        // reach CompAnim through the object.
        eng::registry()
            .add<AddingProbeObj>("AddingProbeObj")
            .field("Drag", &AddingProbeObj::Drag)
            .field("soundAfter", &AddingProbeObj::soundAfter)
            .field("slide", &AddingProbeObj::slide)
            .method("Adding", &AddingProbeObj::Adding)
            .method("CompAnim", &AddingProbeObj::CompAnim);
        return true;
    }();
    (void)done;
}

// Noted before the base call, so the line is there even when the base step fails for want of its
// sound object.
void TestDrag::press_sound() {
    journal().push_back("sound");
    LevelDrag::press_sound();
}
void TestDrag::press_steps() {
    journal().push_back("press");
    sprite().sorting_order = 55;
    game::show_mark_held(game_object());
}
void TestDrag::follow(eng::Vec3 target) {
    journal().push_back("follow");
    LevelDrag::follow(target);
}
// Measures from where the object now is, so follow has to run first; exactly 0.4 does not count as
// placed.
bool TestDrag::placed(eng::Vec3) { return measure_mark_distance() < 0.4f; }
// The mark is shown first and the object retired last.
void TestDrag::on_placed() {
    journal().push_back("placed");
    game::show_mark_placed(game_object());
    OnEnableFalse();
}
void TestDrag::release_steps() {
    journal().push_back("release");
    game::hide_mark(game_object());
}
void TestDrag::after_resume_steps() { journal().push_back("after resume"); }

// Static because the constructor passes the result to its base class before the object exists.
std::span<const RoleProbeDrag::Role> RoleProbeDrag::roles() {
    using game::RoleMatch;
    // The span handed out points into this array, so it needs static storage. Steps left out of a
    // role keep their defaults: the mower has no press or release of its own, and returns = false
    // leaves it where it was dropped.
    static constexpr Role kRoles[] = {
        {.match = RoleMatch::tag("Slices"),
         .press = &RoleProbeDrag::piece_press,
         .placed = &RoleProbeDrag::piece_near,
         .on_placed = &RoleProbeDrag::piece_placed,
         .release = &RoleProbeDrag::piece_release},
        {.match = RoleMatch::named("WaterGun", "WaterGun1"),
         .press = &RoleProbeDrag::gun_press,
         .drag = &RoleProbeDrag::gun_drag,
         .release = &RoleProbeDrag::gun_release},
        {.match = RoleMatch::tag("Cutter"), .follow = &RoleProbeDrag::stay_put, .returns = false},
    };
    return kRoles;
}

void RoleProbeDrag::piece_press() {
    journal().push_back("piece press");
    lift_over_mark();
}
bool RoleProbeDrag::piece_near(eng::Vec3) { return near_mark(0.4f); }
void RoleProbeDrag::piece_placed() {
    journal().push_back("piece placed");
    settle_on_mark();
}
void RoleProbeDrag::piece_release() {
    journal().push_back("piece release");
    drop_mark();
}
// Needs at least one child on the gun object; the release hides the same child again.
void RoleProbeDrag::gun_press() {
    journal().push_back("gun press");
    game_object().child(0).set_active(true);
}
void RoleProbeDrag::gun_drag() { journal().push_back("gun drag"); }
void RoleProbeDrag::gun_release() {
    journal().push_back("gun release");
    game_object().child(0).set_active(false);
}

// every_frame takes the flag by reference and clears it when it runs the finale, so one setting
// adds one to the count.
void FinaleProbeObj::update() {
    if (game::level::every_frame(next, decor ? game::level::kDecorNextButton : game::level::kNextButton))
        ++finales;
}

void IntroProbeObj::start() { game::IntroBar{isOk, Obj, bar, once}.begin(); }

void IntroProbeObj::update() {
    const auto width = [this] { return bar->get<eng::Sprite>().draw_size.x; };
    const auto frame = eng::time().frame;
    // The bar object is rebuilt each frame, so its progress lives in the controller's fields. Once
    // the finish clears isOk, stepping stops.
    if (isOk)
        game::IntroBar{isOk, Obj, bar, once}.step([&] { ads.push_back({frame, width()}); },
                                                   [&] { finished.push_back({frame, width()}); });
}

void AddingProbeObj::Adding() {
    using game::level::RewardOrder;
    eng::GameObject* o = game::level::adding_steps(
        Drag, c, soundAfter ? RewardOrder::task_sound_after : RewardOrder::whole_first);
    // Past the end of Drag there is no object to bring in, and going on would make CompAnim index
    // outside the list.
    if (!o) return;
    if (slide)
        game::level::slide_in(*o, {.y = 0.0f}, 5.0f, game_object());
    else
        CompAnim();
}

// Valid only after adding_steps has returned an object: c begins at -1, which as an index would be
// far out of range.
void AddingProbeObj::CompAnim() {
    game::level::make_draggable<TestDrag, game::selectEffect>(*Drag[static_cast<std::size_t>(c)]);
}

}  // namespace level_test
