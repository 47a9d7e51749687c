// Preloaded into a program (LD_PRELOAD) to see its frames from outside: every SDL_RenderPresent
// is stamped on the monotonic clock and the stamps are written, one per line in nanoseconds, to
// $PRESENT_PROBE_LOG when the program ends. With $PRESENT_PROBE_EXIT_AFTER=N the program stops
// right after its Nth present, so a cold start is timed to the first picture and no further.
// With $PRESENT_PROBE_MEMORY the program's own peak and last resident memory (VmHWM, VmRSS of
// /proc/self/status) are written there when it ends normally: the program's own figures, not a
// parent's, which a wait4 would fold in.
#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

long long now_ns() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

struct Stamps {
    std::vector<long long> at;
    long exit_after = 0;
    Stamps() {
        at.reserve(1 << 16);
        if (const char* n = std::getenv("PRESENT_PROBE_EXIT_AFTER")) exit_after = std::atol(n);
    }
    void write() const {
        const char* path = std::getenv("PRESENT_PROBE_LOG");
        if (!path) return;
        if (FILE* f = std::fopen(path, "w")) {
            for (long long t : at) std::fprintf(f, "%lld\n", t);
            std::fclose(f);
        }
    }
    ~Stamps() { write(); }
};

Stamps& stamps() {
    static Stamps s;
    return s;
}

struct MemoryAtExit {
    ~MemoryAtExit() {
        const char* path = std::getenv("PRESENT_PROBE_MEMORY");
        if (!path) return;
        FILE* in = std::fopen("/proc/self/status", "r");
        if (!in) return;
        FILE* out = std::fopen(path, "w");
        char line[256];
        while (out && std::fgets(line, sizeof line, in))
            if (std::strncmp(line, "VmHWM:", 6) == 0 || std::strncmp(line, "VmRSS:", 6) == 0) std::fputs(line, out);
        if (out) std::fclose(out);
        std::fclose(in);
    }
} memory_at_exit;

}  // namespace

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    using Present = void (*)(SDL_Renderer*);
    static const auto real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    real(renderer);
    Stamps& s = stamps();
    s.at.push_back(now_ns());
    if (s.exit_after > 0 && static_cast<long>(s.at.size()) >= s.exit_after) {
        s.write();
        _exit(0);  // the picture is out; tearing down is not part of a start
    }
}
