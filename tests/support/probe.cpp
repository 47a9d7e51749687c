/*
 * Registers the probe's fields and methods under the names that scenes and by-name calls use, and
 * defines the parts of it that look objects up or wait across frames. Their notes go to one
 * journal shared by all probes, so order can be checked between objects.
 */
#include "support/probe.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/registry.hpp"

namespace testing_support {

std::vector<std::string>& Probe::journal() {
    static std::vector<std::string> j;
    return j;
}

void Probe::register_class() {
    // The static's initializer runs once per process, so each test's SetUp may call this without
    // registering the class twice.
    static const bool done = [] {
        eng::registry()
            .add<Probe>("Probe")
            .field("label", &Probe::label)
            .field("number", &Probe::number)
            .field("speed", &Probe::speed)
            .field("flag", &Probe::flag)
            .field("target", &Probe::target)
            .field("items", &Probe::items)
            .field("findOnUpdate", &Probe::find_on_update)
            .method("Ping", &Probe::Ping)
            .method("Take", &Probe::Take)
            .method("Slow", &Probe::Slow);
        return true;
    }();
    (void)done;
}

void Probe::update() {
    // Counted before the lookup, so a frame whose lookup fails still counts.
    ++updates;
    if (!find_on_update.empty()) {
        eng::find(find_on_update);
        note("found");
    }
}

eng::Routine Probe::Slow() {
    note("Slow.begin");
    co_await eng::seconds(0.5);
    note("Slow.end");
}

// The name is taken by value because the routine reads it after a suspension, when a caller's
// string might be gone.
eng::Routine Probe::LookFor(std::string name) {
    note("LookFor.begin");
    co_await eng::next_frame();
    eng::find(name);
    note("LookFor.found");
}

}  // namespace testing_support
