#include "game/levels/cleaning/slide_sponge.hpp"

#include <string_view>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/core/registry.hpp"
#include "engine/render/particles.hpp"
#include "engine/render/sprite.hpp"
#include "game/levels/cleaning/cleaning_obj.hpp"
#include "game/levels/cleaning/cleaning_stages.hpp"
#include "game/levels/common/camera_shot.hpp"
#include "game/levels/common/level_controller.hpp"
#include "game/levels/common/level_finish.hpp"
#include "game/levels/common/stage.hpp"
#include "game/shell/sound.hpp"

namespace game {

namespace {

constexpr std::size_t kSuds = 0, kMud = 1, kDabs = 2, kDrops = 3;

float alpha(const eng::GameObject& overlay) { return overlay.get<eng::Sprite>().color.a; }

// Children 0 and 1 are pictures tinted in code: always white, only the alpha says anything.
void fade_white(eng::GameObject& overlay, float by) {
    overlay.get<eng::Sprite>().color = {1, 1, 1, alpha(overlay) + by};
}

// A group keeps its colours; the first sprite's alpha speaks for all of it.
void fade_group(eng::GameObject& group, float by) {
    for (eng::GameObject* part : group.children())
        if (auto* s = part->try_get<eng::Sprite>()) s->color.a += by;
}

float group_alpha(const eng::GameObject& group) { return alpha(group.child(0)); }

void park(eng::GameObject& tool) { tool.transform().set_local_position(SlideSponge::kParked); }

// A tool whose task is done: out of sight, quiet, and the controller brings the next one.
void put_away(eng::GameObject& tool, std::string_view its_sound) {
    park(tool);
    tool.set_active(false);
    sound::stop(its_sound);
    level::controller<CleaningObj>().Adding();
}

}  // namespace

void SlideSponge::reflect_class() {
    eng::registry()
        .add<SlideSponge>("SlideSponge")
        .field("posSponge", &SlideSponge::posSponge)
        .field("poscleaner", &SlideSponge::poscleaner)
        .field("posWater", &SlideSponge::posWater)
        .field("posCloth", &SlideSponge::posCloth);
}

void SlideSponge::start() {
    // A tool not in play yet leaves its field at (0, 0, 0).
    const auto where = [](std::string_view name, eng::Vec3& out) {
        if (eng::GameObject* tool = eng::try_find(name)) out = tool->transform().local_position();
    };
    where("Sponge", posSponge);
    where("Cleaner", poscleaner);
    where("WaterGun", posWater);
    where("Cloth", posCloth);
}

void SlideSponge::rubbed_by(eng::Collider& other) {
    // Which tool touches, by its name: where it was last counted, and what a counted frame does.
    struct Kind {
        std::string_view name;
        eng::Vec3 SlideSponge::*last;
        bool (SlideSponge::*rub)(eng::GameObject&, float);
    };
    static constexpr Kind kKinds[] = {
        {"Sponge", &SlideSponge::posSponge, &SlideSponge::sponge},
        {"Cleaner", &SlideSponge::poscleaner, &SlideSponge::cleaner},
        {"WaterGun", &SlideSponge::posWater, &SlideSponge::water_gun},
        {"WaterGun1", &SlideSponge::posWater, &SlideSponge::water_gun},
        {"Cloth", &SlideSponge::posCloth, &SlideSponge::cloth},
    };
    const std::string& name = other.game_object().name();
    for (const Kind& kind : kKinds) {
        if (kind.name != name) continue;
        eng::GameObject& tool = eng::find(name);
        const eng::Vec3 now = tool.transform().local_position();
        eng::Vec3& last = this->*kind.last;
        if (now == last) return;  // held still: nothing happens
        // A fade step remembers where the tool was; a completion has put it away instead.
        if ((this->*kind.rub)(tool, kFadePerSecond * static_cast<float>(eng::time().delta))) last = now;
        return;
    }
}

bool SlideSponge::sponge(eng::GameObject& tool, float step) {
    eng::GameObject& me = game_object();
    if (alpha(me.child(kSuds)) < 1) {
        fade_white(me.child(kSuds), step);
        fade_white(me.child(kMud), -step);
        fade_group(me.child(kDabs), -step);
        sound::play_unless_playing("RubSound");
        return true;
    }
    put_away(tool, "RubSound");
    return false;
}

bool SlideSponge::cleaner(eng::GameObject& tool, float step) {
    eng::GameObject& dabs = game_object().child(kDabs);
    if (group_alpha(dabs) < 1) {
        fade_group(dabs, step);
        return true;
    }
    tool.child(0).get<eng::ParticleSystem>().stop();
    put_away(tool, "Spray1Sound");
    return false;
}

bool SlideSponge::water_gun(eng::GameObject& tool, float step) {
    eng::GameObject& me = game_object();
    if (group_alpha(me.child(kDrops)) < 1) {
        fade_group(me.child(kDrops), step);
        fade_white(me.child(kSuds), -step);
        sound::play_unless_playing("SpraySound");
        return true;
    }
    tool.child(0).set_active(false);  // the jet
    put_away(tool, "SpraySound");
    return false;
}

bool SlideSponge::cloth(eng::GameObject& tool, float step) {
    eng::GameObject& drops = game_object().child(kDrops);
    if (group_alpha(drops) > 0) {
        fade_group(drops, -step);
        sound::play_unless_playing("RubSound");
        return true;
    }
    equipment_clean(tool);
    return false;
}

void SlideSponge::equipment_clean(eng::GameObject& cloth) {
    park(cloth);
    cloth.set_active(false);
    eng::GameObject& me = game_object();
    if (auto* collider = me.try_get<eng::Collider>()) eng::destroy(*collider);
    sound::stop("RubSound");
    eng::destroy(*this);
    // The last piece's unlock is the child's the moment it is clean, not 2 s later.
    if (CleaningObj::Clean + 1 == static_cast<int>(cleaning::kStages.size())) level::save_progress<CleaningObj>();
    level::zoom_out(eng::EaseType::Spring, &SlideSponge::Next_Do);
}

void SlideSponge::Next_Do() {
    const int cleaned = ++CleaningObj::Clean;
    constexpr int kLast = static_cast<int>(cleaning::kStages.size());
    if (cleaned == kLast) {
        level::finish_level<CleaningObj>();
    } else if (cleaned > 0 && cleaned < kLast) {
        const cleaning::Stage& opened = cleaning::kStages[static_cast<std::size_t>(cleaned)];
        level::set_tappable(opened.equipment, true);
        level::show_indicator(opened.indicator);
    }
}

}  // namespace game
