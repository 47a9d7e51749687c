#include <gtest/gtest.h>

#include <functional>

#include "engine/core/engine.hpp"
#include "support/core_fixture.hpp"
#include "support/probe.hpp"

using testing_support::CoreTest;
using testing_support::Probe;

namespace {

// A ("a") with Child ("c") under it, and B ("b") hidden; made in code, so each probe is awake
// (and enabled where shown) before it has its label.
class LifecycleTest : public CoreTest {
protected:
    void make_two_probes() {
        eng::GameObject& a = make("A");
        Probe::add_to(a, "a");
        Probe::add_to(make("Child", &a), "c");
        eng::GameObject& b = make("B");
        b.set_active(false);
        Probe::add_to(b, "b");
    }
};

TEST_F(LifecycleTest, HiddenObjectStartsWhenFirstShown) {
    make_two_probes();
    step(3);
    Probe::journal().clear();
    obj("B").set_active(true);
    EXPECT_EQ(Probe::journal(), std::vector<std::string>{"b.enable"});
    Probe::journal().clear();
    step();
    EXPECT_EQ(Probe::journal(), std::vector<std::string>{"b.start"});
    EXPECT_EQ(obj("B").get<Probe>().updates, 1);
}

TEST_F(LifecycleTest, ComponentAddedAtRunTimeStartsBeforeItsNextFrame) {
    make_two_probes();
    step();
    Probe::journal().clear();
    Probe& added = obj("A").add<Probe>();
    added.label = "new";  // set after awake: awake ran with the default label
    EXPECT_EQ(Probe::journal(), (std::vector<std::string>{"probe.awake", "probe.enable"}));
    EXPECT_EQ(added.updates, 0);
    step();
    EXPECT_EQ(added.updates, 1);
    EXPECT_TRUE(added.started());
}

TEST_F(LifecycleTest, DestructionWaitsForTheEndOfTheFrame) {
    make_two_probes();
    step();
    eng::GameObject& a = obj("A");
    const eng::ObjectId id = a.id();
    const eng::ObjectId child = obj("A/Child").id();
    eng::destroy(a);
    EXPECT_EQ(world().get(id), &a);          // still there this frame
    EXPECT_EQ(world().try_find("A"), nullptr);  // but no longer found by name
    Probe::journal().clear();
    step();
    EXPECT_EQ(world().get(id), nullptr);
    EXPECT_EQ(world().get(child), nullptr);
    // Children leave first, each disabled then destroyed.
    EXPECT_EQ(Probe::journal(), (std::vector<std::string>{"c.disable", "c.destroy", "a.disable", "a.destroy"}));
}

// Hooks that change the object they run on, as game code may.
class AddsOnEnable : public eng::Component {
public:
    void on_enable() override {
        // Runs while the object's components are being walked, so that walk must survive a
        // reallocation of the list.
        for (int i = 0; i < 8; ++i) game_object().add<Probe>();  // enough to move the vector
    }
};
// Adds a child and a component to an object that is already being torn down; both must be
// destroyed in the same pass, or they would outlive their owner.
class SpawnsOnDestroy : public eng::Component {
public:
    void on_destroy() override {
        eng::GameObject& puff = eng::world().create("Puff", &game_object());
        puff.add<Probe>().label = "puff";
        game_object().add<Probe>().label = "late";
    }
};

TEST_F(LifecycleTest, HooksThatAddComponentsOrChildrenToTheirObjectDoNoHarm) {
    eng::GameObject& o = world().create("O");
    // Hidden before the component is added, so on_enable does not run in add but in the set_active
    // call below.
    o.set_active(false);
    o.add<AddsOnEnable>();
    o.set_active(true);  // on_enable adds components while the show walks the list
    // Exactly 8 also shows that on_enable ran once; a second run would make it 16.
    EXPECT_EQ(o.get_all<Probe>().size(), 8u);

    o.add<SpawnsOnDestroy>();
    eng::destroy(o);
    step();
    EXPECT_EQ(world().try_find("Puff"), nullptr);
    EXPECT_TRUE(world().roots().empty());  // the child made while dying went with its parent
    const auto& j = Probe::journal();
    EXPECT_NE(std::find(j.begin(), j.end(), "puff.destroy"), j.end());
    EXPECT_NE(std::find(j.begin(), j.end(), "late.destroy"), j.end());
}

TEST_F(LifecycleTest, AChildMovedOutOfADestroyedParentStillGoes) {
    make_two_probes();
    step();
    eng::GameObject& moved = obj("A/Child");
    const eng::ObjectId child = moved.id();
    eng::destroy(obj("A"));
    moved.set_parent(nullptr);
    Probe::journal().clear();
    step();
    EXPECT_EQ(world().get(child), nullptr);
    EXPECT_NE(std::find(Probe::journal().begin(), Probe::journal().end(), "c.destroy"), Probe::journal().end());
}

TEST_F(LifecycleTest, StaleIdsResolveToNothingAfterTheSlotIsReused) {
    eng::GameObject& first = world().create("first");
    const eng::ObjectId old = first.id();
    eng::destroy(first);
    // Frees the slot without running a frame, so the next create can take it over.
    world().flush_destroyed();
    eng::GameObject& second = world().create("second");
    // With the index equal, the ids must differ in some other part, or the old id would find the
    // new object.
    EXPECT_EQ(second.id().index, old.index);  // the slot is reused...
    EXPECT_EQ(world().get(old), nullptr);     // ...but the old id does not see the new object
}

TEST_F(LifecycleTest, HidingAParentDisablesTheSubtreeOnceAndShowingEnablesIt) {
    make_two_probes();
    step();
    Probe::journal().clear();
    obj("A/Child").set_active(false);
    obj("A").set_active(false);  // the child is hidden already: no second disable
    obj("A").set_active(true);   // the child stays hidden
    EXPECT_EQ(Probe::journal(), (std::vector<std::string>{"c.disable", "a.disable", "a.enable"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdateButKeepsItsObjectFindable) {
    make_two_probes();
    step();
    Probe& a = obj("A").get<Probe>();
    a.set_enabled(false);
    step(2);
    EXPECT_EQ(a.updates, 1);
    EXPECT_NE(world().try_find("A"), nullptr);
}

// Switches another object's probe off or on from its own update, mid-way through the frame's list.
class Switcher : public eng::Component {
public:
    eng::GameObject* other = nullptr;
    bool show = false;
    bool by_hiding = false;
    void update() override {
        if (!other) return;
        if (by_hiding)
            other->set_active(show);
        else
            other->get<Probe>().set_enabled(show);
    }
};

// What is updated is kept from frame to frame; every change between frames or within one shows.
TEST_F(LifecycleTest, UpdatesFollowEveryChangeBetweenAndWithinFrames) {
    make_two_probes();
    step();
    Probe& a = obj("A").get<Probe>();
    Probe& c = obj("A/Child").get<Probe>();
    eng::GameObject& switcher_obj = world().create("Switcher");
    world().create("Z").add<Probe>().label = "z";  // updated after the switcher, in tree order
    Switcher& sw = switcher_obj.add<Switcher>();
    step();  // the switcher and z start
    Probe& z = obj("Z").get<Probe>();
    struct Case {
        const char* what;
        std::function<void()> change;
        int a, c, z;  // updates each gets in the next frame
    };
    const Case cases[] = {
        {"nothing changed", [] {}, 1, 1, 1},
        {"a disabled", [&] { a.set_enabled(false); }, 0, 1, 1},
        {"a enabled again", [&] { a.set_enabled(true); }, 1, 1, 1},
        {"A hidden", [&] { obj("A").set_active(false); }, 0, 0, 1},
        {"A shown again", [&] { obj("A").set_active(true); }, 1, 1, 1},
        {"z disabled by an earlier update", [&] { sw.other = &obj("Z"); sw.show = false; }, 1, 1, 0},
        // Enabled after the frame's list was made: updated from the next frame on.
        {"z enabled by an earlier update", [&] { sw.show = true; }, 1, 1, 0},
        {"z the frame after", [] {}, 1, 1, 1},
        {"Z hidden by an earlier update", [&] { sw.by_hiding = true; sw.show = false; }, 1, 1, 0},
        {"the switcher stopped, Z shown", [&] { sw.other = nullptr; obj("Z").set_active(true); }, 1, 1, 1},
    };
    for (const Case& k : cases) {
        k.change();
        const int a0 = a.updates, c0 = c.updates, z0 = z.updates;
        step();
        EXPECT_EQ(a.updates - a0, k.a) << k.what;
        EXPECT_EQ(c.updates - c0, k.c) << k.what;
        EXPECT_EQ(z.updates - z0, k.z) << k.what;
    }
}

TEST_F(LifecycleTest, ReparentingKeepsTheWorldPlacement) {
    eng::GameObject& p = world().create("P");
    p.transform().set_local_position({2, 1, 0});
    p.transform().set_local_euler({0, 0, 90});
    p.transform().set_local_scale({2, 2, 1});
    eng::GameObject& c = world().create("C");
    c.transform().set_position({3, 3, 0});
    c.set_parent(&p);
    EXPECT_NEAR(c.transform().position().x, 3, 1e-5);
    EXPECT_NEAR(c.transform().position().y, 3, 1e-5);
    // (1, 2) from the parent, turned back by 90 and halved: local (1, -0.5).
    EXPECT_NEAR(c.transform().local_position().x, 1, 1e-5);
    EXPECT_NEAR(c.transform().local_position().y, -0.5, 1e-5);
    // The child keeps its world rotation of 0 under a parent turned by 90, so its local rotation
    // makes up the difference. Its scale works alike: local 0.5 times the parent's 2 gives 1.
    EXPECT_NEAR(c.transform().euler().z, 0, 1e-5);
    EXPECT_NEAR(c.transform().lossy_scale().x, 1, 1e-5);
    c.set_parent(nullptr);
    // Without a parent, local and world are the same, so the kept world x of 3 appears as the
    // local one.
    EXPECT_NEAR(c.transform().local_position().x, 3, 1e-5);
}

TEST_F(LifecycleTest, WorldAndLocalValuesAgreeBothWays) {
    eng::GameObject& p = world().create("P");
    p.transform().set_local_position({-1, 4, 2});
    p.transform().set_local_euler({0, 0, 30});
    // Uneven scale on a turned parent makes the order matter: setting a world position must undo
    // the offset, then the turn, then the scale. For the target (0, 0, 0) that is (1, -4, -2),
    // turned back by 30 to about (-1.13, -3.96, -2), and divided by the scale to about (-2.27,
    // -1.32, -2).
    p.transform().set_local_scale({0.5f, 3, 1});
    eng::GameObject& c = world().create("C", &p);
    const eng::Vec3 targets[] = {{0, 0, 0}, {5, -2, 1}, {-3.5f, 0.25f, -4}};
    for (const eng::Vec3& t : targets) {
        c.transform().set_position(t);
        const eng::Vec3 back = c.transform().position();
        EXPECT_NEAR(back.x, t.x, 1e-4);
        EXPECT_NEAR(back.y, t.y, 1e-4);
        EXPECT_NEAR(back.z, t.z, 1e-4);
    }
    c.transform().set_euler({0, 0, 100});
    // World 100 less the parent's 30 leaves 70.
    EXPECT_NEAR(c.transform().local_euler().z, 70, 1e-4);
}

}  // namespace
