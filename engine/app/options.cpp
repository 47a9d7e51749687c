/*
 * Turns the command line into an Options, or into one error sentence for the user. parse_options()
 * lets getopt_long walk the words by the kLong table, then sends an option with a value to
 * set_value() and one without to set_flag(); name_of() and unknown() help word the errors. The
 * first error ends the parse with nothing returned, so a caller gets no half-filled options. Rules
 * between options are checked after the walk, when all of them are known.
 */
#include "engine/app/options.hpp"

#include <getopt.h>

#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace eng {

// Shown both for --help and after a parse error. The text has no tie to the kLong table, so a new
// or changed option has to be written here as well.
const char* usage() {
    return "usage: playground-helper [--headless] [--scene NAME] [--data-dir DIR]\n"
           "                         [--assets DIR] [--seed N]\n"
           "                         [--automation | --script FILE | --monkey N]\n"
           "                         [--ads fill|fail|slow|none] [--offline] [--fullscreen]\n"
           "                         [--export-sounds DIR] [--verbose] [--help] [--version]\n"
           "\n"
           "A value goes after a space or an \"=\" (--scene Ground, --scene=Ground), an\n"
           "option may be shortened while it stays unambiguous (--head), and \"--\" ends\n"
           "the options.\n"
           "\n"
           "  --headless      no window; fixed 1/60 s frames as fast as the machine allows\n"
           "  --scene NAME    start in this scene instead of the boot scene\n"
           "  --data-dir DIR  where settings.json lives (default: the user's data folder)\n"
           "  --assets DIR    where the game's assets are (default: assets/ beside the\n"
           "                  executable, or PREFIX/share/playground-helper/assets when\n"
           "                  installed in PREFIX/bin)\n"
           "  --seed N        seed of the random source (default 1) and of the parental\n"
           "                  gate's sums (which otherwise follow the clock)\n"
           "  --automation    read driver commands on standard input, answer JSON lines\n"
           "  --script FILE   run driver commands from a file (paced in real time in a\n"
           "                  window); one summary line on stderr, exit status 1 if any\n"
           "                  line failed\n"
           "  --monkey N      play N random touches, drags, back keys and scene loads\n"
           "                  headless over every scene, print a summary line; exit status\n"
           "                  1 on anything crash-worthy (--seed S replays a run); settings\n"
           "                  stay in memory unless --data-dir is given; not with\n"
           "                  --automation or --script\n"
           "  --ads MODE      simulated ads: fill (default), fail, slow or none\n"
           "  --offline       behave as if the internet were unreachable\n"
           "  --fullscreen    start in full screen (F11 toggles)\n"
           "  --export-sounds DIR\n"
           "                  write every synthesised sound to DIR as a WAV file, then exit\n"
           "  --verbose       write every log line on stderr, not only warnings and errors\n"
           "  --help          print this and exit\n"
           "  --version       print the version and exit\n";
}

namespace {

// The long options, in getopt_long's form; ids above any character, so a short option's error
// (optopt is the character) never reads as a long one.
enum Id : int {
    // kHeadless must stay the lowest id: parse_options() recognises a long option by optopt >=
    // kHeadless.
    kHeadless = 1000, kScene, kDataDir, kAssets, kSeed, kAutomation, kScript, kMonkey, kAds, kOffline,
    kFullscreen, kExportSounds, kVerbose, kHelp, kVersion
};
// The null third field makes getopt_long return the id in the fourth. The second decides the
// route: required_argument leads to set_value(), no_argument to set_flag(), so a new option needs
// an id, a row here and a case in the matching function. The last row ends the table, as
// getopt_long is given no length.
constexpr option kLong[] = {
    {"headless", no_argument, nullptr, kHeadless},
    {"scene", required_argument, nullptr, kScene},
    {"data-dir", required_argument, nullptr, kDataDir},
    {"assets", required_argument, nullptr, kAssets},
    {"seed", required_argument, nullptr, kSeed},
    {"automation", no_argument, nullptr, kAutomation},
    {"script", required_argument, nullptr, kScript},
    {"monkey", required_argument, nullptr, kMonkey},
    {"ads", required_argument, nullptr, kAds},
    {"offline", no_argument, nullptr, kOffline},
    {"fullscreen", no_argument, nullptr, kFullscreen},
    {"export-sounds", required_argument, nullptr, kExportSounds},
    {"verbose", no_argument, nullptr, kVerbose},
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};

// Gives the full name even when the user shortened it: "--see" without a value is reported as
// --seed. A short option is not in the table; its id is the character itself.
std::string name_of(int id) {
    for (const option& o : kLong)
        if (o.name && o.val == id) return std::string("--") + o.name;
    return id == 'h' ? "-h" : "-" + std::string(1, static_cast<char>(id));
}

// An option nobody has, or an abbreviation of several ("--s": --scene, --seed, --script).
std::string unknown(const std::string& arg) {
    // The value is cut off before comparing: "--s=1" is looked up as "--s". Without an "=" the
    // whole word stays.
    const std::string typed = arg.substr(0, arg.find('='));
    std::string matches;
    int count = 0;
    // A bare "--" is kept out, as every name would match it.
    if (typed.size() > 2 && typed.rfind("--", 0) == 0)
        for (const option& o : kLong)
            if (o.name && std::string_view(o.name).rfind(std::string_view(typed).substr(2), 0) == 0) {
                // "--a" collects "--assets, --automation, --ads", in table order.
                matches += (count++ ? ", --" : "--") + std::string(o.name);
            }
    if (count > 1) return "ambiguous option \"" + typed + "\" (" + matches + ")";
    return "unknown option \"" + arg + "\"";
}

bool set_value(Options& o, int id, const std::string& v, std::string& error) {
    switch (id) {
        // Names and paths are taken as typed and not looked up here. "--scene=" is allowed and
        // means the boot scene, as if left out.
        case kScene: o.scene = v; return true;
        case kDataDir: o.data_dir = v; return true;
        case kAssets: o.assets_dir = v; return true;
        case kScript: o.script = v; return true;
        case kExportSounds: o.export_sounds = v; return true;
        case kAds:
            // Stored before it is checked; on false parse_options() drops the whole Options, so a
            // wrong mode does not get out.
            o.ads = v;
            if (v == "fill" || v == "fail" || v == "slow" || v == "none") return true;
            error = "--ads takes fill, fail, slow or none, not \"" + v + "\"";
            return false;
        case kSeed:
            try {
                // stoull takes "-1" as its largest value, which on a 32-bit phone fits the seed.
                if (v.empty() || v[0] < '0' || v[0] > '9') throw std::invalid_argument("seed");
                // stoull stops at the first character that is no digit and tells how far it got:
                // "12abc" gives 12 with used 2 of 5, which the check below refuses. That check
                // also stops 4294967296, one past 32 bits; a number too big for stoull itself
                // throws and ends in the same catch.
                std::size_t used = 0;
                const unsigned long long n = std::stoull(v, &used);
                if (used != v.size() || n > 0xffffffffULL) throw std::out_of_range("seed");
                o.seed = static_cast<std::uint32_t>(n);
                // "--seed 1" and no --seed leave the same number, so this flag alone tells them
                // apart.
                o.seed_given = true;
                return true;
            } catch (...) {
                error = "--seed takes a whole number from 0 to 4294967295";
                return false;
            }
        case kMonkey:
            try {
                std::size_t used = 0;
                // stoll takes a sign, so "-5" is read and then refused by the lower limit, as is
                // 0, which in Options means no monkey run. "1e6" stops after the 1 and is refused
                // too, not taken for one event.
                o.monkey = std::stoll(v, &used);
                if (used != v.size() || o.monkey < 1) throw std::out_of_range("monkey");
                return true;
            } catch (...) {
                error = "--monkey takes a number of events above 0";
                return false;
            }
        default: return false;
    }
}

// These options can just switch something on, so repeating one changes nothing.
void set_flag(Options& o, int id) {
    switch (id) {
        case kHeadless: o.headless = true; break;
        case kAutomation: o.automation = true; break;
        case kOffline: o.offline = true; break;
        case kFullscreen: o.fullscreen = true; break;
        case kVerbose: o.verbose = true; break;
        // The short -h arrives as its own character and shares the case of --help.
        case 'h':
        case kHelp: o.help = true; break;
        case kVersion: o.version = true; break;
        default: break;
    }
}

}  // namespace

// GNU style through getopt_long: "--scene Ground" or "--scene=Ground", unambiguous abbreviations,
// and "--" to end the options (the game takes no other arguments).
std::optional<Options> parse_options(const std::vector<std::string>& args, std::string& error) {
    // getopt_long may reorder its argv, so it gets copies; argv[0] is the program's name.
    std::vector<std::string> words{"playground-helper"};
    // All words go in before any pointer is taken: a vector that grows moves its strings, and
    // pointers into them would be left dangling.
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    // The list ends in a null pointer, as main's does; argc does not count it.
    argv.push_back(nullptr);
    const int argc = static_cast<int>(words.size());

    Options o;
    // The opt variables are globals of the C library, so two parses must not run at the same time.
    opterr = 0;  // the errors below say it in the game's words
    optind = 0;  // a fresh scan every call (0 also resets the parser's own state)
    int id = 0;
    // The leading ":" in ":h" makes a missing value come back as ':' instead of '?', which tells
    // the two errors below apart. -1 means no options are left.
    while ((id = getopt_long(argc, argv.data(), ":h", kLong, nullptr)) != -1) {
        // After a long option, optind is already past it, and past its value if that was a
        // separate word; one step back is the last word used.
        const std::string arg = argv[static_cast<std::size_t>(optind - 1)];
        if (id == '?') {
            // For a known option given a value it does not take, optopt holds its id:
            // "--headless=1" is answered with "--headless takes no value". For an unknown or
            // ambiguous long one it is below kHeadless, and unknown() looks at the word itself.
            error = optopt >= kHeadless ? name_of(optopt) + " takes no value" : unknown(arg);
            return std::nullopt;
        }
        if (id == ':') {
            // Reached when the option is the last word, such as a closing "--seed": there is
            // nothing left to take as its value.
            error = name_of(optopt) + " needs a value";
            return std::nullopt;
        }
        // A null optarg marks an option without a value, and so chooses between set_flag() and
        // set_value().
        if (!optarg) {
            set_flag(o, id);
            continue;
        }
        // "--scene --headless" is a forgotten value, not a scene named "--headless"; a value that
        // really starts so goes after an "=".
        const bool separate = optarg == argv[static_cast<std::size_t>(optind - 1)];
        // With "--scene Ground" optarg is the start of its own word; with "--scene=Ground" it
        // points behind the "=" inside the word, so the addresses differ. One dash is let through:
        // "--seed -1" goes on to set_value(), which refuses it with its own message.
        if (separate && std::string_view(optarg).rfind("--", 0) == 0) {
            error = name_of(id) + " needs a value";
            return std::nullopt;
        }
        // The value is copied into a std::string on the way in, so Options keeps no pointer into
        // words, which ends with this call.
        if (!set_value(o, id, optarg, error)) return std::nullopt;
    }
    // Words after "--" and words that are no options are left from optind on. In "Ground
    // --headless" getopt_long normally reads the flag first; then "Ground" is refused.
    if (optind < argc) {
        error = std::string("unexpected argument \"") + argv[static_cast<std::size_t>(optind)] + "\" (the game takes options only)";
        return std::nullopt;
    }
    // Checked after the loop, so the order on the command line does not matter.
    if (o.monkey > 0 && (o.automation || !o.script.empty())) {
        error = "--monkey plays on its own, without --automation or --script";
        return std::nullopt;
    }
    // run_app() picks SDL's dummy drivers by headless alone, so --monkey has to set it too.
    if (o.monkey > 0) o.headless = true;
    // run_app() feeds the driver from one stream, standard input or the file; with both set it
    // would pass over the script.
    if (o.automation && !o.script.empty()) {
        error = "--automation and --script cannot be used together";
        return std::nullopt;
    }
    return o;
}

}  // namespace eng
