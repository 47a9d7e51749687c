/*
 * Holds the current engine and drives its world, routines and subsystems through each frame.
 * Subsystems are stored in installation order with a phase, and run() steps those of one phase in
 * that order. The world reports hidden and destroyed objects through hooks set in the constructor,
 * which stop the routines that depended on them and tell the subsystems. Engines nest: each
 * remembers the one before it and restores it when destroyed, so they must go in reverse order of
 * creation.
 */
#include "engine/core/engine.hpp"

#include <filesystem>
#include <stdexcept>

#include "engine/base/frame_trace.hpp"

namespace eng {
namespace {
EngineCore* g_engine = nullptr;
}

EngineCore* EngineCore::current() { return g_engine; }

EngineCore& engine() {
    if (!g_engine) throw std::logic_error("no engine is running");
    return *g_engine;
}

World& world() { return engine().world(); }

EngineCore::EngineCore(EngineConfig config)
    : config_(std::move(config)), random_(config_.seed), world_(std::make_unique<World>()) {
    previous_ = g_engine;
    g_engine = this;
    if (!config_.data_dir.empty()) {
        // A first run, or a --data-dir that names a new folder: nothing would ever be saved.
        std::error_code ec;
        // The error_code overload reports failure without throwing, so the engine still starts;
        // the settings are opened either way.
        std::filesystem::create_directories(config_.data_dir, ec);
        if (ec) error_log("cannot create the data folder " + config_.data_dir + ": " + ec.message());
        settings_.open(config_.data_dir + "/settings.json", config_.save_settings);
    }

    world_->on_hidden = [this](GameObject& obj) { routines_.stop_on_object(obj.id()); };
    world_->on_component_destroyed = [this](Component& c) { routines_.stop_owned_by(c.id()); };
    world_->on_object_destroyed = [this](ObjectId id) {
        routines_.stop_on_object(id);
        for (Part& p : parts_) p.subsystem->on_object_destroyed(id);
    };
}

EngineCore::~EngineCore() {
    // Routines go first and the hooks are cleared, so that tearing down the world does not call
    // back into routines or subsystems.
    routines_.clear();
    world_->on_hidden = nullptr;
    world_->on_component_destroyed = nullptr;
    world_->on_object_destroyed = nullptr;
    // Components may reach the engine and its subsystems from their destructors, so the world
    // goes first, while the engine is current.
    world_.reset();
    while (!parts_.empty()) parts_.pop_back();  // last installed first
    g_engine = previous_;
}

void EngineCore::add_part(PartKey key, PartKey own_key, std::unique_ptr<Subsystem> part, FramePhase phase) {
    // A part answers to two keys, its interface and its own type, and neither may be taken: a
    // second implementation of an installed interface is refused even if its type is new.
    if (find_part(key) || find_part(own_key)) throw std::logic_error("a subsystem of this kind is installed already");
    parts_.push_back({key, own_key, phase, std::move(part)});
}

Subsystem* EngineCore::find_part(PartKey key) const {
    for (const Part& p : parts_)
        if (p.key == key || p.own_key == key) return p.subsystem.get();
    return nullptr;
}

Subsystem* EngineCore::require_part(PartKey key) const {
    if (Subsystem* s = find_part(key)) return s;
    throw std::logic_error("this engine has no such subsystem installed");
}

void EngineCore::run(FramePhase phase) {
    for (Part& p : parts_)
        if (p.phase == phase) p.subsystem->run_phase(time_);
}

void EngineCore::frame(double real_seconds) {
    // Paused or covered, the frame still runs all its phases, with a game delta of 0; real time
    // and the frame count go on.
    time_.advance(real_seconds, paused_ || covered_);
    {
        TracePhase p("start");
        world_->start_pending();
    }
    {
        TracePhase p("input");
        run(FramePhase::BeforeUpdate);
    }
    {
        TracePhase p("update");
        world_->update();
    }
    {
        TracePhase p("routines");
        routines_.resume_due();
    }
    {
        TracePhase p("tweens+physics");
        run(FramePhase::AfterRoutines);
    }
    {
        TracePhase p("destroy");
        // Objects destroyed during the update, routines or physics stay in place until here, and
        // are gone before a subsystem of the next phase runs.
        world_->flush_destroyed();
    }
    {
        TracePhase p("scene load");
        run(FramePhase::AfterDestruction);
    }
    TracePhase p("audio");
    run(FramePhase::EndOfFrame);
}

void EngineCore::set_paused(bool paused) {
    // Flushes only on the change from running to paused. Unlike set_covered(), a repeated call
    // still reaches every subsystem, so their on_paused() must bear the same value twice.
    if (paused && !paused_) settings_.flush();
    paused_ = paused;
    for (Part& p : parts_) p.subsystem->on_paused(paused);
}

void EngineCore::set_covered(bool covered) {
    if (covered == covered_) return;
    covered_ = covered;
    for (Part& p : parts_) p.subsystem->on_covered(covered);
}

void EngineCore::fail(const std::string& message) {
    error_log(message);
    // The first failure is kept, as later ones may only follow from it; each is logged.
    if (fatal_error_.empty()) fatal_error_ = message;
}

void EngineCore::unload_scene() {
    world_->destroy_scene_objects();
    // Flushed at once rather than at the frame's destroy step, so subsystems hear of the unload
    // after the objects have gone.
    world_->flush_destroyed();
    for (Part& p : parts_) p.subsystem->on_scene_unloaded();
}

}  // namespace eng
