/*
 * Offers play and stop as methods for scene bindings, and keeps one background-music object alive
 * across scene loads. Copies of BgSoundController settle it in awake(): the first claims the
 * static id, and a later one that finds a living keeper destroys its own object.
 */
#include "game/shell/sound_controller.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/registry.hpp"
#include "game/shell/sound.hpp"

namespace game {

SoundController& SoundController::Inst() {
    if (!inst) inst = std::make_unique<SoundController>();
    return *inst;
}

void SoundController::SoundPlaying(const std::string& SName) { sound::play_unless_playing(SName); }

void SoundController::SoundStop(const std::string& SName) { sound::stop(SName); }

void SoundController::reflect_class() { eng::registry().add<SoundController>("SoundController"); }

BgSoundController* BgSoundController::Instance() {
    // The id alone could name a slot of a later world; only a copy that claimed the place counts.
    auto* keeper = eng::world().get_as<BgSoundController>(instance);
    // A keeper already marked for destruction counts as none, so a new copy can take its place.
    if (!keeper || !keeper->keeper_ || keeper->marked_for_destruction()) return nullptr;
    return keeper;
}

void BgSoundController::awake() {
    if (BgSoundController* kept = Instance(); kept && kept != this) {
        eng::destroy(game_object());
        return;
    }
    // The id and keeper_ belong together: Instance() rejects a component that lacks either, and
    // the next copy would then keep itself as well.
    instance = id();
    keeper_ = true;
    eng::world().keep_across_loads(game_object());
}

void BgSoundController::reflect_class() { eng::registry().add<BgSoundController>("BgSoundController"); }

}  // namespace game
