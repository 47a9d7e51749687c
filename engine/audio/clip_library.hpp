#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/clip.hpp"

namespace eng {

// Clips by name, synthesised from `<directory>/<name>.json` on first use and kept. A missing or
// broken description writes one error line (file and field) and gives a silent clip; it never throws.
class ClipLibrary {
public:
    explicit ClipLibrary(std::string directory, int sample_rate = Clip::kSampleRate);

    [[nodiscard]] std::shared_ptr<const Clip> get(const std::string& name);
    // Synthesises description text under `name`, replacing what was cached (tests, made-up sounds).
    std::shared_ptr<const Clip> define(const std::string& name, std::string_view json_text);

    [[nodiscard]] bool cached(const std::string& name) const { return clips_.count(name) != 0; }
    [[nodiscard]] std::size_t size() const { return clips_.size(); }
    [[nodiscard]] const std::string& directory() const { return directory_; }
    [[nodiscard]] std::string path_of(const std::string& name) const { return directory_ + "/" + name + ".json"; }

    // The shared silent clip (no name, no samples).
    static const std::shared_ptr<const Clip>& silent();

private:
    std::shared_ptr<const Clip> build(const std::string& name, std::string_view text, const std::string& file);

    std::string directory_;
    int sample_rate_;
    std::map<std::string, std::shared_ptr<const Clip>, std::less<>> clips_;
};

}  // namespace eng
