#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct SDL_Surface;

namespace eng {

// SVG rasterisation on worker threads. A job is an SVG text and the pixel width to make it at;
// the result is a surface, which only the main thread turns into a texture. A job wanted at once
// is taken off the queue and done by the caller, or waited for if a worker has it already. With
// no workers, queued jobs are done only by run_one() (between frames) or when wanted at once.
class RasterPool {
public:
    using Key = std::uint64_t;  // the caller's name for a job
    explicit RasterPool(int workers);
    ~RasterPool();
    RasterPool(const RasterPool&) = delete;
    RasterPool& operator=(const RasterPool&) = delete;

    void submit(Key key, std::string svg, int width);
    [[nodiscard]] bool has(Key key) const;
    // Finished, so finish() will not rasterise or wait.
    [[nodiscard]] bool done(Key key) const;
    // The finished surface (the caller owns it; null if the SVG did not decode), doing or
    // waiting for the job as needed. The job must have been submitted.
    [[nodiscard]] SDL_Surface* finish(Key key);
    // Drops one job, whatever its state (a running one is freed when it ends).
    void cancel(Key key);
    // Drops every job: queued ones are not done, finished surfaces are freed, running ones are
    // freed when they end.
    void cancel_all();
    // Does the oldest queued job on this thread; false when none was queued.
    bool run_one();

    // An SVG rasterised here and now at `width` pixels (null if it does not decode), marked
    // with what it found of its opacity (measure_opacity).
    static SDL_Surface* rasterise(const std::string& svg, int width);

private:
    struct Job {
        std::string svg;
        int width = 0;
        enum class State { Queued, Running, Done } state = State::Queued;
        SDL_Surface* surface = nullptr;
        bool cancelled = false;
    };
    void work();
    // Takes the first queued job and makes it, the lock let go meanwhile; `lock` holds m_.
    void run_front(std::unique_lock<std::mutex>& lock);

    mutable std::mutex m_;
    std::condition_variable work_cv_, done_cv_;
    std::map<Key, std::shared_ptr<Job>> jobs_;
    std::deque<Key> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace eng
