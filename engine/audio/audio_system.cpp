#include "engine/audio/audio_system.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/audio/clip.hpp"
#include "engine/audio/clip_library.hpp"
#include "engine/audio/mixer_device.hpp"
#include "engine/audio/mixer_library.hpp"
#include "engine/base/frame_trace.hpp"
#include "engine/base/log.hpp"
#include "engine/base/time.hpp"
#include "engine/core/engine.hpp"

namespace eng {

namespace {
// Well under one sample (23 us), so a clip ends on the frame that reaches its length despite the
// rounding of many 1/60 s additions.
constexpr double kEndSlack = 1e-6;
}  // namespace

struct AudioSystem::Voice {
    ComponentId source;
    ObjectId object;
    std::shared_ptr<const Clip> clip;  // null while its samples are still being made
    std::string waiting_for;           // the clip's name until then
    double length = 0;                 // seconds, known before the samples
    double started = 0;                // on the sound clock
    float volume = 1;                  // the source's volume
    float scale = 1;                   // a one-shot's share of it
    bool loop = false;
    bool one_shot = false;
    SoundGroup group = SoundGroup::Sounds;
    int channel = -1;  // mixer channel while heard on a device

    // A voice starting at `now`; none for a clip without sound, which would only sit in the list.
    // A clip still being synthesised counts from now all the same and is heard once it is made.
    // Without a device only the length matters, and no samples are made for it.
    [[nodiscard]] static std::optional<Voice> starting(ComponentId source, ObjectId object, const ClipRef& ref,
                                                      ClipLibrary& clips, bool heard, double now, float volume) {
        Voice v;
        if (heard) v.clip = clips.get_if_ready(ref.name);
        v.length = v.clip ? v.clip->length() : clips.length(ref.name);
        if (v.length <= 0) return std::nullopt;
        if (!v.clip) v.waiting_for = ref.name;
        v.source = source;
        v.object = object;
        v.started = now;
        v.volume = std::clamp(volume, 0.0f, 1.0f);
        return v;
    }
};

AudioSystem::AudioSystem() = default;

AudioSystem::~AudioSystem() { close_device(); }

bool AudioSystem::open_device() {
    if (device_) return true;
    std::string error;
    device_ = MixerDevice::open(kChannels, error);
    if (!device_) {
        error_log("sound device: " + error + "; the game goes on without sound");
        return false;
    }
    if (paused_) device_->pause_all(true);
    // Heard from now on: sounds are made ahead; those already playing are heard once made.
    clips().set_synthesis_ahead(true);
    for (Voice& v : voices_)
        if (!v.clip && (v.clip = clips().get_if_ready(v.waiting_for))) v.waiting_for.clear();
    // Loops already running become audible; a one-shot only just begun is started late, one
    // half over is not worth it.
    const double now = clock();
    for (Voice& v : voices_)
        if (v.loop || now - v.started < kLateStartSeconds) start_on_device(v);
    return true;
}

void AudioSystem::open_device_when_loaded() {
    if (device_ || open_when_loaded_) return;
    open_when_loaded_ = true;
    load_mixer_library_in_background();
    clips().set_synthesis_ahead(true);
}

void AudioSystem::close_device() {
    if (!device_) return;
    for (Voice& v : voices_) release(v);
    device_.reset();
}

int AudioSystem::device_channels_sounding() const { return device_ ? device_->sounding_count() : 0; }

ClipLibrary& AudioSystem::clips() {
    if (!clips_) {
        EngineCore* e = EngineCore::current();
        clips_ = std::make_unique<ClipLibrary>((e ? e->config().assets_dir : std::string("assets")) + "/sounds");
        clips_->set_synthesis_ahead(device_ != nullptr || open_when_loaded_);
    }
    return *clips_;
}

std::shared_ptr<const Clip> AudioSystem::clip(const ClipRef& ref) { return clips().get(ref.name); }

// The clock holds real time up to the last counted frame; during a frame that update has not seen
// yet, that frame's real time is already on it, so game code reads the time of its own frame.
double AudioSystem::clock_at(const Time& time) const {
    return time.frame != counted_frame_ && !paused_ ? clock_ + time.real_delta : clock_;
}

double AudioSystem::clock() const {
    EngineCore* e = EngineCore::current();
    return e ? clock_at(e->time()) : clock_;
}

bool AudioSystem::sounding(const Voice& v, double now) const {
    if (v.length <= 0) return false;
    return v.loop || now - v.started < v.length - kEndSlack;
}

void AudioSystem::start_on_device(Voice& v) {
    if (!device_ || !v.clip) return;
    release(v);
    v.channel = device_->play(v.clip, output_volume(v), v.loop);
}

float AudioSystem::output_volume(const Voice& v) const { return muted(v.group) ? 0.0f : v.volume * v.scale; }

void AudioSystem::read_mute_settings() {
    EngineCore* e = EngineCore::current();
    if (!e) return;
    const bool music_off = e->settings().get(kMusicOffSetting) != 0;
    const bool sounds_off = e->settings().get(kSoundsOffSetting) != 0;
    if (music_off == muted_[1] && sounds_off == muted_[0]) return;
    muted_[static_cast<int>(SoundGroup::Music)] = music_off;
    muted_[static_cast<int>(SoundGroup::Sounds)] = sounds_off;
    if (device_)
        for (const Voice& v : voices_)
            if (v.channel >= 0) device_->set_volume(v.channel, output_volume(v));
}

void AudioSystem::release(Voice& v) {
    if (device_ && v.channel >= 0) device_->release(v.channel);
    v.channel = -1;
}

template <typename Pred> void AudioSystem::drop_if(Pred pred) {
    std::erase_if(voices_, [&](Voice& v) {
        if (!pred(v)) return false;
        release(v);
        return true;
    });
}

void AudioSystem::update(const Time& time) {
    if (open_when_loaded_ && mixer_library_ready()) {
        open_when_loaded_ = false;
        TracePhase p("audio open");
        open_device();
    }
    clock_ = clock_at(time);
    counted_frame_ = time.frame;
    read_mute_settings();
    EngineCore* e = EngineCore::current();
    const World* world = e ? &e->world() : nullptr;
    drop_if([&](const Voice& v) { return !sounding(v, clock_) || (world && !world->get(v.source)); });
    // Clips finished since their play was asked for are heard from now.
    if (device_) pick_up_made_clips();
    // A loop that lost its channel (or was switched on after its clip began once) gets one back.
    if (device_ && !paused_)
        for (Voice& v : voices_)
            if (v.loop && (v.channel < 0 || !device_->sounding(v.channel))) start_on_device(v);
}

void AudioSystem::pick_up_made_clips() {
    for (Voice& v : voices_) {
        if (v.clip) continue;
        v.clip = clips().get_if_ready(v.waiting_for);
        if (!v.clip) continue;
        v.waiting_for.clear();
        if (!paused_) start_on_device(v);
    }
}

void AudioSystem::set_paused(bool paused) {
    if (paused == paused_) return;
    if (EngineCore* e = EngineCore::current()) {
        const Time& t = e->time();
        clock_ = clock_at(t);
        counted_frame_ = t.frame;
    }
    paused_ = paused;
    if (device_) device_->pause_all(paused);
}

void AudioSystem::set_covered(bool covered) {
    covered_ = covered;
    set_paused(app_paused_ || covered_);
}

std::vector<std::string> AudioSystem::playing() const { return names_of(false); }
// Held (in the background, under a full-screen ad), the device is quiet: nothing is heard.
std::vector<std::string> AudioSystem::heard() const { return paused_ ? std::vector<std::string>{} : names_of(true); }

std::vector<std::string> AudioSystem::names_of(bool only_heard) const {
    std::vector<std::string> names;
    EngineCore* e = EngineCore::current();
    if (!e) return names;
    const World& world = e->world();
    const double now = clock();
    for (const Voice& v : voices_)
        if (sounding(v, now) && !(only_heard && muted(v.group)))
            if (const GameObject* o = world.get(v.object)) names.push_back(o->name());
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

void AudioSystem::play(ComponentId source, ObjectId object, const ClipRef& ref, float volume, bool loop,
                       SoundGroup group) {
    drop_if([&](const Voice& v) { return v.source == source && !v.one_shot; });
    std::optional<Voice> v = Voice::starting(source, object, ref, clips(), device_ != nullptr, clock(), volume);
    if (!v) return;
    v->loop = loop;
    v->group = group;
    ++voices_started_;
    start_on_device(voices_.emplace_back(std::move(*v)));
}

void AudioSystem::play_one_shot(ComponentId source, ObjectId object, const ClipRef& ref, float volume,
                                float volume_scale, SoundGroup group) {
    std::optional<Voice> v = Voice::starting(source, object, ref, clips(), device_ != nullptr, clock(), volume);
    if (!v) return;
    v->group = group;
    v->scale = std::max(volume_scale, 0.0f);
    v->one_shot = true;
    ++voices_started_;
    start_on_device(voices_.emplace_back(std::move(*v)));
}

void AudioSystem::stop(ComponentId source) {
    drop_if([&](const Voice& v) { return v.source == source; });
}

bool AudioSystem::is_playing(ComponentId source) const {
    const double now = clock();
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& v) { return v.source == source && sounding(v, now); });
}

void AudioSystem::set_volume(ComponentId source, float volume) {
    volume = std::clamp(volume, 0.0f, 1.0f);
    for (Voice& v : voices_)
        if (v.source == source) {
            v.volume = volume;
            if (device_) device_->set_volume(v.channel, output_volume(v));
        }
}

void AudioSystem::set_loop(ComponentId source, bool loop) {
    const double now = clock();
    for (Voice& v : voices_) {
        if (v.source != source || v.one_shot || v.loop == loop) continue;
        if (v.loop && sounding(v, now)) {
            // The pass under way plays out: count it as if this pass had been the first.
            const double length = v.length;
            v.started = now - std::fmod(now - v.started, length);
        }
        v.loop = loop;
    }
}

void AudioSystem::on_object_destroyed(ObjectId id) {
    drop_if([&](const Voice& v) { return v.object == id; });
}

void AudioSystem::on_scene_unloaded() {
    EngineCore* e = EngineCore::current();
    if (!e) return;
    const World& world = e->world();
    drop_if([&](const Voice& v) { return !world.get(v.source); });
}

AudioSystem& audio() { return engine().subsystem<AudioSystem>(); }

}  // namespace eng
