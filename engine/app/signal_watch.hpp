#pragma once
#include <functional>
#include <thread>

namespace eng {

// SIGINT and SIGTERM end the run wherever it is. The handler only marks the run interrupted and
// wakes a watcher thread; the main loop sees the mark and ends as usual (saving settings). If the
// run has not ended `grace_ms` later (the main thread waits in a read, or in a long step), or a
// second signal comes, the watcher calls `before_forced_exit` (which must be safe from any
// thread: finishing the settings writes under way) and ends the process by the signal itself.
// One at a time; made before the run starts, destroyed when it has ended.
class SignalWatch {
public:
    explicit SignalWatch(std::function<void()> before_forced_exit, int grace_ms = 2000);
    ~SignalWatch();
    SignalWatch(const SignalWatch&) = delete;
    SignalWatch& operator=(const SignalWatch&) = delete;

    static bool interrupted();

private:
    void watch();

    std::function<void()> before_forced_exit_;
    int grace_ms_;
    std::thread watcher_;
};

}  // namespace eng
