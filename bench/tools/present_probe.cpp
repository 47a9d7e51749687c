// Preloaded into a program (LD_PRELOAD) to see its frames from outside: every SDL_RenderPresent
// is stamped on the monotonic clock and the stamps are written, one per line in nanoseconds, to
// $PRESENT_PROBE_LOG when the program ends. With $PRESENT_PROBE_EXIT_AFTER=N the program stops
// right after its Nth present, so a cold start is timed to the first picture and no further.
#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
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
