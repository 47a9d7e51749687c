#include "engine/app/signal_watch.hpp"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>

namespace eng {
namespace {

// The handler's whole work: a mark and one byte down a pipe, both safe inside a handler.
std::atomic<bool> g_interrupted{false};
int g_wake[2] = {-1, -1};
constexpr char kRunEnded = 0;

void on_signal(int sig) {
    g_interrupted.store(true);
    const int saved = errno;
    const char byte = static_cast<char>(sig);
    (void)!::write(g_wake[1], &byte, 1);
    errno = saved;
}

// The next byte, waiting at most `timeout_ms` (-1: for ever); -1 when none came.
int next_byte(int timeout_ms) {
    pollfd p{g_wake[0], POLLIN, 0};
    for (;;) {
        const int n = ::poll(&p, 1, timeout_ms);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return -1;
        char byte = 0;
        const ssize_t got = ::read(g_wake[0], &byte, 1);
        if (got < 0 && errno == EINTR) continue;
        return got == 1 ? static_cast<unsigned char>(byte) : -1;
    }
}

}  // namespace

SignalWatch::SignalWatch(std::function<void()> before_forced_exit, int grace_ms)
    : before_forced_exit_(std::move(before_forced_exit)), grace_ms_(grace_ms) {
    g_interrupted = false;
    if (::pipe2(g_wake, O_CLOEXEC) != 0) {
        std::perror("playground-helper: no pipe for signals");
        return;
    }
    watcher_ = std::thread([this] { watch(); });
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // every other thread's calls go on as if nothing came
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

SignalWatch::~SignalWatch() {
    if (!watcher_.joinable()) return;
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    const char ended = kRunEnded;
    (void)!::write(g_wake[1], &ended, 1);
    watcher_.join();
    ::close(g_wake[0]);
    ::close(g_wake[1]);
    g_wake[0] = g_wake[1] = -1;
}

bool SignalWatch::interrupted() { return g_interrupted.load(); }

void SignalWatch::watch() {
    const int sig = next_byte(-1);
    if (sig <= 0) return;  // the run ended first
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(grace_ms_);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) break;
        const int next = next_byte(static_cast<int>(left));
        if (next == kRunEnded) return;
        if (next > 0) break;  // asked twice: at once
    }
    if (before_forced_exit_) before_forced_exit_();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
    std::_Exit(128 + sig);  // the signal was not the end after all
}

}  // namespace eng
