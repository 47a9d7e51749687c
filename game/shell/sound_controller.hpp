#pragma once
#include <memory>
#include <string>

#include "engine/base/ids.hpp"
#include "engine/core/component.hpp"

namespace game {

// The sound idiom as two methods, for scene bindings. It needs no object of its own: `Inst`
// makes one that belongs to no scene object, since it only finds sound objects by name.
class SoundController : public eng::Component {
public:
    static inline std::unique_ptr<SoundController> inst;
    static SoundController& Inst();

    void SoundPlaying(const std::string& SName);  // play unless it is playing
    void SoundStop(const std::string& SName);     // stop if it is playing

    static void reflect_class();
};

// Keeps one background-music object for the whole run. The copy that a reloaded scene brings
// along removes its whole object while the scene is being created, before anything starts.
class BgSoundController : public eng::Component {
public:
    // The keeper's id. Resolved through the world each time, so a keeper that is gone reads as none.
    static inline eng::ComponentId instance{};
    [[nodiscard]] static BgSoundController* Instance();

    void awake() override;

    static void reflect_class();

private:
    bool keeper_ = false;  // set once this copy has claimed the keeper's place
};

}  // namespace game
