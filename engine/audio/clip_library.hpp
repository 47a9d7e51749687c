#pragma once
#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/clip.hpp"
#include "engine/audio/sound_description.hpp"

namespace eng {

// Clips by name, synthesised from `<directory>/<name>.json` and kept. A scene asks for its
// sounds ahead (`prefetch`): they are made on worker threads while the game goes on, so neither
// the start nor a scene change waits for them. A missing or broken description writes one error
// line (file and field) and gives a silent clip; it never throws.
class ClipLibrary {
public:
    explicit ClipLibrary(std::string directory, int sample_rate = Clip::kSampleRate);
    ~ClipLibrary();
    ClipLibrary(const ClipLibrary&) = delete;
    ClipLibrary& operator=(const ClipLibrary&) = delete;

    // The finished clip, waiting for its synthesis if that is still under way.
    [[nodiscard]] std::shared_ptr<const Clip> get(const std::string& name);
    // Starts making `name` in the background unless it is made or under way already. Without
    // synthesis ahead (nothing will be heard, as headless) only its length is read, and the
    // samples are made if someone asks for them.
    void prefetch(const std::string& name);
    // Turned on, the sounds asked for ahead so far are started on workers too.
    void set_synthesis_ahead(bool ahead);
    // The clip if it is finished, or made now if nobody asked for it ahead; null while its
    // background synthesis is still under way.
    [[nodiscard]] std::shared_ptr<const Clip> get_if_ready(const std::string& name);
    // With no worker threads, sounds asked for ahead wait to be made between frames, one a call;
    // false when none waits.
    bool synthesise_one_queued();
    // Seconds the clip lasts, known from its description before its samples exist; 0 when silent.
    [[nodiscard]] double length(const std::string& name);
    // Synthesises description text under `name`, replacing what was cached (tests, made-up sounds).
    std::shared_ptr<const Clip> define(const std::string& name, std::string_view json_text);

    [[nodiscard]] bool cached(const std::string& name) const { return clips_.count(name) != 0; }
    [[nodiscard]] bool pending(const std::string& name) const { return pending_.count(name) != 0; }
    [[nodiscard]] std::size_t size() const { return clips_.size(); }
    [[nodiscard]] const std::string& directory() const { return directory_; }
    [[nodiscard]] std::string path_of(const std::string& name) const { return directory_ + "/" + name + ".json"; }

    // The shared silent clip (no name, no samples).
    static const std::shared_ptr<const Clip>& silent();

private:
    struct Pending {
        std::future<std::vector<std::int16_t>> samples;  // under way on a worker, or else
        std::optional<SoundDescription> later;            // to be made when asked for
        bool queued = false;  // no worker threads: `later` waits for synthesise_one_queued()
        double length = 0;
    };
    void collect(const std::string& name);  // a pending clip into the cache, waiting if need be
    void keep_silent(const std::string& name);

    std::string directory_;
    int sample_rate_;
    bool ahead_ = true;
    std::map<std::string, std::shared_ptr<const Clip>, std::less<>> clips_;
    std::map<std::string, Pending, std::less<>> pending_;
};

}  // namespace eng
