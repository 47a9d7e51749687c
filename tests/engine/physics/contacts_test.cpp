/*
 * Moves, hides, disables and destroys boxes and checks which trigger callbacks the two sides of a
 * touching pair hear. Contacts are worked out as the engine steps: a new overlap gives enter, a
 * lasting one stay and a finished one exit. Recorder components write these into a journal shared
 * by all boxes, and frame() runs one step and hands the lines back. Tests that start from a pair
 * already touching step first and then clear the journal, so that only the lines of the change
 * remain.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/log.hpp"
#include "physics_test_kit.hpp"

namespace {

using eng::Vec3;
using physics_test::make_box;
using physics_test::make_flat_box;
using physics_test::Recorder;

class ContactsTest : public physics_test::PhysicsLevelTest {
protected:
    void SetUp() override {
        PhysicsLevelTest::SetUp();
        Recorder::journal().clear();
    }
    std::vector<std::string>& journal() { return Recorder::journal(); }
    // This frame's lines, then a fresh journal.
    std::vector<std::string> frame() {
        // Lines written before this step and not yet cleared are returned as well, so a test that
        // only wants the lines of the step has to empty the journal first.
        step();
        std::vector<std::string> out;
        out.swap(journal());
        // Sorting makes the result independent of which side or pair is told first. It also means
        // that the order of callbacks within a frame is not checked here.
        std::sort(out.begin(), out.end());
        return out;
    }
    using Lines = std::vector<std::string>;
};

TEST_F(ContactsTest, BeginEveryFrameAndEndAsAnObjectPassesThrough) {
    make_box(world(), "Zone", {0, 0, 0});
    eng::GameObject& mover = make_box(world(), "Mover", {-3, 0, 0}, {1, 1, 0.2f}, false);
    bool was_in = false;
    int enters = 0, stays = 0, exits = 0;
    for (int k = 0; k < 25; ++k) {
        const float x = -3.0f + 0.3f * static_cast<float>(k);
        mover.transform().set_position({x, 0, 0});
        // Both boxes are 1 wide, so they overlap while their centres are less than 0.5 + 0.5
        // apart. In steps of 0.3 that holds from x -0.9 to 0.9, seven frames: one enter and six
        // stays, with the exit at 1.2. No position falls on the edge itself, where rounding would
        // decide.
        const bool in = std::abs(x) < 1.0f;
        Lines expected;
        if (in && !was_in) {
            expected = {"Mover.enter Zone", "Zone.enter Mover"};
            ++enters;
        } else if (in) {
            expected = {"Mover.stay Zone", "Zone.stay Mover"};
            ++stays;
        } else if (was_in) {
            expected = {"Mover.exit Zone", "Zone.exit Mover"};
            ++exits;
        }
        EXPECT_EQ(frame(), expected) << "x " << x;
        was_in = in;
    }
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 1);
    EXPECT_GT(stays, 3);
}

TEST_F(ContactsTest, MowerOverARowOfTuftsMeetsEachTuftOnce) {
    constexpr int kTufts = 20;
    for (int i = 0; i < kTufts; ++i) {
        make_box(world(), "Tuft" + std::to_string(i), {0.5f * static_cast<float>(i), 0, 0}, {0.3f, 0.3f, 0.2f});
        // The second row starts at y 1.35 while the mower reaches up to 0.3, so these boxes share
        // the tufts' x positions but must stay out of every contact.
        make_box(world(), "Other" + std::to_string(i), {0.5f * static_cast<float>(i), 1.5f, 0}, {0.3f, 0.3f, 0.2f});
    }
    eng::GameObject& mower = make_box(world(), "Mower", {-1, 0.1f, 0}, {0.4f, 0.4f, 0.2f}, false);
    // Mower and tuft touch while their centres are within 0.2 + 0.15 = 0.35, about ten steps of
    // 0.07, so no tuft can be skipped. Tufts are 0.5 apart, so at times two are touched at once.
    // The last one, at 9.5, is left after x 9.85, before the loop ends, and its exit is seen too.
    for (float x = -1; x < 11; x += 0.07f) {
        mower.transform().set_position({x, 0.1f, 0});
        step();
    }
    for (int i = 0; i < kTufts; ++i) {
        const std::string t = "Tuft" + std::to_string(i);
        EXPECT_EQ(Recorder::count(t + ".enter Mower"), 1) << t;
        EXPECT_EQ(Recorder::count(t + ".exit Mower"), 1) << t;
        EXPECT_GE(Recorder::count(t + ".stay Mower"), 1) << t;
        EXPECT_EQ(Recorder::count("Mower.enter " + t), 1) << t;
        EXPECT_EQ(Recorder::count("Mower.exit " + t), 1) << t;
    }
    for (const std::string& line : journal()) EXPECT_EQ(line.find("Other"), std::string::npos) << line;
    EXPECT_TRUE(physics().contacts().empty());
}

TEST_F(ContactsTest, APairNeedsATrigger) {
    make_box(world(), "SolidA", {0, 0, 0}, {1, 1, 0.2f}, false);
    make_box(world(), "SolidB", {0.5f, 0, 0}, {1, 1, 0.2f}, false);
    EXPECT_EQ(frame(), Lines{});
    // Nothing moves here: the boxes have overlapped all along, and the pair begins because one
    // side is now a trigger. One is enough for both to hear it.
    obj("SolidB").get<eng::BoxCollider>().is_trigger = true;
    EXPECT_EQ(frame(), (Lines{"SolidA.enter SolidB", "SolidB.enter SolidA"}));
}

TEST_F(ContactsTest, DepthsMustOverlapFor3DButNotFor2D) {
    make_box(world(), "Front", {0, 0, -1});
    make_box(world(), "Back", {0, 0, 1});
    make_flat_box(world(), "FlatFront", {5, 0, -1});
    make_flat_box(world(), "FlatBack", {5, 0, 1});
    // Both couples are 2 apart in z and share x and y. The solid boxes span z -1.1 to -0.9 and 0.9
    // to 1.1, so they do not meet; the flat ones do.
    EXPECT_EQ(frame(), (Lines{"FlatBack.enter2d FlatFront", "FlatFront.enter2d FlatBack"}));
}

TEST_F(ContactsTest, FlatCollidersMeetOnlyFlatOnes) {
    make_box(world(), "Solid", {0, 0, 0});
    make_flat_box(world(), "FlatA", {0, 0, 0});
    make_flat_box(world(), "FlatB", {0.2f, 0, 0}, {1, 1}, false);
    EXPECT_EQ(frame(), (Lines{"FlatA.enter2d FlatB", "FlatB.enter2d FlatA"}));
    EXPECT_EQ(frame(), (Lines{"FlatA.stay2d FlatB", "FlatB.stay2d FlatA"}));
    obj("FlatB").transform().set_position({3, 0, 0});
    EXPECT_EQ(frame(), (Lines{"FlatA.exit2d FlatB", "FlatB.exit2d FlatA"}));
}

TEST_F(ContactsTest, AnObjectNeverMeetsItsOwnParts) {
    eng::GameObject& torch = make_box(world(), "Torch", {0, 0, 0}, {1, 1, 0.2f}, false);
    eng::GameObject& tip = make_box(world(), "Tip", {0.3f, 0, 0});
    // Tip is a trigger lying inside Torch, so without the parent link the two would be a pair.
    tip.set_parent(&torch);
    tip.add<eng::BoxCollider>().is_trigger = true;  // a second collider on the same object
    EXPECT_EQ(frame(), Lines{});
    // Crack overlaps Torch as well, but neither of them is a trigger, so that pair stays silent.
    make_box(world(), "Crack", {0.4f, 0, 0}, {0.2f, 0.2f, 0.2f}, false);
    EXPECT_EQ(frame(), (Lines{"Crack.enter Tip", "Crack.enter Tip", "Tip.enter Crack", "Tip.enter Crack"}))
        << "each of the tip's two colliders is its own pair";
}

// One side of a touching pair leaves in some way; only the side still there hears the end.
TEST_F(ContactsTest, HiddenDisabledOrDestroyedSideEndsThePairForTheOtherOnly) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table cannot capture and must reach
        // everything through the object passed in.
        void (*leave)(eng::GameObject& a);
    };
    const Case cases[] = {
        {"object hidden", [](eng::GameObject& a) { a.set_active(false); }},
        {"collider disabled", [](eng::GameObject& a) { a.get<eng::BoxCollider>().set_enabled(false); }},
        {"object destroyed", [](eng::GameObject& a) { eng::destroy(a); }},
        {"collider destroyed", [](eng::GameObject& a) { eng::destroy(a.get<eng::BoxCollider>()); }},
        {"parent hidden", [](eng::GameObject& a) { a.parent()->set_active(false); }},
    };
    for (const Case& c : cases) {
        eng::GameObject& holder = world().create("Holder");
        eng::GameObject& a = make_box(world(), "A", {0, 0, 0});
        a.set_parent(&holder);
        make_box(world(), "B", {0.5f, 0, 0}, {1, 1, 0.2f}, false);
        // Two steps take the pair past its enter and into stay before one side leaves.
        step(2);
        journal().clear();
        c.leave(a);
        EXPECT_EQ(frame(), Lines{"B.exit A"}) << c.what;
        EXPECT_EQ(frame(), Lines{}) << c.what;
        // Cleaning up goes through Holder because in one case A is already destroyed and the
        // reference to it must not be used.
        eng::destroy(holder);
        eng::destroy(obj("B"));
        step();
    }
}

TEST_F(ContactsTest, ReenabledColliderBeginsAgain) {
    eng::GameObject& a = make_box(world(), "A", {0, 0, 0});
    make_box(world(), "B", {0.5f, 0, 0});
    step();
    a.get<eng::BoxCollider>().set_enabled(false);
    step();
    journal().clear();
    a.get<eng::BoxCollider>().set_enabled(true);
    // The pair ended in the frame with the collider off, so it comes back as an enter and not as a
    // stay.
    EXPECT_EQ(frame(), (Lines{"A.enter B", "B.enter A"}));
}

TEST_F(ContactsTest, SideDestroyedByItsOwnBeginEndsThePairInTheSameFrame) {
    eng::GameObject& tuft = make_box(world(), "Tuft", {0, 0, 0});
    // The Recorder writes its enter line before it asks for the destruction, so the tuft's own
    // line still appears.
    tuft.get<Recorder>().destroy_on_enter = true;
    make_box(world(), "Mower", {3, 0, 0}, {1, 1, 0.2f}, false);
    step();
    obj("Mower").transform().set_position({0.2f, 0, 0});
    // Both hear the begin; the tuft is destroyed at the end of the frame and the mower hears the end
    // then, while the tuft's collider can still be handed over.
    EXPECT_EQ(frame(), (Lines{"Mower.enter Tuft", "Mower.exit Tuft", "Tuft.enter Mower"}));
    EXPECT_EQ(world().find_path("Tuft"), nullptr);
    EXPECT_EQ(frame(), Lines{});
}

TEST_F(ContactsTest, UnloadingTheSceneEndsPairsWithKeptObjects) {
    make_box(world(), "SceneThing", {0, 0, 0});
    eng::GameObject& kept = make_box(world(), "Kept", {0.5f, 0, 0});
    world().keep_across_loads(kept);
    step();
    journal().clear();
    engine().unload_scene();
    // unload_scene itself delivers the exit, so the journal is read directly, with no step in
    // between. The object that goes away writes nothing.
    EXPECT_EQ(journal(), Lines{"Kept.exit SceneThing"});
    EXPECT_TRUE(physics().contacts().empty());
    journal().clear();
    EXPECT_EQ(frame(), Lines{});
}

TEST_F(ContactsTest, DisabledComponentsHearNothingAndAFailingOneIsLogged) {
    eng::GameObject& a = make_box(world(), "A", {0, 0, 0});
    a.get<Recorder>().throw_on_enter = true;
    a.add<Recorder>().set_enabled(false);
    make_box(world(), "B", {0.5f, 0, 0});
    // A has two Recorders: the first writes its line and then fails, and the disabled one would
    // show up as a second "A.enter B".
    EXPECT_EQ(frame(), (Lines{"A.enter B", "B.enter A"}));
    EXPECT_TRUE(eng::log().contains("on_trigger_enter on \"A\""));
}

}  // namespace
