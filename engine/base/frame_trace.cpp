/*
 * Gathers timings for the frame in progress in one process-wide state and turns slow frames into
 * JSON lines. Starting a trace fixes the clock, the threshold and the owning thread; phases then
 * push and pop a stack of open entries whose times add up in the frame's totals. Ending a frame
 * folds those totals into the run's, formats a line if the frame was over the threshold, and
 * resets the per-frame part for the next one. Stopping appends a summary line and flushes the
 * buffer to the file. Notes alone cross threads, under their own mutex.
 */
#include "engine/base/frame_trace.hpp"

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

namespace eng {
namespace {

constexpr double kDefaultThresholdMs = 20.0;
constexpr std::size_t kNotesPerFrame = 40;
// Lines wait in memory so that most slow frames cost no file access. The write happens before the
// next frame's clock starts, so its time is charged to no frame.
constexpr std::size_t kLinesBeforeWrite = 2000;

std::int64_t steady_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// With a CPU-time clock the value stands still while the thread sleeps, so a frame with high wall
// time and low CPU time was waiting or preempted.
std::int64_t clock_ns(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

struct Switches {
    long involuntary = 0;
    long voluntary = 0;
};

// The counters only grow, so a frame's share is the difference between two calls. Without
// RUSAGE_THREAD they cover the whole process instead of the calling thread.
Switches thread_switches() {
    rusage u{};
#ifdef RUSAGE_THREAD
    getrusage(RUSAGE_THREAD, &u);
#else
    getrusage(RUSAGE_SELF, &u);
#endif
    return {u.ru_nivcsw, u.ru_nvcsw};
}

// Runnable and total threads on the machine right now: "0.52 0.58 0.59 3/1234 5678".
std::string machine_runnable() {
    std::ifstream in("/proc/loadavg");
    std::string a, b, c, running;
    if (!(in >> a >> b >> c >> running)) return "";
    return running;
}

// Makes text fit inside a JSON string: quotes and backslashes get a backslash, and control
// characters such as a newline become a space, so a record stays on one line.
std::string escaped(std::string_view s) {
    std::string out;
    for (char ch : s) {
        if (ch == '"' || ch == '\\') out += '\\';
        if (static_cast<unsigned char>(ch) < 0x20) {
            out += ' ';
            continue;
        }
        out += ch;
    }
    return out;
}

// Nanoseconds to milliseconds with two decimals: 16666667 gives "16.67".
std::string ms(std::int64_t ns) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(ns) / 1e6);
    return buf;
}

std::string seconds(std::int64_t ns) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(ns) / 1e9);
    return buf;
}

struct PhaseTotal {
    std::string key;  // "draw>upload" for a phase inside "draw"
    std::int64_t wall = 0;
    std::int64_t cpu = 0;
    int count = 0;
};

struct Opening {
    std::string scene;
    std::uint64_t frame = 0;  // the frame the scene loaded in
    std::int64_t at = 0;
    std::int64_t longest = 0;
    std::uint64_t longest_frame = 0;
};

// Holds an index rather than a pointer because the totals vector may reallocate when a nested
// phase adds an entry.
struct Open {
    std::size_t total;  // index into the frame's totals
    std::int64_t wall0;
    std::int64_t cpu0;
};

struct State {
    FrameTrace::Clock wall_ns = steady_ns;
    std::string path;
    std::int64_t threshold_ns = 0;
    std::int64_t started = 0;
    std::int64_t frame_start = 0;
    std::int64_t frame_cpu0 = 0;
    std::int64_t frame_proc0 = 0;
    Switches frame_switches;
    std::uint64_t frames = 0;
    std::uint64_t slow = 0;
    std::vector<PhaseTotal> totals;
    std::vector<PhaseTotal> run_totals;  // every frame's, slow or not
    // Phases are the tracing thread's: one a worker enters (a log line it writes) is not.
    std::atomic<std::thread::id> owner;
    std::vector<Opening> openings;
    std::vector<Open> open;
    // Guards `notes` and `notes_dropped` only; the rest of the state is not covered by it.
    std::mutex notes_lock;  // notes may come from workers
    std::vector<std::string> notes;
    std::size_t notes_dropped = 0;
    std::vector<std::string> lines;

    void reset_frame() {
        frame_start = wall_ns();
        frame_cpu0 = clock_ns(CLOCK_THREAD_CPUTIME_ID);
        frame_proc0 = clock_ns(CLOCK_PROCESS_CPUTIME_ID);
        frame_switches = thread_switches();
        // A phase still open (one that spans frames) goes on counting in the new frame.
        std::vector<PhaseTotal> carried;
        for (Open& o : open) {
            carried.push_back({totals[o.total].key});
            o.total = carried.size() - 1;
            o.wall0 = frame_start;
            o.cpu0 = frame_cpu0;
        }
        // Replaced only after the loop, which still reads the keys through the old indices.
        totals = std::move(carried);
        std::lock_guard<std::mutex> hold(notes_lock);
        notes.clear();
        notes_dropped = 0;
    }

    void write() {
        if (path.empty() || lines.empty()) return;
        if (std::FILE* f = std::fopen(path.c_str(), "a")) {
            for (const std::string& l : lines) std::fprintf(f, "%s\n", l.c_str());
            std::fclose(f);
        }
        // Cleared even when the file could not be opened, so the buffer does not keep growing.
        // With an empty path the early return leaves the lines in place for lines().
        lines.clear();
    }
};

State& state() {
    static State s;
    return s;
}

}  // namespace

bool FrameTrace::start_from_env() {
    const char* path = std::getenv("PLAYGROUND_FRAME_TRACE");
    if (!path || !*path) return false;
    double threshold = kDefaultThresholdMs;
    if (const char* t = std::getenv("PLAYGROUND_FRAME_TRACE_MS")) {
        char* end = nullptr;
        const double v = std::strtod(t, &end);
        // Text that is not a number, or a negative one, keeps the default: "abc" and "-5" both
        // leave 20 ms. Zero is accepted and records each frame that took any measurable time.
        if (end != t && v >= 0) threshold = v;
    }
    // Needed because write() appends; otherwise a new run would continue the old file.
    std::remove(path);  // one run per file
    start(path, threshold);
    return true;
}

void FrameTrace::start(std::string path, double threshold_ms, Clock wall) {
    State& s = state();
    // Set before anything reads the time: `started` and reset_frame() must use the same clock as
    // later frames.
    s.wall_ns = wall ? wall : steady_ns;
    s.path = std::move(path);
    s.threshold_ns = static_cast<std::int64_t>(threshold_ms * 1e6);
    s.started = s.wall_ns();
    s.frames = 0;
    s.slow = 0;
    s.lines.clear();
    // Must be emptied before reset_frame(), which would otherwise carry phases of an earlier trace
    // into this one.
    s.open.clear();
    s.run_totals.clear();
    s.owner = std::this_thread::get_id();
    s.openings.clear();
    s.reset_frame();
    on_ = true;
}

void FrameTrace::stop() {
    if (!on()) return;
    // A frame still in progress is not ended here, so the summary covers finished frames only.
    on_ = false;
    State& s = state();
    std::ostringstream line;
    line << "{\"frames\":" << s.frames << ",\"slow\":" << s.slow << ",\"threshold_ms\":" << ms(s.threshold_ns)
         << ",\"run_phases\":{";
    for (std::size_t i = 0; i < s.run_totals.size(); ++i) {
        const PhaseTotal& t = s.run_totals[i];
        line << (i ? "," : "") << "\"" << escaped(t.key) << "\":[" << ms(t.wall) << "," << ms(t.cpu) << "," << t.count
             << "]";
    }
    line << "},\"openings\":[";
    for (std::size_t i = 0; i < s.openings.size(); ++i) {
        const Opening& o = s.openings[i];
        line << (i ? "," : "") << "{\"scene\":\"" << escaped(o.scene) << "\",\"frame\":" << o.frame
             << ",\"at_s\":" << seconds(o.at - s.started) << ",\"longest_ms\":" << ms(o.longest)
             << ",\"longest_frame\":" << o.longest_frame << "}";
    }
    line << "]}";
    s.lines.push_back(line.str());
    s.write();
}

void FrameTrace::mark_opening(std::string_view scene) {
    if (!on()) return;
    State& s = state();
    // `frames` counts finished frames, so the one in progress is one more: marked after 10
    // finished frames, the opening belongs to frame 11.
    s.openings.push_back({std::string(scene), s.frames + 1, s.wall_ns()});
}

void FrameTrace::note(std::string_view what) {
    if (!on()) return;
    State& s = state();
    std::lock_guard<std::mutex> hold(s.notes_lock);
    if (s.notes.size() < kNotesPerFrame) s.notes.emplace_back(what);
    else ++s.notes_dropped;
}

void FrameTrace::begin_phase(const char* name) {
    State& s = state();
    if (std::this_thread::get_id() != s.owner.load(std::memory_order_relaxed)) return;
    // The parent's full key is the prefix, so the same name under different parents is summed
    // apart. Entering a key again in the same frame reuses its entry and adds to it.
    std::string key = s.open.empty() ? std::string(name) : s.totals[s.open.back().total].key + ">" + name;
    std::size_t i = 0;
    while (i < s.totals.size() && s.totals[i].key != key) ++i;
    if (i == s.totals.size()) s.totals.push_back({std::move(key)});
    s.open.push_back({i, s.wall_ns(), clock_ns(CLOCK_THREAD_CPUTIME_ID)});
}

void FrameTrace::end_phase() {
    State& s = state();
    if (std::this_thread::get_id() != s.owner.load(std::memory_order_relaxed)) return;
    if (s.open.empty()) return;  // tracing began inside this phase
    const Open o = s.open.back();
    s.open.pop_back();
    PhaseTotal& t = s.totals[o.total];
    t.wall += s.wall_ns() - o.wall0;
    t.cpu += clock_ns(CLOCK_THREAD_CPUTIME_ID) - o.cpu0;
    ++t.count;
}

void FrameTrace::frame_done() {
    if (!on()) return;
    State& s = state();
    ++s.frames;
    const std::int64_t now = s.wall_ns();
    const std::int64_t wall = now - s.frame_start;
    if (!s.openings.empty()) {
        Opening& o = s.openings.back();
        // Only the latest opening is tracked, so a new one ends the watch on the one before. An
        // opening at frame 11 takes in frames 11 to 41, its loading frame included.
        if (s.frames <= o.frame + kOpeningFrames && wall > o.longest) {
            o.longest = wall;
            o.longest_frame = s.frames;
        }
    }
    for (const PhaseTotal& t : s.totals) {  // a phase still open counts once it ends
        if (t.count == 0) continue;
        // Matched by key, since an entry's index differs from frame to frame. Three frames with
        // "draw" at 4 ms each give 12 ms and a count of 3.
        auto it = std::find_if(s.run_totals.begin(), s.run_totals.end(), [&](const PhaseTotal& r) { return r.key == t.key; });
        if (it == s.run_totals.end()) {
            s.run_totals.push_back({t.key});
            it = std::prev(s.run_totals.end());
        }
        it->wall += t.wall;
        it->cpu += t.cpu;
        it->count += t.count;
    }
    if (wall > s.threshold_ns) {
        const std::int64_t cpu_now = clock_ns(CLOCK_THREAD_CPUTIME_ID);
        // Added after the run totals were summed, so these shares appear in this frame's line
        // alone. reset_frame() then restarts each open phase's clocks, which keeps the time from
        // being counted again in the next frame.
        for (const Open& o : s.open) {  // still running: its share of this frame so far
            s.totals[o.total].wall += now - o.wall0;
            s.totals[o.total].cpu += cpu_now - o.cpu0;
            ++s.totals[o.total].count;
        }
        ++s.slow;
        const std::int64_t cpu = clock_ns(CLOCK_THREAD_CPUTIME_ID) - s.frame_cpu0;
        const std::int64_t proc = clock_ns(CLOCK_PROCESS_CPUTIME_ID) - s.frame_proc0;
        const Switches sw = thread_switches();
        std::int64_t inside = 0;
        std::ostringstream line;
        line << "{\"frame\":" << s.frames << ",\"at_s\":" << seconds(s.frame_start - s.started)
             << ",\"ms\":" << ms(wall) << ",\"cpu_ms\":" << ms(cpu) << ",\"process_cpu_ms\":" << ms(proc)
             << ",\"preempted\":" << (sw.involuntary - s.frame_switches.involuntary)
             << ",\"waits\":" << (sw.voluntary - s.frame_switches.voluntary) << ",\"runnable\":\""
             << machine_runnable() << "\",\"phases\":{";
        for (std::size_t i = 0; i < s.totals.size(); ++i) {
            const PhaseTotal& t = s.totals[i];
            // Only top-level phases count, as a nested one's time is already within its parent's.
            // In a 12 ms frame with "draw" at 8 ms and "draw>upload" at 3 ms, 4 ms are outside.
            if (t.key.find('>') == std::string::npos) inside += t.wall;
            line << (i ? "," : "") << "\"" << escaped(t.key) << "\":[" << ms(t.wall) << "," << ms(t.cpu) << ","
                 << t.count << "]";
        }
        line << "},\"outside_ms\":" << ms(wall - inside) << ",\"notes\":[";
        {
            // The scope ends before reset_frame(), which takes the same non-recursive mutex and
            // would deadlock if it were still held.
            std::lock_guard<std::mutex> hold(s.notes_lock);
            for (std::size_t i = 0; i < s.notes.size(); ++i)
                line << (i ? "," : "") << "\"" << escaped(s.notes[i]) << "\"";
            if (s.notes_dropped) line << (s.notes.empty() ? "" : ",") << "\"+" << s.notes_dropped << " more\"";
        }
        line << "]}";
        s.lines.push_back(line.str());
        if (s.lines.size() >= kLinesBeforeWrite) s.write();
    }
    // Reads the clock afresh instead of reusing `now`, so the time spent building and writing the
    // line does not lengthen the next frame.
    s.reset_frame();
}

std::vector<std::string> FrameTrace::lines() { return state().lines; }

}  // namespace eng
