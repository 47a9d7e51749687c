#pragma once
#include "engine/core/engine.hpp"
#include "engine/platform/desktop/desktop_options.hpp"

namespace eng {

class AudioSystem;
class Input;
class Physics;
class SceneManager;
class TweenSystem;
namespace desktop {
class DesktopPlatform;
}

// The program's engine: the core with every subsystem installed in frame order, the engine's
// component classes registered and the desktop platform under the services. This is the one
// place that knows them all; everything below reaches a subsystem through its own layer.
class Engine : public EngineCore {
public:
    explicit Engine(EngineConfig config = {}, desktop::DesktopOptions platform = {});
    ~Engine() override;

    [[nodiscard]] Input& input() { return *input_; }
    [[nodiscard]] Physics& physics() { return *physics_; }
    [[nodiscard]] TweenSystem& tweens() { return *tweens_; }
    [[nodiscard]] AudioSystem& audio() { return *audio_; }
    [[nodiscard]] SceneManager& scenes() { return *scenes_; }
    [[nodiscard]] desktop::DesktopPlatform& platform() { return *platform_; }

private:
    // Owned by the core as subsystems; valid for this engine's whole life.
    Input* input_;
    TweenSystem* tweens_;
    Physics* physics_;
    SceneManager* scenes_;
    AudioSystem* audio_;
    desktop::DesktopPlatform* platform_;
};

}  // namespace eng
