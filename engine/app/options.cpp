#include "engine/app/options.hpp"

#include <stdexcept>

namespace eng {

const char* usage() {
    return "usage: playground [--headless] [--scene NAME] [--data-dir DIR] [--assets DIR] [--seed N]\n"
           "                  [--automation | --script FILE] [--ads fill|fail|slow|none] [--offline]\n"
           "                  [--monkey N] [--fullscreen] [--export-sounds DIR] [--verbose] [--help] [--version]\n"
           "\n"
           "  --headless      no window; fixed 1/60 s frames as fast as the machine allows\n"
           "  --scene NAME    start in this scene instead of the boot scene\n"
           "  --data-dir DIR  where settings.json lives (default: the user's app data folder)\n"
           "  --assets DIR    where the game's assets are (default: beside the executable)\n"
           "  --seed N        seed of the random source (default 1) and of the parental gate's sums\n"
           "                  (which otherwise follow the clock)\n"
           "  --automation    read driver commands on standard input, answer JSON lines\n"
           "  --script FILE   run driver commands from a file\n"
           "  --ads MODE      simulated ads: fill (default), fail, slow or none\n"
           "  --offline       behave as if the internet were unreachable\n"
           "  --monkey N      play N random events headless over every scene, print a summary line;\n"
           "                  exit status 1 on anything crash-worthy (--seed S replays a run);\n"
           "                  settings stay in memory unless --data-dir is given\n"
           "  --fullscreen    start in full screen (F11 toggles)\n"
           "  --verbose       write every log line on stderr, not only warnings and errors\n"
           "  --export-sounds DIR\n"
           "                  write every synthesised sound to DIR as a WAV file, then exit\n";
}

std::optional<Options> parse_options(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") o.headless = true;
        else if (a == "--automation") o.automation = true;
        else if (a == "--offline") o.offline = true;
        else if (a == "--fullscreen") o.fullscreen = true;
        else if (a == "--verbose") o.verbose = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--version") o.version = true;
        else if (a == "--scene") { if (!value(o.scene)) return std::nullopt; }
        else if (a == "--data-dir") { if (!value(o.data_dir)) return std::nullopt; }
        else if (a == "--assets") { if (!value(o.assets_dir)) return std::nullopt; }
        else if (a == "--script") { if (!value(o.script)) return std::nullopt; }
        else if (a == "--export-sounds") { if (!value(o.export_sounds)) return std::nullopt; }
        else if (a == "--ads") {
            if (!value(o.ads)) return std::nullopt;
            if (o.ads != "fill" && o.ads != "fail" && o.ads != "slow" && o.ads != "none") {
                error = "--ads takes fill, fail, slow or none, not \"" + o.ads + "\"";
                return std::nullopt;
            }
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            try {
                // stoull takes "-1" as its largest value, which on a 32-bit phone fits the seed.
                if (v.empty() || v[0] < '0' || v[0] > '9') throw std::invalid_argument("seed");
                std::size_t used = 0;
                const unsigned long long n = std::stoull(v, &used);
                if (used != v.size() || n > 0xffffffffULL) throw std::out_of_range("seed");
                o.seed = static_cast<std::uint32_t>(n);
                o.seed_given = true;
            } catch (...) {
                error = "--seed takes a whole number from 0 to 4294967295";
                return std::nullopt;
            }
        } else if (a == "--monkey") {
            if (!value(v)) return std::nullopt;
            try {
                std::size_t used = 0;
                o.monkey = std::stoll(v, &used);
                if (used != v.size() || o.monkey < 1) throw std::out_of_range("monkey");
            } catch (...) {
                error = "--monkey takes a number of events above 0";
                return std::nullopt;
            }
        } else {
            error = "unknown option \"" + a + "\"";
            return std::nullopt;
        }
    }
    if (o.monkey > 0 && (o.automation || !o.script.empty())) {
        error = "--monkey plays on its own, without --automation or --script";
        return std::nullopt;
    }
    if (o.monkey > 0) o.headless = true;
    if (o.automation && !o.script.empty()) {
        error = "--automation and --script cannot be used together";
        return std::nullopt;
    }
    return o;
}

}  // namespace eng
