#include "engine/audio/clip_library.hpp"

#include "engine/audio/sound_description.hpp"
#include "engine/audio/synth.hpp"
#include "engine/base/files.hpp"
#include "engine/base/log.hpp"

namespace eng {

ClipLibrary::ClipLibrary(std::string directory, int sample_rate)
    : directory_(std::move(directory)), sample_rate_(sample_rate) {}

const std::shared_ptr<const Clip>& ClipLibrary::silent() {
    static const std::shared_ptr<const Clip> clip = std::make_shared<const Clip>();
    return clip;
}

std::shared_ptr<const Clip> ClipLibrary::get(const std::string& name) {
    if (name.empty()) return silent();
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    const std::string file = path_of(name);
    std::shared_ptr<const Clip> clip;
    if (const auto text = read_file(file)) {
        clip = build(name, *text, file);
    } else {
        error_log("sound \"" + name + "\": cannot read " + file + " (no such file?); it stays silent");
        auto silent_clip = std::make_shared<Clip>();
        silent_clip->name = name;
        clip = std::move(silent_clip);
    }
    // A failure is cached too, so a broken sound logs once, not on every play.
    clips_[name] = clip;
    return clip;
}

std::shared_ptr<const Clip> ClipLibrary::define(const std::string& name, std::string_view json_text) {
    auto clip = build(name, json_text, "(text for \"" + name + "\")");
    clips_[name] = clip;
    return clip;
}

std::shared_ptr<const Clip> ClipLibrary::build(const std::string& name, std::string_view text, const std::string& file) {
    auto clip = std::make_shared<Clip>();
    clip->name = name;
    clip->sample_rate = sample_rate_;
    try {
        clip->samples = synthesize(parse_sound_description(text), sample_rate_);
    } catch (const DescriptionError& e) {
        error_log("sound \"" + name + "\": " + file + ": " + e.what() + "; it stays silent");
    }
    return clip;
}

}  // namespace eng
