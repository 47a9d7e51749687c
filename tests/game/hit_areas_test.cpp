// Every button and every tool a child taps or drags, in every scene of the build, is at least a
// small finger across (1.2 world units in both directions: 150 px of an 800-px window), unless it
// is listed below with the reason it cannot be.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/levels/common/level_drag.hpp"
#include "game/shell/touch_button.hpp"
#include "support/scene_fixture.hpp"

namespace {

constexpr float kFinger = 1.2f;

// scene/path -> why its hit area may be smaller than a finger.
const std::map<std::string, std::string> kAllowed = {
    {"Repairing/BucketHolder/ColorsBucket/Color1", "four paint pots 0.9 apart in a 2 x 2 tray: each fills its cell"},
    {"Repairing/BucketHolder/ColorsBucket/Color2", "four paint pots 0.9 apart in a 2 x 2 tray: each fills its cell"},
    {"Repairing/BucketHolder/ColorsBucket/Color3", "four paint pots 0.9 apart in a 2 x 2 tray: each fills its cell"},
    {"Repairing/BucketHolder/ColorsBucket/Color4", "four paint pots 0.9 apart in a 2 x 2 tray: each fills its cell"},
    {"Repairing/RopeScene/YellowD1", "three rope pieces stacked 1.1 apart: each as tall as its row"},
    {"Repairing/RopeScene/BlueD1", "three rope pieces stacked 1.1 apart: each as tall as its row"},
    {"Repairing/RopeScene/GreenD2", "three rope pieces stacked 1.1 apart: each as tall as its row"},
};

struct Target {
    std::string why;  // "button", "drag", "task object"
};

float length(eng::Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

class HitAreasTest : public testing_support::SceneTest {
protected:
    // Objects a child can press in the scene now: buttons, drags, and the objects a level
    // controller will make draggable when their turn comes.
    std::map<eng::GameObject*, Target> targets() {
        std::map<eng::GameObject*, Target> found;
        eng::world().for_each([&](eng::GameObject& obj) {
            for (const auto& c : obj.components()) {
                if (dynamic_cast<game::TouchButton*>(c.get())) found[&obj] = {"button"};
                else if (dynamic_cast<game::LevelDrag*>(c.get())) found[&obj] = {"drag"};
                const eng::ClassInfo* info = c->class_info();
                const eng::FieldInfo* drags = info ? info->find_field("Drag") : nullptr;
                if (!drags || drags->kind != eng::FieldKind::ObjectList) continue;
                for (const eng::ObjectRef& ref : *static_cast<std::vector<eng::ObjectRef>*>(drags->address(*c)))
                    if (eng::GameObject* task = ref.get(); task && !found.count(task)) found[task] = {"task object"};
            }
        });
        return found;
    }
};

TEST_F(HitAreasTest, EveryTapAndDragTargetIsAFingerAcross) {
    engine().scenes().read_build_list();
    std::set<std::string> allowed_seen;
    std::ostringstream failures;
    int checked = 0, scenes = 0;
    for (const std::string& name : engine().scenes().build_list()) {
        load_scene(name);
        step(2);
        ++scenes;
        for (const auto& [obj, target] : targets()) {
            const std::string key = name + "/" + obj->path();
            auto* collider = obj->try_get<eng::BoxCollider>();
            // A button that has not been shown yet gets its collider, sized to its picture, when
            // it starts; it is measured as it will be.
            if (!collider && target.why == "button") collider = &eng::add_box_collider(*obj, 0.2f);
            if (!collider) {
                failures << key << " (" << target.why << "): no box collider, nothing to press\n";
                continue;
            }
            eng::OrientedBox box = collider->world_box();
            if (length(box.half_u) == 0 || length(box.half_v) == 0) {
                // It pops in from nothing: measured at the full size it grows to.
                std::vector<std::pair<eng::GameObject*, eng::Vec3>> popped;
                for (eng::GameObject* o = obj; o; o = o->parent()) {
                    const eng::Vec3 scale = o->transform().local_scale();
                    if (scale.x != 0 && scale.y != 0) continue;
                    popped.emplace_back(o, scale);
                    o->transform().set_local_scale({1, 1, scale.z});
                }
                box = collider->world_box();
                for (const auto& [o, scale] : popped) o->transform().set_local_scale(scale);
            }
            const float w = 2 * length(box.half_u), h = 2 * length(box.half_v);
            ++checked;
            if (w + 1e-4f >= kFinger && h + 1e-4f >= kFinger) continue;
            if (kAllowed.count(key)) {
                allowed_seen.insert(key);
                continue;
            }
            failures << key << " (" << target.why << "): " << w << " x " << h << "\n";
        }
    }
    EXPECT_EQ(failures.str(), "") << "hit areas smaller than " << kFinger << " world units";
    EXPECT_GE(scenes, 5);
    EXPECT_GE(checked, 30) << "the walk found the scenes' buttons and tools";
    for (const auto& [key, why] : kAllowed)
        EXPECT_TRUE(allowed_seen.count(key)) << key << " is allowed small but is not (any more): drop it from the list";
}

}  // namespace
