#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace eng {

struct Clip;

// The sound card through SDL2_mixer: one channel per playing voice. The engine's own clocks decide
// what is playing; this only makes it heard. Main thread only.
class MixerDevice {
public:
    // Opens the device with `channels` mixer channels, or gives nothing and says why in `error`.
    static std::unique_ptr<MixerDevice> open(int channels, std::string& error);
    ~MixerDevice();
    MixerDevice(const MixerDevice&) = delete;
    MixerDevice& operator=(const MixerDevice&) = delete;

    // Starts a clip on a free channel and returns the channel, or -1 when every channel is taken.
    [[nodiscard]] int play(const std::shared_ptr<const Clip>& clip, float volume, bool loop);
    void release(int channel);  // halts it and hands it back
    void set_volume(int channel, float volume);
    [[nodiscard]] bool sounding(int channel) const;
    [[nodiscard]] int sounding_count() const;
    void pause_all(bool paused);

    // Bytes of clips copied into the device's format; none while the device takes the clips' own.
    [[nodiscard]] std::size_t converted_bytes() const;
    [[nodiscard]] int channels() const { return static_cast<int>(claimed_.size()); }

private:
    MixerDevice() = default;
    struct Chunk;
    Mix_Chunk* chunk_for(const std::shared_ptr<const Clip>& clip);

    bool owns_sdl_audio_ = false;
    bool paused_ = false;
    int frequency_ = 0;
    unsigned short format_ = 0;
    int output_channels_ = 0;
    std::vector<bool> claimed_;
    std::map<const Clip*, std::unique_ptr<Chunk>> chunks_;
};

}  // namespace eng
