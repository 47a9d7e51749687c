/*
 * Builds the full engine by handing each subsystem to the core, which owns it, and keeping plain
 * pointers for the accessors. The phase given at installation decides when in a frame a subsystem
 * runs.
 */
#include "engine/app/engine.hpp"

#include "engine/app/engine_components.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/services/platform.hpp"
#include "engine/tween/tween_system.hpp"

namespace eng {

Engine::Engine(EngineConfig config, const InstallPlatform& install_platform) : EngineCore(std::move(config)) {
    register_engine_components();
    // Within a phase, installation order is run order: tweens move things before contacts.
    input_ = &install(std::make_unique<Input>(), FramePhase::BeforeUpdate);
    tweens_ = &install(std::make_unique<TweenSystem>(), FramePhase::AfterRoutines);
    physics_ = &install(std::make_unique<Physics>(), FramePhase::AfterRoutines);
    scenes_ = &install(std::make_unique<SceneManager>(*this), FramePhase::AfterDestruction);
    audio_ = &install(std::make_unique<AudioSystem>(), FramePhase::EndOfFrame);
    // Comes last, so the installer receives an engine whose subsystems are all in place.
    platform_ = &install_platform(*this);
}

Engine::~Engine() = default;

}  // namespace eng
