#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {

struct Options {
    bool headless = false;
    std::string scene;  // empty: the boot scene
    std::string data_dir;
    std::string assets_dir;
    std::uint32_t seed = 1;
    bool seed_given = false;  // without --seed the parental gate's sums follow the clock
    long long monkey = 0;  // random events to play headless, then report; 0: none
    bool automation = false;
    std::string script;
    std::string export_sounds;  // set: write every sound as a WAV file there and exit
    std::string ads = "fill";
    bool offline = false;
    bool fullscreen = false;
    bool verbose = false;  // every log line on stderr, not only warnings and errors
    bool help = false;
    bool version = false;
};

// Parses the command line. On a bad option returns nothing and sets `error`.
std::optional<Options> parse_options(const std::vector<std::string>& args, std::string& error);
const char* usage();

}  // namespace eng
