#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/base/log.hpp"
#include "engine/base/random.hpp"
#include "engine/base/screen.hpp"
#include "engine/base/time.hpp"
#include "engine/core/subsystem.hpp"
#include "engine/core/world.hpp"
#include "engine/routine/scheduler.hpp"
#include "engine/storage/settings.hpp"

namespace eng {

struct EngineConfig {
    std::string assets_dir = "assets";
    std::string data_dir;  // empty: settings stay in memory
    SaveFile save_settings;  // how settings.json is written; empty: the file, atomically
    std::uint32_t seed = 1;
    // The parental gate's sums; unset, the seed above. The program gives it the clock unless
    // told a seed, so that a child cannot learn the first sums of every launch.
    std::optional<std::uint32_t> gate_seed;
    bool headless = true;
};

// Owns the object model of one run and steps it a frame at a time:
// start -> [BeforeUpdate] -> update -> routines -> [AfterRoutines] -> deferred destruction ->
// [AfterDestruction] -> [EndOfFrame] (the backend renders after). The bracketed phases belong to
// the installed subsystems, which the core knows only as `Subsystem`.
class EngineCore {
public:
    explicit EngineCore(EngineConfig config = {});
    virtual ~EngineCore();
    EngineCore(const EngineCore&) = delete;
    EngineCore& operator=(const EngineCore&) = delete;

    static EngineCore* current();

    void frame(double real_seconds);

    [[nodiscard]] const EngineConfig& config() const { return config_; }
    [[nodiscard]] World& world() { return *world_; }
    [[nodiscard]] Time& time() { return time_; }
    [[nodiscard]] Random& random() { return random_; }
    [[nodiscard]] Screen& screen() { return screen_; }
    [[nodiscard]] Settings& settings() { return settings_; }
    [[nodiscard]] RoutineScheduler& routines() { return routines_; }

    // Installs a subsystem, found by its own type; one of each.
    template <typename T> T& install(std::unique_ptr<T> part, FramePhase phase) {
        T& ref = *part;
        add_part(key_of<T>(), key_of<T>(), std::move(part), phase);
        return ref;
    }
    // The same, found also by the interface `Key` it implements (the platform under `Platform`).
    template <typename Key, typename T> T& install_as(std::unique_ptr<T> part, FramePhase phase) {
        static_assert(std::is_base_of_v<Key, T> && std::is_base_of_v<Subsystem, Key>);
        T& ref = *part;
        add_part(key_of<Key>(), key_of<T>(), std::move(part), phase);
        return ref;
    }
    // The subsystem installed under `Key`; null when there is none.
    template <typename Key> [[nodiscard]] Key* find_subsystem() const {
        return static_cast<Key*>(find_part(key_of<Key>()));
    }
    // The same, throwing std::logic_error when the program did not install one.
    template <typename Key> [[nodiscard]] Key& subsystem() const {
        return *static_cast<Key*>(require_part(key_of<Key>()));
    }

    // Background or focus loss: the game clock stops and nothing advances.
    void set_paused(bool paused);
    [[nodiscard]] bool paused() const { return paused_; }
    // Something full-screen over the game (an ad, as a device's ad covers the activity): game
    // time stops until it goes; real time, and whatever runs on it, goes on.
    void set_covered(bool covered);
    [[nodiscard]] bool covered() const { return covered_; }

    // A failure the run cannot go on from (a scene file that does not load).
    void fail(const std::string& message);
    [[nodiscard]] const std::string& fatal_error() const { return fatal_error_; }

    void unload_scene();  // destroys every object that is not kept, at once

private:
    using PartKey = const void*;
    template <typename Key> static PartKey key_of() {
        static const char tag = 0;  // one address per key type
        return &tag;
    }
    void add_part(PartKey key, PartKey own_key, std::unique_ptr<Subsystem> part, FramePhase phase);
    [[nodiscard]] Subsystem* find_part(PartKey key) const;
    [[nodiscard]] Subsystem* require_part(PartKey key) const;
    void run(FramePhase phase);

    struct Part {
        PartKey key;
        PartKey own_key;
        FramePhase phase;
        std::unique_ptr<Subsystem> subsystem;
    };

    EngineConfig config_;
    Time time_;
    Random random_;
    Screen screen_;
    Settings settings_;
    RoutineScheduler routines_{time_};
    std::unique_ptr<World> world_;
    std::vector<Part> parts_;
    bool paused_ = false;
    bool covered_ = false;
    std::string fatal_error_;
    EngineCore* previous_ = nullptr;
};

EngineCore& engine();

// The calls game code makes most, in one place.
inline GameObject& find(std::string_view name) { return world().find(name); }
[[nodiscard]] inline GameObject* try_find(std::string_view name) { return world().try_find(name); }
inline void destroy(GameObject& obj) { world().destroy(obj); }
inline void destroy(Component& c) { world().destroy(c); }
inline const Time& time() { return engine().time(); }
inline Random& random() { return engine().random(); }
inline Settings& settings() { return engine().settings(); }
inline Screen& screen() { return engine().screen(); }

}  // namespace eng
