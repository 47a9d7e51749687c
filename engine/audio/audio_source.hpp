#pragma once
#include "engine/core/component.hpp"
#include "engine/core/object_ref.hpp"

namespace eng {

// A sound on an object. play() starts the clip from its beginning, restarting it if it plays;
// play_one_shot() lays a clip on top without touching the main one; stop() silences both.
// is_playing() is true while the main clip or any one-shot still sounds. Sources are quiet until
// played unless `play_on_awake` is set, which plays whenever the source becomes active. Hiding or
// disabling the source stops it; playing a hidden or disabled source does nothing.
class AudioSource : public Component {
public:
    ClipRef clip;
    float volume = 1.0f;  // 0..1
    bool loop = false;
    bool play_on_awake = false;
    bool music = false;  // the background music: switched off with the music, not the sounds

    static void reflect_class();

    void play();
    void stop();
    [[nodiscard]] bool is_playing() const;
    void describe(ObjectFacts& facts) const override { facts.playing = is_playing(); }
    void play_one_shot(const ClipRef& one_shot, float volume_scale = 1.0f);
    void set_clip(const ClipRef& new_clip);  // stops the old clip if it was playing

    void awake() override;
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;
    void update() override;

private:
    float sent_volume_ = 1.0f;
    bool sent_loop_ = false;
};

}  // namespace eng
