#include "engine/audio/mixer_device.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>

#include "engine/audio/clip.hpp"
#include "engine/audio/mixer_library.hpp"
#include "engine/base/frame_trace.hpp"
#include "engine/base/log.hpp"

namespace eng {

namespace {
bool g_device_open = false;  // SDL2_mixer has one output; a second engine must not take it over
const MixerLibrary* g_mix = nullptr;  // set by the first device that opens; loaded for good
}

// The clip in the device's format: the chunk points into `data` when it had to be converted,
// else straight into the clip's own samples, which `clip` keeps alive.
struct MixerDevice::Chunk {
    std::shared_ptr<const Clip> clip;
    std::vector<Uint8> data;
    Mix_Chunk* chunk = nullptr;
    ~Chunk() {
        if (chunk) g_mix->free_chunk(chunk);
    }
};

std::unique_ptr<MixerDevice> MixerDevice::open(int channels, std::string& error) {
    if (g_device_open) {
        error = "the sound device is already open";
        return nullptr;
    }
    const MixerLibrary* mix = mixer_library(error);
    if (!mix) return nullptr;
    g_mix = mix;
    std::unique_ptr<MixerDevice> device(new MixerDevice());
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = std::string("SDL audio did not start: ") + SDL_GetError();
            return nullptr;
        }
        device->owns_sdl_audio_ = true;
    }
    // Mono, as the clips are: a sound then plays without being converted first on this thread (a
    // whole song took milliseconds); SDL spreads it over the speakers as it mixes. No change of
    // rate or channels is taken from the hardware either, so no clip ever needs a converted copy
    // (the music's would be 5 MB).
    if (g_mix->open_audio_device(Clip::kSampleRate, AUDIO_S16SYS, 1, 1024, nullptr, 0) != 0) {
        error = std::string("the mixer did not open: ") + SDL_GetError();
        if (device->owns_sdl_audio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        device->owns_sdl_audio_ = false;
        return nullptr;
    }
    g_device_open = true;
    Uint16 format = 0;
    g_mix->query_spec(&device->frequency_, &format, &device->output_channels_);
    device->format_ = format;
    g_mix->allocate_channels(channels);
    device->claimed_.assign(static_cast<std::size_t>(channels), false);
    return device;
}

MixerDevice::~MixerDevice() {
    if (frequency_ == 0) return;  // never opened
    g_mix->halt_channel(-1);
    chunks_.clear();
    g_mix->close_audio();
    g_device_open = false;
    if (owns_sdl_audio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerDevice::chunk_for(const std::shared_ptr<const Clip>& clip) {
    if (auto it = chunks_.find(clip.get()); it != chunks_.end()) return it->second->chunk;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, clip->sample_rate, format_, static_cast<Uint8>(output_channels_),
                          frequency_) < 0) {
        error_log("sound \"" + clip->name + "\": cannot convert for the sound device: " + SDL_GetError());
        return nullptr;
    }
    auto entry = std::make_unique<Chunk>();
    entry->clip = clip;
    if (!cvt.needed) {
        // The mixer only reads a chunk's samples.
        auto* samples = reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(clip->samples.data()));
        entry->chunk = g_mix->quick_load_raw(samples, static_cast<Uint32>(clip->samples.size() * sizeof(std::int16_t)));
        if (!entry->chunk) return nullptr;
        Mix_Chunk* chunk = entry->chunk;
        chunks_[clip.get()] = std::move(entry);
        return chunk;
    }
    const std::size_t bytes = clip->samples.size() * sizeof(std::int16_t);
    cvt.len = static_cast<int>(bytes);
    entry->data.resize(bytes * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(entry->data.data(), clip->samples.data(), bytes);
    if (cvt.needed) {
        cvt.buf = entry->data.data();
        if (SDL_ConvertAudio(&cvt) != 0) return nullptr;
        entry->data.resize(static_cast<std::size_t>(cvt.len_cvt));
        entry->data.shrink_to_fit();  // the conversion needed room for len_mult times the bytes
    }
    entry->chunk = g_mix->quick_load_raw(entry->data.data(), static_cast<Uint32>(entry->data.size()));
    if (!entry->chunk) return nullptr;
    Mix_Chunk* chunk = entry->chunk;
    chunks_[clip.get()] = std::move(entry);
    return chunk;
}

int MixerDevice::play(const std::shared_ptr<const Clip>& clip, float volume, bool loop) {
    if (!clip || clip->empty()) return -1;
    TracePhase trace("mixer play");
    if (FrameTrace::on() && !chunks_.count(clip.get())) FrameTrace::note("first play: " + clip->name);
    Mix_Chunk* chunk = chunk_for(clip);
    if (!chunk) return -1;
    // Prefer a channel whose last sound has died out, so a tail is not cut short.
    int channel = -1;
    for (int pass = 0; pass < 2 && channel < 0; ++pass)
        for (int c = 0; c < channels() && channel < 0; ++c)
            if (!claimed_[static_cast<std::size_t>(c)] && (pass == 1 || !g_mix->playing(c))) channel = c;
    if (channel < 0) return -1;
    g_mix->volume(channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f));
    if (g_mix->play_channel_timed(channel, chunk, loop ? -1 : 0, -1) < 0) return -1;
    if (paused_) g_mix->pause(channel);
    claimed_[static_cast<std::size_t>(channel)] = true;
    return channel;
}

void MixerDevice::release(int channel) {
    if (channel < 0 || channel >= channels()) return;
    g_mix->halt_channel(channel);
    claimed_[static_cast<std::size_t>(channel)] = false;
}

void MixerDevice::set_volume(int channel, float volume) {
    if (channel < 0 || channel >= channels()) return;
    g_mix->volume(channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f));
}

bool MixerDevice::sounding(int channel) const {
    return channel >= 0 && channel < channels() && g_mix->playing(channel) != 0;
}

int MixerDevice::sounding_count() const { return g_mix->playing(-1); }

std::size_t MixerDevice::converted_bytes() const {
    std::size_t total = 0;
    for (const auto& [clip, entry] : chunks_) total += entry->data.capacity();
    return total;
}

void MixerDevice::pause_all(bool paused) {
    paused_ = paused;
    if (paused)
        g_mix->pause(-1);
    else
        g_mix->resume(-1);
}

}  // namespace eng
