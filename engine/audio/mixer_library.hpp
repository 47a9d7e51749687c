#pragma once
#include <cstdint>
#include <string>

struct Mix_Chunk;

namespace eng {

// The SDL2_mixer functions the sound device calls. On the desktop the library is loaded when a
// device is first wanted, not at the start: it links the decoders of a dozen formats the game
// never plays (its own clips are raw samples), and loading them took milliseconds of every start.
// Headless runs never load it; a window asks for it once its first picture is out. Where the
// mixer is linked into the program instead (a browser build), these are its functions as linked.
struct MixerLibrary {
    int (*open_audio_device)(int frequency, std::uint16_t format, int channels, int chunk_size, const char* device,
                             int allowed_changes);
    int (*query_spec)(int* frequency, std::uint16_t* format, int* channels);
    int (*allocate_channels)(int count);
    int (*halt_channel)(int channel);
    void (*close_audio)();
    Mix_Chunk* (*quick_load_raw)(std::uint8_t* samples, std::uint32_t bytes);
    void (*free_chunk)(Mix_Chunk* chunk);
    int (*play_channel_timed)(int channel, Mix_Chunk* chunk, int loops, int ticks);
    int (*playing)(int channel);
    int (*volume)(int channel, int volume);
    void (*pause)(int channel);
    void (*resume)(int channel);
};

// Starts loading the library on a worker, unless it is loaded or under way. Main thread only.
void load_mixer_library_in_background();
// True once a load has finished, well or not: mixer_library() would not wait.
[[nodiscard]] bool mixer_library_ready();
// The library, waiting for a load under way or loading it now; null when it cannot be loaded,
// with the reason in `error`. Main thread only.
[[nodiscard]] const MixerLibrary* mixer_library(std::string& error);
// Whether anything in this process has asked for the library yet.
[[nodiscard]] bool mixer_library_asked_for();

}  // namespace eng
