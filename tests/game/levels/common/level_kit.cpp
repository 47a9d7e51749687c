#include "level_kit.hpp"

#include "engine/reflect/registry.hpp"
#include "engine/render/sprite.hpp"
#include "game/effects/tween_effects.hpp"
#include "game/levels/common/drag_registration.hpp"
#include "game/levels/common/intro_bar.hpp"
#include "game/levels/common/level_pattern.hpp"
#include "game/levels/common/target_mark.hpp"

namespace level_test {

std::vector<std::string>& journal() {
    static std::vector<std::string> lines;
    return lines;
}

void register_components() {
    static const bool done = [] {
        game::register_level_drag<TestDrag>("TestDrag");
        game::register_level_drag<KeepShownDrag>("KeepShownDrag", game::DragFields::truck);
        eng::registry().add<FinaleProbeObj>("FinaleProbeObj").field("decor", &FinaleProbeObj::decor);
        eng::registry()
            .add<IntroProbeObj>("IntroProbeObj")
            .field("Obj", &IntroProbeObj::Obj)
            .field("bar", &IntroProbeObj::bar)
            .field("once", &IntroProbeObj::once);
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
bool TestDrag::placed(eng::Vec3) { return measure_mark_distance() < 0.4f; }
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

void FinaleProbeObj::update() {
    if (game::level::every_frame(next, decor ? game::level::kDecorNextButton : game::level::kNextButton))
        ++finales;
}

void IntroProbeObj::start() { game::IntroBar{isOk, Obj, bar, once}.begin(); }

void IntroProbeObj::update() {
    const auto width = [this] { return bar->get<eng::Sprite>().draw_size.x; };
    const auto frame = eng::time().frame;
    if (isOk)
        game::IntroBar{isOk, Obj, bar, once}.step([&] { ads.push_back({frame, width()}); },
                                                   [&] { finished.push_back({frame, width()}); });
}

void AddingProbeObj::Adding() {
    using game::level::RewardOrder;
    eng::GameObject* o = game::level::adding_steps(
        Drag, c, soundAfter ? RewardOrder::task_sound_after : RewardOrder::whole_first);
    if (!o) return;
    if (slide)
        game::level::slide_in(*o, {.y = 0.0f}, 5.0f, game_object());
    else
        CompAnim();
}

void AddingProbeObj::CompAnim() {
    game::level::make_draggable<TestDrag, game::selectEffect>(*Drag[static_cast<std::size_t>(c)]);
}

}  // namespace level_test
