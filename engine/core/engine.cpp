#include "engine/core/engine.hpp"

#include <stdexcept>

#include "engine/audio/audio_system.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics.hpp"
#include "engine/reflect/engine_components.hpp"
#include "engine/tween/tween_system.hpp"

namespace eng {
namespace {
Engine* g_engine = nullptr;
}

Engine* Engine::current() { return g_engine; }

Engine& engine() {
    if (!g_engine) throw std::logic_error("no engine is running");
    return *g_engine;
}

World& world() { return engine().world(); }

Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      random_(config_.seed),
      world_(std::make_unique<World>()),
      input_(std::make_unique<Input>()),
      physics_(std::make_unique<Physics>()),
      tweens_(std::make_unique<TweenSystem>()),
      audio_(std::make_unique<AudioSystem>()) {
    previous_ = g_engine;
    g_engine = this;
    register_engine_components();
    if (!config_.data_dir.empty()) settings_.open(config_.data_dir + "/settings.json");

    world_->on_hidden = [this](GameObject& obj) { routines_.stop_on_object(obj.id()); };
    world_->on_component_destroyed = [this](Component& c) { routines_.stop_owned_by(c.id()); };
    world_->on_object_destroyed = [this](ObjectId id) {
        routines_.stop_on_object(id);
        Subsystem* parts[] = {input_.get(), physics_.get(), tweens_.get(), audio_.get()};
        for (Subsystem* s : parts) s->on_object_destroyed(id);
    };
}

Engine::~Engine() {
    routines_.clear();
    world_->on_hidden = nullptr;
    world_->on_component_destroyed = nullptr;
    world_->on_object_destroyed = nullptr;
    // Components may reach the engine from their destructors, so the world goes while it is current.
    world_.reset();
    g_engine = previous_;
}

void Engine::frame(double real_seconds) {
    time_.advance(real_seconds, paused_);
    world_->start_pending();
    input_->begin_frame();
    input_->dispatch_pointer_callbacks();
    world_->update();
    routines_.resume_due();
    tweens_->advance(time_);
    physics_->step();
    world_->flush_destroyed();
    scenes_.apply_pending();
    audio_->update(time_);
}

void Engine::set_paused(bool paused) {
    if (paused && !paused_) settings_.flush();
    paused_ = paused;
    audio_->set_paused(paused);
}

void Engine::fail(const std::string& message) {
    error_log(message);
    if (fatal_error_.empty()) fatal_error_ = message;
}

void Engine::unload_scene() {
    world_->destroy_scene_objects();
    world_->flush_destroyed();
    Subsystem* parts[] = {input_.get(), physics_.get(), tweens_.get(), audio_.get()};
    for (Subsystem* s : parts) s->on_scene_unloaded();
}

}  // namespace eng
