#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/ids.hpp"
#include "engine/core/object_ref.hpp"
#include "engine/core/subsystem.hpp"

namespace eng {

struct Time;
struct Clip;
class ClipLibrary;
class MixerDevice;

// Every sound that plays, as voices on a clock of its own: real time that does not run while the
// app is paused (the device plays in real time, so game-time slow-downs must not stretch sounds).
// A voice ends when that clock has run its clip's length, with a device or without one, so
// headless runs see exactly what a device would. The device, when open, only makes voices heard.
// The music (the sources marked `music`) and the sounds (every other source) can each be
// switched off by a grown-up; the choice is kept in settings and read every frame, so it holds
// for every sound in every scene. A switched-off sound still plays on its clock (the game goes on
// the same); it is only not heard.
enum class SoundGroup { Sounds, Music };

class AudioSystem : public Subsystem {
public:
    static constexpr int kChannels = 24;
    static constexpr const char* kMusicOffSetting = "audio.musicOff";
    static constexpr const char* kSoundsOffSetting = "audio.soundsOff";

    AudioSystem();
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Opens the sound device through SDL2_mixer. Failing logs one line and leaves the clocks
    // running without sound, the same as headless.
    bool open_device();
    // The same without waiting: the mixer library loads on a worker and the device opens at the
    // end of the first frame after; sounds are synthesised ahead from now on. A one-shot begun
    // less than kLateStartSeconds before the device opens is heard from its start, late.
    void open_device_when_loaded();
    static constexpr double kLateStartSeconds = 0.25;
    void close_device();
    [[nodiscard]] bool device_open() const { return device_ != nullptr; }
    [[nodiscard]] int device_channels_sounding() const;  // mixer channels heard now

    // End of frame: advances the clock and lets finished voices go.
    void update(const Time& time);

    // App in the background: everything holds where it is, the device goes quiet.
    void set_paused(bool paused);
    // A full-screen ad over the game holds every sound the same way until it goes, as on a
    // device where the ad covers the game's activity. Both reasons are kept apart.
    void set_covered(bool covered);
    [[nodiscard]] bool paused() const { return paused_; }

    // Names of the objects whose sources are playing now, sorted, each once.
    [[nodiscard]] std::vector<std::string> playing() const;
    // The same, less those switched off, and none while the sounds are held: what a listener hears.
    [[nodiscard]] std::vector<std::string> heard() const;
    [[nodiscard]] bool muted(SoundGroup group) const { return muted_[static_cast<int>(group)]; }
    // Voices started so far (plays and one-shots), for a check that a touch was answered.
    [[nodiscard]] std::uint64_t voices_started() const { return voices_started_; }

    ClipLibrary& clips();
    [[nodiscard]] std::shared_ptr<const Clip> clip(const ClipRef& ref);
    [[nodiscard]] double clock() const;  // seconds the sound clock has run

    // What an AudioSource asks for, under its own id. A source has one main voice, which play
    // restarts, and any number of one-shots on top; stop ends them all.
    void play(ComponentId source, ObjectId object, const ClipRef& clip, float volume, bool loop,
              SoundGroup group = SoundGroup::Sounds);
    void play_one_shot(ComponentId source, ObjectId object, const ClipRef& clip, float volume, float volume_scale,
                       SoundGroup group = SoundGroup::Sounds);
    void stop(ComponentId source);
    [[nodiscard]] bool is_playing(ComponentId source) const;  // main voice or a one-shot
    void set_volume(ComponentId source, float volume);
    void set_loop(ComponentId source, bool loop);  // a loop switched off ends with its current pass

    void run_phase(const Time& time) override { update(time); }
    void on_paused(bool paused) override {
        app_paused_ = paused;
        set_paused(app_paused_ || covered_);
    }
    void on_covered(bool covered) override { set_covered(covered); }
    void on_object_destroyed(ObjectId id) override;
    void on_scene_unloaded() override;

private:
    struct Voice;
    [[nodiscard]] double clock_at(const Time& time) const;
    [[nodiscard]] bool sounding(const Voice& v, double now) const;
    [[nodiscard]] float output_volume(const Voice& v) const;
    void read_mute_settings();
    [[nodiscard]] std::vector<std::string> names_of(bool only_heard) const;
    void start_on_device(Voice& v);
    void pick_up_made_clips();
    void release(Voice& v);
    template <typename Pred> void drop_if(Pred pred);

    std::vector<Voice> voices_;
    std::unique_ptr<ClipLibrary> clips_;
    std::unique_ptr<MixerDevice> device_;
    double clock_ = 0;
    std::uint64_t counted_frame_ = 0;
    std::uint64_t voices_started_ = 0;  // the last frame whose real time the clock holds
    bool paused_ = false;
    bool open_when_loaded_ = false;
    bool app_paused_ = false;
    bool covered_ = false;
    bool muted_[2] = {false, false};
};

AudioSystem& audio();  // the running engine's

}  // namespace eng
