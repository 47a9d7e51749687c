#pragma once
#include <string>
#include <vector>

namespace eng {

struct SoundExport {
    std::vector<std::string> written;  // file names, in name order
    std::string error;                 // empty when every sound was written
};

// Synthesises every `<sounds_dir>/<name>.json` and writes it as `<out_dir>/<name>.wav` (the folder
// is made if needed), so the sounds can be listened to and measured outside the game. A description
// that does not parse is an error naming the file and the field; nothing is written silent.
SoundExport export_sounds(const std::string& sounds_dir, const std::string& out_dir);

}  // namespace eng
