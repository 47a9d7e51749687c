/*
 * Forwards a component's sound requests to the shared AudioSystem, which holds the voices and
 * knows them by this component's id. Fields are plain data: play() hands over their current
 * values, and update() later sends on changes to volume and loop alone, so a new clip or music
 * flag waits for the next play().
 */
#include "engine/audio/audio_source.hpp"

#include "engine/audio/audio_system.hpp"
#include "engine/audio/clip_library.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/registry.hpp"

namespace eng {

void AudioSource::reflect_class() {
    registry()
        .add<AudioSource>("AudioSource")
        .field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::play_on_awake)
        .field("music", &AudioSource::music)
        .method("Play", &AudioSource::play)
        .method("Stop", &AudioSource::stop);
}

void AudioSource::play() {
    if (!is_active_and_enabled()) return;
    // Records what this play carries, so the next update() does not send the same values again.
    sent_volume_ = volume;
    sent_loop_ = loop;
    audio().play(id(), game_object().id(), clip, volume, loop, music ? SoundGroup::Music : SoundGroup::Sounds);
}

void AudioSource::stop() {
    // With no current engine or no audio system this does nothing, which matters because
    // on_destroy() also ends here.
    if (EngineCore* e = EngineCore::current())
        if (auto* a = e->find_subsystem<AudioSystem>()) a->stop(id());
}

bool AudioSource::is_playing() const { return audio().is_playing(id()); }

void AudioSource::play_one_shot(const ClipRef& one_shot, float volume_scale) {
    if (!is_active_and_enabled()) return;
    // Volume and scale travel separately so a later volume change still reaches the one-shot:
    // scale 0.5 at volume 0.8 sounds at 0.4, and at 0.2 once volume drops to 0.4.
    audio().play_one_shot(id(), game_object().id(), one_shot, volume, volume_scale,
                          music ? SoundGroup::Music : SoundGroup::Sounds);
}

void AudioSource::set_clip(const ClipRef& new_clip) {
    if (new_clip == clip) return;
    // Silences one-shots too; the new clip stays silent until played.
    stop();
    clip = new_clip;
    audio().clips().prefetch(clip.name);  // made in the background, ready by the first play
}

// Made in the background from the scene's load on, so neither the load nor the first play waits.
void AudioSource::awake() { audio().clips().prefetch(clip.name); }

void AudioSource::on_enable() {
    if (play_on_awake) play();
}

void AudioSource::on_disable() { stop(); }
void AudioSource::on_destroy() { stop(); }

// Volume and loop may be changed while the sound plays.
void AudioSource::update() {
    if (volume != sent_volume_) {
        sent_volume_ = volume;
        audio().set_volume(id(), volume);
    }
    if (loop != sent_loop_) {
        sent_loop_ = loop;
        audio().set_loop(id(), loop);
    }
}

}  // namespace eng
