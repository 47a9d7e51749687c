/*
 * Checks which objects and components a look-up finds, and that answers by name stay right as the
 * scene changes. The fixture builds a small tree with objects hidden directly and through a
 * parent. Look-ups by name skip hidden objects, while paths and child indexes still reach them.
 * The table of changes rebuilds the tree for each row, so no row sees the effects of another.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "support/core_fixture.hpp"
#include "support/probe.hpp"

using testing_support::CoreTest;
using testing_support::Probe;

namespace {

class LookupTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        eng::GameObject& shown = make("Shown");
        make("Inner", &shown);
        make("Sleeping", &shown).set_active(false);
        eng::GameObject& hidden = make("Hidden");
        // This child stays active itself and is hidden only through its parent, unlike Sleeping,
        // which is switched off directly.
        make("UnderHidden", &hidden);
        hidden.set_active(false);
    }
};

TEST_F(LookupTest, NameLookupSeesShownObjectsOnly) {
    struct Case { const char* name; bool found; };
    const Case cases[] = {{"Shown", true}, {"Inner", true}, {"Sleeping", false}, {"Hidden", false},
                          {"UnderHidden", false}, {"Nowhere", false}};
    for (const Case& c : cases) EXPECT_EQ(world().try_find(c.name) != nullptr, c.found) << c.name;
}

TEST_F(LookupTest, MissingNameThrowsWithTheName) {
    try {
        eng::find("Nowhere");
        FAIL() << "no throw";
    } catch (const eng::MissingError& e) {
        // The quotes are part of the searched text, so the message must carry the name in quotes.
        EXPECT_NE(std::string(e.what()).find("\"Nowhere\""), std::string::npos);
    }
}

TEST_F(LookupTest, ChildByIndexSeesHiddenChildren) {
    // Children are numbered from 0 in the order they were made: Inner is 0, Sleeping is 1, and 2
    // is past the end.
    EXPECT_EQ(obj("Shown").child(1).name(), "Sleeping");
    EXPECT_THROW(obj("Shown").child(2), eng::MissingError);
    EXPECT_EQ(world().find_path("Hidden/UnderHidden")->name(), "UnderHidden");
}

TEST_F(LookupTest, ObjectMarkedForDestructionIsNotFound) {
    // No frame runs in between: the mark alone must take the object out of look-ups by name.
    eng::destroy(obj("Shown/Inner"));
    EXPECT_EQ(world().try_find("Inner"), nullptr);
}

// Look-ups by name keep their answers between changes: each change of shape must show at once.
TEST_F(LookupTest, EveryChangeShowsInTheNextLookUpByName) {
    struct Case {
        const char* what;
        const char* name;
        std::function<void()> change;
        const char* found;  // the path of the object found afterwards, nullptr for none
    };
    // The changes look their objects up by path when they run, because each row gets a new scene
    // and a reference taken here would dangle.
    const Case cases[] = {
        {"hidden", "Inner", [&] { obj("Shown/Inner").set_active(false); }, nullptr},
        {"shown", "Sleeping", [&] { obj("Shown/Sleeping").set_active(true); }, "Shown/Sleeping"},
        {"parent shown", "UnderHidden", [&] { obj("Hidden").set_active(true); }, "Hidden/UnderHidden"},
        {"moved under a hidden parent", "Inner", [&] { obj("Shown/Inner").set_parent(&obj("Hidden")); }, nullptr},
        {"marked for destruction", "Shown", [&] { eng::destroy(obj("Shown")); }, nullptr},
        {"made after a miss", "Nowhere", [&] { world().create("Nowhere", &obj("Shown")); }, "Shown/Nowhere"},
        {"the first one moved behind a namesake", "Inner", [&] {
             // The new root comes after Shown, so Shown/Inner is still the first match. Moving
             // that one under Last, a root made later still, leaves the root Inner in front.
             world().create("Inner");
             obj("Shown/Inner").set_parent(&world().create("Last"));
         }, "Inner"},
    };
    for (const Case& c : cases) {
        TearDown();  // a fresh scene for each case
        SetUp();
        (void)world().try_find(c.name);
        (void)world().try_find(c.name);  // asked twice, as every frame asks
        c.change();
        eng::GameObject* found = world().try_find(c.name);
        // The expected path is resolved after the change, since some rows create or move the
        // object they expect.
        if (c.found)
            EXPECT_EQ(found, world().find_path(c.found)) << c.what;
        else
            EXPECT_EQ(found, nullptr) << c.what;
    }
}

TEST_F(LookupTest, KeptObjectsSurviveASceneLoadAndStayFindable) {
    world().keep_across_loads(obj("Shown/Inner"));
    engine().unload_scene();
    EXPECT_NE(world().try_find("Inner"), nullptr);
    EXPECT_EQ(world().try_find("Shown"), nullptr);
    // Inner was a child of Shown, which goes with the unload, so the one root left is the kept
    // object.
    EXPECT_EQ(world().roots().size(), 1u);
}

TEST_F(LookupTest, ComponentByType) {
    eng::GameObject& o = obj("Shown");
    EXPECT_EQ(o.try_get<Probe>(), nullptr);
    // The two forms differ on a miss: try_get answers null, get throws.
    EXPECT_THROW(o.get<Probe>(), eng::MissingError);
    Probe& p = o.add<Probe>();
    EXPECT_EQ(&o.get<Probe>(), &p);
    EXPECT_EQ(o.try_get("Probe"), &p);
}

}  // namespace
