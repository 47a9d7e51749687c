// Kills a process that is saving settings, again and again, at random moments. After every kill
// the file must parse with every other key intact, and the next start must read exactly what it
// holds. Two ways of saving are killed:
// - each change flushed (as going to the background does): the file holds the value of the last
//   flush done or of the one under way;
// - changes only handed to the settings writer, as the game makes them: the file never holds a
//   value older than one set 100 ms before the kill, nor older than it held 100 ms before it.
//   This one runs in shared memory where there is some: the 100 ms are the writer's to keep, and on
//   a busy machine a disk's fsync alone can take longer.
// Exit status 0 only when every kill was survived.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/storage/settings.hpp"

namespace fs = std::filesystem;

namespace {

constexpr int kFillerKeys = 40;                // a file of a few kB, so a torn write would show
constexpr std::int64_t kOnDiskWithinNs = 100'000'000;  // a value set is on disk 100 ms later
constexpr int kAsyncPauseUs = 200;             // between the changes of a writer that does not flush

std::int64_t now_ns() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

// What the writer tells the parent, through a pipe, before and after each change.
struct Record {
    char kind;  // 'S' started and read this value, 'B' begins setting it, 'D' its flush is done
    int value;
    std::int64_t at_ns;
};

void send(int fd, char kind, int value) {
    const Record r{kind, value, now_ns()};
    if (::write(fd, &r, sizeof r) != static_cast<ssize_t>(sizeof r)) std::_Exit(9);
}

[[noreturn]] void writer(const std::string& file, int fd, bool flush_each) {
    eng::Settings settings(file);
    send(fd, 'S', settings.get("counter"));
    for (int i = settings.get("counter") + 1;; ++i) {
        send(fd, 'B', i);
        settings.set("counter", i);
        if (flush_each) {
            settings.flush();
            send(fd, 'D', i);
        } else {
            ::usleep(kAsyncPauseUs);
        }
    }
}

// The file as a fresh start would find it: a JSON object with every filler key intact.
std::optional<int> check_file(const std::string& file, std::string& why) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        why = "the file is gone";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text.str());
    } catch (const std::exception& e) {
        why = std::string("the file does not parse: ") + e.what();
        return std::nullopt;
    }
    if (!doc.is_object() || !doc.contains("counter") || !doc["counter"].is_number_integer()) {
        why = "no counter in " + text.str();
        return std::nullopt;
    }
    for (int k = 0; k < kFillerKeys; ++k) {
        const auto& v = doc.value("filler." + std::to_string(k), nlohmann::json());
        if (v != k * 1000003) {
            why = "filler." + std::to_string(k) + " lost";
            return std::nullopt;
        }
    }
    return doc["counter"].get<int>();
}

// Takes in the writer's records until `until_ns` (for ever: -1) or the pipe's end.
void drain(int fd, std::vector<Record>& records, std::int64_t until_ns) {
    for (;;) {
        int timeout = -1;
        if (until_ns >= 0) {
            const std::int64_t left = until_ns - now_ns();
            if (left <= 0) return;
            timeout = static_cast<int>((left + 999'999) / 1'000'000);
        }
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, timeout) <= 0) continue;
        Record r{};
        if (::read(fd, &r, sizeof r) != static_cast<ssize_t>(sizeof r)) return;
        records.push_back(r);
    }
}

void sleep_until(std::int64_t at_ns) {
    const std::int64_t left = at_ns - now_ns();
    if (left > 0) {
        const timespec ts{static_cast<time_t>(left / 1'000'000'000), static_cast<long>(left % 1'000'000'000)};
        nanosleep(&ts, nullptr);
    }
}

int usage() {
    std::fputs("usage: settings_crash [--kills N] [--seed S] [--max-delay-ms MS] [--no-flush]\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int kills = 50;
    unsigned seed = 1;
    int max_delay_ms = -1;
    bool flush_each = true;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool has_value = i + 1 < argc;
        if (a == "--no-flush") flush_each = false;
        else if (a == "--kills" && has_value) kills = std::atoi(argv[++i]);
        else if (a == "--seed" && has_value) seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        else if (a == "--max-delay-ms" && has_value) max_delay_ms = std::atoi(argv[++i]);
        else return usage();
    }
    // Flushed changes are killed within 20 ms of the start, where most writes are; changes left to
    // the writer need longer runs for the 100 ms to mean anything.
    if (max_delay_ms < 0) max_delay_ms = flush_each ? 20 : 300;
    if (kills < 1) return usage();

    const fs::path base = !flush_each && fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "playground-settings-crash-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return 2;
    const std::string dir = pattern, file = dir + "/settings.json";
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::int64_t> delay(0, static_cast<std::int64_t>(max_delay_ms) * 1'000'000);

    {
        eng::Settings first(file);
        first.set("counter", 0);
        for (int k = 0; k < kFillerKeys; ++k) first.set("filler." + std::to_string(k), k * 1000003);
    }
    int expected = 0;  // what the next start must read
    long long changes = 0, checked_due = 0;
    for (int kill = 1; kill <= kills; ++kill) {
        int fds[2];
        if (::pipe(fds) != 0) return 2;
        const pid_t child = ::fork();
        if (child < 0) return 2;
        if (child == 0) {
            ::close(fds[0]);
            writer(file, fds[1], flush_each);
        }
        ::close(fds[1]);
        std::vector<Record> records;
        Record first{};
        if (::read(fds[0], &first, sizeof first) != static_cast<ssize_t>(sizeof first) || first.kind != 'S') {
            std::fprintf(stderr, "kill %d: the writer did not start\n", kill);
            return 1;
        }
        if (first.value != expected) {
            std::fprintf(stderr, "kill %d: the start read %d, the file held %d\n", kill, first.value, expected);
            return 1;
        }
        const std::int64_t kill_at = now_ns() + delay(random);
        // What the file held 100 ms before the kill (the start's value when the run is shorter).
        int held_before = expected;
        if (kill_at - kOnDiskWithinNs > now_ns()) {
            drain(fds[0], records, kill_at - kOnDiskWithinNs);
            std::string why;
            const std::optional<int> sample = check_file(file, why);
            if (!sample) {
                std::fprintf(stderr, "kill %d: while writing, %s\n", kill, why.c_str());
                return 1;
            }
            held_before = *sample;
        }
        drain(fds[0], records, kill_at);
        sleep_until(kill_at);
        const std::int64_t killed_at = now_ns();
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        drain(fds[0], records, -1);
        ::close(fds[0]);

        int begun = expected, done = expected, due = expected;
        for (const Record& r : records) {
            if (r.kind == 'B') begun = r.value;
            if (r.kind == 'D') done = r.value;
            if (r.kind == 'B' && r.at_ns <= killed_at - kOnDiskWithinNs) due = r.value;
        }
        changes += begun - expected;

        std::string why;
        const std::optional<int> held = check_file(file, why);
        if (!held) {
            std::fprintf(stderr, "kill %d: %s\n", kill, why.c_str());
            return 1;
        }
        if (flush_each && *held != done && *held != begun) {
            std::fprintf(stderr, "kill %d: the file holds %d; the last flush done was %d, the one under way %d\n", kill,
                         *held, done, begun);
            return 1;
        }
        if (!flush_each && (*held < due || *held < held_before || *held > begun)) {
            std::fprintf(stderr,
                         "kill %d: the file holds %d; set 100 ms before the kill: %d, on disk then: %d, set last: %d\n",
                         kill, *held, due, held_before, begun);
            return 1;
        }
        if (due > expected) ++checked_due;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().find(".bad-") != std::string::npos) {
                std::fprintf(stderr, "kill %d: the file was set aside as unreadable\n", kill);
                return 1;
            }
        expected = *held;
    }
    std::printf("settings crash test (%s, in %s): %d kills survived, %lld changes made, nothing torn or lost",
                flush_each ? "each change flushed" : "changes left to the writer", base.c_str(), kills, changes);
    if (!flush_each) std::printf("; %lld kills came over 100 ms after a change", checked_due);
    std::printf(" (seed %u)\n", seed);
    fs::remove_all(dir);
    return 0;
}
