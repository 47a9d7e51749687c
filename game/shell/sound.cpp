/*
 * Plays and stops sounds by finding a scene object by name and driving its AudioSource. The lookup
 * is repeated on every call, so no reference to a source is held from one scene to the next.
 */
#include "game/shell/sound.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"

namespace game::sound {
namespace {
eng::AudioSource& source_of(std::string_view name) { return eng::find(name).get<eng::AudioSource>(); }
}  // namespace

void play(std::string_view name) { source_of(name).play(); }

void play_unless_playing(std::string_view name) {
    eng::AudioSource& source = source_of(name);
    if (!source.is_playing()) source.play();
}

void stop(std::string_view name) {
    eng::AudioSource& source = source_of(name);
    if (source.is_playing()) source.stop();
}

bool is_playing(std::string_view name) { return source_of(name).is_playing(); }

void play_random_child(std::string_view group, int count) {
    eng::GameObject& parent = eng::find(group);
    // The upper bound is left out, so a count of 4 gives 0 to 3; the group needs at least count
    // children.
    const int k = eng::random().range(0, count);
    parent.child(static_cast<std::size_t>(k)).get<eng::AudioSource>().play();
}

}  // namespace game::sound
