/*
 * Turns a folder of JSON sound descriptions into WAV files, one after another. The paths are
 * collected and sorted first, then each file is read, parsed, synthesised and written under its
 * own stem. The first failure ends the run with the error set, and files finished before it stay
 * on disk and in the written list.
 */
#include "engine/audio/sound_export.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/audio/clip.hpp"
#include "engine/audio/sound_description.hpp"
#include "engine/audio/synth.hpp"
#include "engine/audio/wav_file.hpp"
#include "engine/base/files.hpp"

namespace eng {

namespace fs = std::filesystem;

SoundExport export_sounds(const std::string& sounds_dir, const std::string& out_dir) {
    SoundExport result;
    std::error_code ec;
    std::vector<fs::path> descriptions;
    // If the folder cannot be opened, the iterator starts out equal to the end, so the loop is
    // skipped and the check on ec below reports it.
    for (const auto& entry : fs::directory_iterator(sounds_dir, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") descriptions.push_back(entry.path());
    if (ec) {
        result.error = "cannot list " + sounds_dir + ": " + ec.message();
        return result;
    }
    if (descriptions.empty()) {
        result.error = "no sound descriptions in " + sounds_dir;
        return result;
    }
    // Directory order is unspecified; sorting fixes the order of the results and which bad file is
    // reported first.
    std::sort(descriptions.begin(), descriptions.end());
    fs::create_directories(out_dir, ec);
    if (ec) {
        result.error = "cannot make " + out_dir + ": " + ec.message();
        return result;
    }
    for (const fs::path& path : descriptions) {
        const auto text = read_file(path.string());
        if (!text) {
            result.error = "cannot read " + path.string();
            return result;
        }
        Clip clip;
        clip.name = path.stem().string();
        try {
            clip.samples = synthesize(parse_sound_description(*text), clip.sample_rate);
        } catch (const DescriptionError& e) {
            result.error = path.string() + ": " + e.what();
            return result;
        }
        const std::string file = clip.name + ".wav";
        std::string why;
        if (!write_wav(clip, (fs::path(out_dir) / file).string(), why)) {
            result.error = why;
            return result;
        }
        result.written.push_back(file);
    }
    return result;
}

}  // namespace eng
