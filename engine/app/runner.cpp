#include "engine/app/runner.hpp"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

#include "engine/app/engine.hpp"
#include "engine/app/monkey.hpp"
#include "engine/app/options.hpp"
#include "engine/app/signal_watch.hpp"
#include "engine/audio/sound_export.hpp"
#include "engine/automation/driver.hpp"
#include "engine/automation/script_summary.hpp"
#include "engine/base/frame_trace.hpp"
#include "engine/base/log.hpp"
#include "engine/base/memory.hpp"
#include "engine/storage/settings_writer.hpp"

namespace eng {
namespace {

int run_sound_export(const Options& options) {
    const std::string assets = options.assets_dir.empty() ? default_assets_dir() : options.assets_dir;
    const SoundExport result = export_sounds(assets + "/sounds", options.export_sounds);
    if (!result.error.empty()) {
        log().fatal(result.error);
        return 1;
    }
    std::printf("%zu sounds written to %s\n", result.written.size(), options.export_sounds.c_str());
    return 0;
}

// A monkey run: one summary line, status 1 on a finding. A frame that does not end within a
// minute is a hang; the watchdog reports it and ends the process, since the frame never returns.
int run_monkey(Engine& engine, const Options& options) {
    Monkey monkey(engine, monkey_scenes(engine), options.seed);
    std::atomic<bool> done{false};
    std::thread watchdog([&] {
        long long last = -1;
        auto since = std::chrono::steady_clock::now();
        while (!done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            const long long now = monkey.progress();
            if (now != last) {
                last = now;
                since = std::chrono::steady_clock::now();
            } else if (std::chrono::steady_clock::now() - since > std::chrono::seconds(60)) {
                std::printf("monkey: FOUND a hang: no frame ended for 60 s after frame %lld; seed %u\n", now, options.seed);
                std::fflush(stdout);
                std::_Exit(1);
            }
        }
    });
    const MonkeyReport report = monkey.run(options.monkey);
    done = true;
    watchdog.join();
    std::printf("%s\n", report.summary(options.seed).c_str());
    if (report.finding.empty()) return 0;
    std::fprintf(stderr, "replay: playground-helper --headless --monkey %lld --seed %u\nlast log lines:\n", options.monkey, options.seed);
    const auto& lines = log().lines();
    for (std::size_t i = lines.size() > 20 ? lines.size() - 20 : 0; i < lines.size(); ++i)
        std::fprintf(stderr, "  %s\n", lines[i].c_str());
    return 1;
}

// Runs driver commands from a stream until it ends or the driver quits; a script's answers are
// counted in `summary`.
void run_driver(Driver& driver, std::istream& in, ScriptSummary* summary = nullptr) {
    std::string line;
    std::size_t number = 0;
    while (!driver.quit_requested() && !SignalWatch::interrupted() && std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#') continue;
        const std::string answer = driver.handle(line);
        std::cout << answer << std::endl;
        if (summary) summary->add(number, line, answer);
    }
}

// Play in the window (or headless frames) until the game is over.
void run_interactive(GameSession& session) {
    while (!SignalWatch::interrupted() && session.frame())
        if (session.engine().paused()) SDL_Delay(50);  // in the background: little CPU
}

}  // namespace

int run_app(int argc, char** argv, const Program& program) {
    tune_allocator();  // before SDL, the GL driver or any worker thread allocates
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto options = parse_options(args, error);
    if (!options) {
        std::fprintf(stderr, "playground-helper: %s\n\n%s", error.c_str(), usage());
        return 2;
    }
    if (options->help) {
        std::fputs(usage(), stdout);
        return 0;
    }
    if (options->version) {
        std::printf("playground-helper %s\n", PLAYGROUND_VERSION);
        return 0;
    }
    if (!options->export_sounds.empty()) return run_sound_export(*options);
    if (options->headless) {
        // No device is touched headless; the dummy drivers keep SDL quiet.
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    // Stopped (and written) by the guard on every way out of the run.
    struct TraceGuard {
        bool on = FrameTrace::start_from_env();
        ~TraceGuard() { FrameTrace::stop(); }
    } trace;
    // Ended by a signal, the process first lets the settings writer finish what it was handed;
    // a save cut off all the same leaves the old file whole, as every save is a rename.
    const SignalWatch signals(SettingsWriter::finish_all);

    int status = 0;
    auto session = GameSession::start(*options, program, status);
    if (!session) return status;

    if (options->monkey > 0) {
        status = run_monkey(session->engine(), *options);
        session->engine().settings().flush();
        return status;
    }
    ScriptSummary script;
    if (options->automation) {
        run_driver(session->driver(), std::cin);
    } else if (!options->script.empty()) {
        std::ifstream in(options->script);
        if (!in) {
            log().fatal("cannot read script " + options->script);
            return 2;
        }
        run_driver(session->driver(), in, &script);
        std::fprintf(stderr, "%s\n", script.text().c_str());
        // A script in a window is a demo: the game stays up until it is closed, unless it quit.
        if (session->window() && !session->driver().quit_requested()) run_interactive(*session);
    } else {
        run_interactive(*session);
    }
    status = session->finish();
    return status == 0 && !script.all_ok() ? 1 : status;
}

}  // namespace eng
