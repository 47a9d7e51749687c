#pragma once
#include "engine/core/engine.hpp"
#include "engine/services/platform.hpp"

namespace eng {

class AudioSystem;
class Input;
class Physics;
class SceneManager;
class TweenSystem;

// The program's engine: the core with every subsystem installed in frame order, the engine's
// component classes registered and the platform it is given under the services. This is the one
// place that knows the subsystems; everything below reaches one through its own layer.
class Engine : public EngineCore {
public:
    Engine(EngineConfig config, const InstallPlatform& install_platform);
    ~Engine() override;

    [[nodiscard]] Input& input() { return *input_; }
    [[nodiscard]] Physics& physics() { return *physics_; }
    [[nodiscard]] TweenSystem& tweens() { return *tweens_; }
    [[nodiscard]] AudioSystem& audio() { return *audio_; }
    [[nodiscard]] SceneManager& scenes() { return *scenes_; }
    [[nodiscard]] Platform& platform() { return *platform_; }

private:
    // Owned by the core as subsystems; valid for this engine's whole life.
    Input* input_;
    TweenSystem* tweens_;
    Physics* physics_;
    SceneManager* scenes_;
    AudioSystem* audio_;
    Platform* platform_;
};

}  // namespace eng
