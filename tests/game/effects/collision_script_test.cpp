/*
 * Checks which of twenty particle systems a trigger script starts, and what it logs, when an
 * object with a given name touches it. The tests build the trigger and the systems, step once,
 * then create the touching object and step again, so the log and the set of playing systems show
 * the effect of that one contact. One test leaves a system out on purpose: the callback breaks off
 * at the missing name, which reveals the order of its steps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/base/log.hpp"
#include "engine/core/engine.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/render/particles.hpp"
#include "game/effects/collision_script.hpp"
#include "support/engine_fixture.hpp"

namespace {

class CollisionScriptTest : public testing_support::EngineTest {
protected:
    // The trigger at the origin and every crack particle system, none playing; `skip` is left out.
    void build(int skip = 0) {
        std::string objects = R"({"name": "Welder", "components": [
            {"type": "BoxCollider2D", "isTrigger": true, "size": [1, 1]}, {"type": "CollisionScript"}]})";
        for (int i = 1; i <= 20; ++i) {
            if (i == skip) continue;
            // playOnAwake is off, so a system found playing was started by the script and not by
            // the scene.
            objects += R"(, {"name": "crackParticle)" + std::to_string(i) + R"(", "position": [0, 5, 0],
                "components": [{"type": "ParticleSystem", "playOnAwake": false, "burstCount": 3, "emissionRate": 0}]})";
        }
        load_json(R"({"objects": [)" + objects + "]}");
        step();
    }
    // Something named `name` comes to touch the trigger.
    void touch_with(const std::string& name) {
        eng::GameObject& o = world().create(name);
        // Two boxes one unit wide with centres 0.3 apart overlap by 0.7, so the contact begins in
        // the step below.
        o.transform().set_position({0.3f, 0, 0});
        o.add<eng::BoxCollider2D>().size = {1, 1};
        // Cleared just before the step, so that the log keeps only the lines of the frame in which
        // the contact begins.
        eng::log().clear();
        step();
    }
    std::set<std::string> playing() {
        std::set<std::string> out;
        // A system that build() left out is not found and simply does not count as playing.
        for (int i = 1; i <= 20; ++i)
            if (auto* o = eng::try_find("crackParticle" + std::to_string(i)))
                if (o->get<eng::ParticleSystem>().is_playing()) out.insert(o->name());
        return out;
    }
};

TEST_F(CollisionScriptTest, EachCrackSetsOffItsParticlesWithItsLogLines) {
    struct Case {
        const char* other;
        std::set<std::string> particles;
        std::vector<std::string> extra_log;  // after the two "Trigger " lines
    };
    const std::vector<Case> cases = {
        {"crack1", {"crackParticle1", "crackParticle2"}, {"crack1*******"}},
        {"crack2", {"crackParticle3", "crackParticle4", "crackParticle5"}, {"crack2"}},
        {"crack3", {"crackParticle6"}, {}},
        {"crack4", {"crackParticle7", "crackParticle8"}, {}},
        {"crack5", {"crackParticle9"}, {}},
        {"crack6", {"crackParticle10", "crackParticle11", "crackParticle12"}, {}},
        {"crack7", {"crackParticle13", "crackParticle14"}, {}},
        {"crack8", {"crackParticle15"}, {}},
        {"crack9", {"crackParticle16"}, {}},
        {"crack10", {"crackParticle17", "crackParticle18"}, {}},
        {"crack11", {"crackParticle19", "crackParticle20"}, {}},
        {"crack12", {}, {}},
        {"Pebble", {}, {}},
    };
    for (const Case& c : cases) {
        // The fixture has already set up an engine, so it is torn down before the next one is
        // made. Without this, systems started by one case would still be playing in the next.
        TearDown();
        SetUp();
        build();
        touch_with(c.other);
        std::vector<std::string> want = {"Trigger Welder", std::string("Trigger ") + c.other};
        want.insert(want.end(), c.extra_log.begin(), c.extra_log.end());
        EXPECT_EQ(eng::log().lines(), want) << c.other;
        EXPECT_EQ(playing(), c.particles) << c.other;
        EXPECT_EQ(world().find_path(c.other), nullptr) << c.other << " is removed, crack or not";
    }
}

TEST_F(CollisionScriptTest, LogLinesSitBeforeAndAfterTheFirstParticles) {
    // A missing system ends the callback there, which shows where each line was written.
    build(/*skip=*/1);
    touch_with("crack1");
    EXPECT_TRUE(eng::log().contains("crack1*******")) << "written before the first system is looked up";
    // crackParticle2 is in the scene but stays silent too, because the failed lookup comes before
    // its turn.
    EXPECT_TRUE(playing().empty());

    TearDown();
    SetUp();
    build(/*skip=*/4);
    touch_with("crack2");
    const auto& lines = eng::log().lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "crack2"), lines.end()) << "written after the first system";
    // crackParticle5 exists as well, yet the missing crackParticle4 ends the callback before
    // reaching it.
    EXPECT_EQ(playing(), std::set<std::string>{"crackParticle3"});
    EXPECT_EQ(world().find_path("crack2"), nullptr) << "removed before the particles";
}

TEST_F(CollisionScriptTest, OnlyTheBeginningOfAContactCounts) {
    build();
    touch_with("crack3");
    ASSERT_EQ(playing(), std::set<std::string>{"crackParticle6"});
    eng::log().clear();
    step(5);
    EXPECT_TRUE(eng::log().lines().empty());
}

}  // namespace
