#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/routine/scheduler.hpp"
#include "engine/storage/settings.hpp"

namespace eng {

class Input;
class Physics;
class TweenSystem;
class AudioSystem;

struct EngineConfig {
    std::string assets_dir = "assets";
    std::string data_dir;  // empty: settings stay in memory
    std::uint32_t seed = 1;
    bool headless = true;
    std::string ads_mode = "fill";  // simulated ads: fill, fail, slow or none
    bool offline = false;           // the internet is unreachable
};

// Owns everything of one run and steps it a frame at a time:
// input events -> pointer callbacks -> update -> routines -> tweens -> trigger contacts ->
// deferred destruction -> deferred scene load (the backend renders after).
class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* current();

    void frame(double real_seconds);

    const EngineConfig& config() const { return config_; }
    World& world() { return *world_; }
    Time& time() { return time_; }
    Random& random() { return random_; }
    Screen& screen() { return screen_; }
    Settings& settings() { return settings_; }
    RoutineScheduler& routines() { return routines_; }
    SceneManager& scenes() { return scenes_; }
    Input& input() { return *input_; }
    Physics& physics() { return *physics_; }
    TweenSystem& tweens() { return *tweens_; }
    AudioSystem& audio() { return *audio_; }

    // Background or focus loss: the game clock stops and nothing advances.
    void set_paused(bool paused);
    bool paused() const { return paused_; }

    // A failure the run cannot go on from (a scene file that does not load).
    void fail(const std::string& message);
    const std::string& fatal_error() const { return fatal_error_; }

    void unload_scene();  // destroys every object that is not kept, at once

private:
    EngineConfig config_;
    Time time_;
    Random random_;
    Screen screen_;
    Settings settings_;
    RoutineScheduler routines_{time_};
    std::unique_ptr<World> world_;
    SceneManager scenes_{*this};
    std::unique_ptr<Input> input_;
    std::unique_ptr<Physics> physics_;
    std::unique_ptr<TweenSystem> tweens_;
    std::unique_ptr<AudioSystem> audio_;
    bool paused_ = false;
    std::string fatal_error_;
    Engine* previous_ = nullptr;
};

Engine& engine();

// The calls game code makes most, in one place.
inline GameObject& find(std::string_view name) { return world().find(name); }
inline GameObject* try_find(std::string_view name) { return world().try_find(name); }
inline void destroy(GameObject& obj) { world().destroy(obj); }
inline void destroy(Component& c) { world().destroy(c); }
inline const Time& time() { return engine().time(); }
inline Random& random() { return engine().random(); }
inline Settings& settings() { return engine().settings(); }
inline SceneManager& scenes() { return engine().scenes(); }
inline Screen& screen() { return engine().screen(); }

}  // namespace eng
