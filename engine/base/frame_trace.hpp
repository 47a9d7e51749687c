#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// An opt-in record of slow frames, to find what a dropped frame spent its time on. Off unless
// PLAYGROUND_FRAME_TRACE names a file; then every frame longer than PLAYGROUND_FRAME_TRACE_MS
// (20 by default) becomes one JSON line there: its wall and main-thread CPU time, the time of
// each phase, the whole process's CPU time (workers included), the main thread's involuntary
// context switches (time taken by other programs) and what happened in it. Off, a phase costs
// one branch on a flag. Main thread only (the one that started it), except `note`, which any
// thread may call, and `TracePhase`, which records nothing on another thread.
class FrameTrace {
public:
    static bool on() { return on_.load(std::memory_order_relaxed); }
    // From the environment; true when tracing.
    static bool start_from_env();
    // Wall time in nanoseconds from any fixed start; tests hand in a clock they move themselves.
    using Clock = std::int64_t (*)();
    // Traces to `path` (empty: kept in memory, for tests) every frame over `threshold_ms`, timed
    // by `wall` (null: the steady clock). CPU times are always the system's.
    static void start(std::string path, double threshold_ms, Clock wall = nullptr);
    // Writes what is left and stops tracing.
    static void stop();

    static void note(std::string_view what);
    // The frames from this one to kOpeningFrames later open `scene`: the last line (at stop) gives
    // the longest of them, for each opening, beside every phase's time summed over the whole run.
    static void mark_opening(std::string_view scene);
    static constexpr std::uint64_t kOpeningFrames = 30;
    // Ends a frame: the time since the previous call is the frame's.
    static void frame_done();

    // The lines recorded and not yet written (with an empty path, all of them).
    [[nodiscard]] static std::vector<std::string> lines();

    static void begin_phase(const char* name);
    static void end_phase();

private:
    static inline std::atomic<bool> on_{false};
};

// Times the enclosing scope as one phase of the frame. Phases nest; the frame's top-level
// phases add up to its time, save what ran outside every phase.
class TracePhase {
public:
    explicit TracePhase(const char* name) : active_(FrameTrace::on()) {
        if (active_) FrameTrace::begin_phase(name);
    }
    ~TracePhase() {
        if (active_) FrameTrace::end_phase();
    }
    TracePhase(const TracePhase&) = delete;
    TracePhase& operator=(const TracePhase&) = delete;

private:
    bool active_;
};

}  // namespace eng
