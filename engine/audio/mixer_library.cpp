/*
 * Fills one table of SDL2_mixer function pointers, by dlopen and dlsym or from the linked-in
 * functions, as PLAYGROUND_MIXER_AT_RUN_TIME decides. The outcome stays in a single State for the
 * process, so a failed load is remembered like a good one and is not tried again. A background
 * request leaves a future there, and mixer_library() takes its result or, if nobody asked before,
 * loads on the calling thread. State has no lock: only load() may run on the worker, and it does
 * not touch State.
 */
#include "engine/audio/mixer_library.hpp"

#include <SDL_mixer.h>

#include <chrono>
#include <future>
#include <optional>
#include <string>
#include <type_traits>

#if defined(PLAYGROUND_MIXER_AT_RUN_TIME)
#include <dlfcn.h>
#endif

namespace eng {
namespace {

// Either `library` is set and `error` is empty, or `library` is null and `error` says why.
struct Loaded {
    const MixerLibrary* library = nullptr;
    std::string error;
};

#if defined(PLAYGROUND_MIXER_AT_RUN_TIME)

Loaded load() {
    // dlopen from the program itself, so the program's own library path applies.
    void* handle = dlopen(PLAYGROUND_MIXER_AT_RUN_TIME, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // dlerror() clears its message as it is read and may give null, which std::string cannot
        // take.
        const char* why = dlerror();
        return {nullptr, std::string("cannot load " PLAYGROUND_MIXER_AT_RUN_TIME ": ") + (why ? why : "unknown error")};
    }
    static MixerLibrary library{};
    std::string missing;
    // Goes on after a missing symbol, so the error names them all at once.
    auto bind = [&](auto& fn, const char* name) {
        void* symbol = dlsym(handle, name);
        if (!symbol) missing += std::string(missing.empty() ? "" : ", ") + name;
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(symbol);
    };
    bind(library.open_audio_device, "Mix_OpenAudioDevice");
    bind(library.query_spec, "Mix_QuerySpec");
    bind(library.allocate_channels, "Mix_AllocateChannels");
    bind(library.halt_channel, "Mix_HaltChannel");
    bind(library.close_audio, "Mix_CloseAudio");
    bind(library.quick_load_raw, "Mix_QuickLoad_RAW");
    bind(library.free_chunk, "Mix_FreeChunk");
    bind(library.play_channel_timed, "Mix_PlayChannelTimed");
    bind(library.playing, "Mix_Playing");
    bind(library.volume, "Mix_Volume");
    bind(library.pause, "Mix_Pause");
    bind(library.resume, "Mix_Resume");
    // The handle stays open for the process: chunks and the device live as long as it.
    if (!missing.empty()) return {nullptr, PLAYGROUND_MIXER_AT_RUN_TIME " has no " + missing};
    return {&library, ""};
}

#else

Loaded load() {
    static const MixerLibrary library{&Mix_OpenAudioDevice, &Mix_QuerySpec,      &Mix_AllocateChannels,
                                      &Mix_HaltChannel,     &Mix_CloseAudio,     &Mix_QuickLoad_RAW,
                                      &Mix_FreeChunk,       &Mix_PlayChannelTimed, &Mix_Playing,
                                      &Mix_Volume,          &Mix_Pause,          &Mix_Resume};
    return {&library, ""};
}

#endif

struct State {
    bool asked = false;
    std::future<Loaded> loading;
    std::optional<Loaded> loaded;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

void load_mixer_library_in_background() {
    State& s = state();
    if (s.asked) return;
    s.asked = true;
#if defined(PLAYGROUND_MIXER_AT_RUN_TIME)
    s.loading = std::async(std::launch::async, load);
#else
    s.loaded = load();  // linked in: nothing to wait for, and no thread where there may be none
#endif
}

bool mixer_library_ready() {
    State& s = state();
    if (s.loaded) return true;
    // `asked` must be tested first: waiting on a future that was never started is undefined.
    return s.asked && s.loading.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

const MixerLibrary* mixer_library(std::string& error) {
    State& s = state();
    // A future gives its result only once, so it is moved into `loaded` for later calls.
    if (!s.loaded) {
        if (s.asked)
            s.loaded = s.loading.get();
        else
            s.loaded = load();
        s.asked = true;
    }
    error = s.loaded->error;
    return s.loaded->library;
}

bool mixer_library_asked_for() { return state().asked; }

}  // namespace eng
