/*
 * Drives a bare EngineCore and checks when installed subsystems are called and how they are looked
 * up by type. The Recorder subsystems and the Updater component append short lines to one static
 * journal, which the first test clears before the calls it examines and then reads back in order.
 * That journal outlives a test, so without the clear, lines from earlier calls would end up in the
 * comparison.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/subsystem.hpp"

namespace {

std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

// Writes down when the core calls it, under its own name.
class Recorder : public eng::Subsystem {
public:
    explicit Recorder(std::string name) : name_(std::move(name)) {}
    void run_phase(const eng::Time&) override { journal().push_back(name_); }
    void on_object_destroyed(eng::ObjectId) override { journal().push_back(name_ + ".destroyed"); }
    void on_scene_unloaded() override { journal().push_back(name_ + ".unloaded"); }
    void on_paused(bool paused) override { journal().push_back(name_ + (paused ? ".paused" : ".resumed")); }

private:
    std::string name_;
};
struct Early : Recorder { Early() : Recorder("early") {} };
struct Motion1 : Recorder { Motion1() : Recorder("motion1") {} };
struct Motion2 : Recorder { Motion2() : Recorder("motion2") {} };
struct Late : Recorder { Late() : Recorder("late") {} };
struct Last : Recorder { Last() : Recorder("last") {} };
struct Silent : Recorder { Silent() : Recorder("silent") {} };
struct Interface : eng::Subsystem {};
struct Implementation : Interface {};

struct Updater : eng::Component {
    void update() override { journal().push_back("update"); }
};

// The core runs on its own, knowing its parts only as Subsystem: each phase in its place in the
// frame, parts of one phase in the order they were installed.
TEST(EngineCoreTest, RunsEachInstalledPartInItsPhaseAndOrder) {
    // A function-local static is initialised once per process, so repeating the test in the same
    // process does not register the name a second time.
    static const bool registered = [] {
        eng::registry().add<Updater>("SubsystemTestUpdater");
        return true;
    }();
    (void)registered;
    eng::EngineCore core;
    // Late goes in first yet must run after both motion parts, so the expected list matches only
    // if the phase decides. Installation order settles just motion1 against motion2, which share a
    // phase.
    core.install(std::make_unique<Late>(), eng::FramePhase::AfterDestruction);
    core.install(std::make_unique<Motion1>(), eng::FramePhase::AfterRoutines);
    core.install(std::make_unique<Last>(), eng::FramePhase::EndOfFrame);
    core.install(std::make_unique<Early>(), eng::FramePhase::BeforeUpdate);
    core.install(std::make_unique<Motion2>(), eng::FramePhase::AfterRoutines);
    // With no phase its run_phase is not called, so "silent" is missing from the frame's list, but
    // it still hears the notices checked further down.
    core.install(std::make_unique<Silent>(), eng::FramePhase::None);
    core.world().create("U").add<Updater>();
    journal().clear();
    core.frame(1.0 / 60);
    EXPECT_EQ(journal(), (std::vector<std::string>{"early", "update", "motion1", "motion2", "late", "last"}));

    journal().clear();
    core.set_paused(true);
    core.unload_scene();
    // Notices follow installation order, not phase: late was installed first and so leads, silent
    // was installed last and so closes the unload. The single "silent.destroyed" stands for the
    // one object, U.
    EXPECT_EQ(journal().front(), "late.paused");
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "silent.destroyed"), 1);
    EXPECT_EQ(journal().back(), "silent.unloaded");
}

TEST(EngineCoreTest, FindsAPartByItsTypeOrItsInterfaceAndRefusesASecond) {
    eng::EngineCore core;
    EXPECT_EQ(core.find_subsystem<Interface>(), nullptr);
    EXPECT_THROW((void)core.subsystem<Interface>(), std::logic_error);
    // Installed under the interface, the part is found by either type and both lookups give the
    // same object. That also blocks a second part of either type.
    Implementation& impl = core.install_as<Interface>(std::make_unique<Implementation>(), eng::FramePhase::None);
    EXPECT_EQ(&core.subsystem<Interface>(), &impl);
    EXPECT_EQ(core.find_subsystem<Implementation>(), &impl);
    EXPECT_THROW(core.install(std::make_unique<Implementation>(), eng::FramePhase::None), std::logic_error);
    EXPECT_THROW(core.install(std::make_unique<Interface>(), eng::FramePhase::None), std::logic_error);
}

}  // namespace
