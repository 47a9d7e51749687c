// Kills a process that is writing settings, again and again, at random moments. After every kill
// the file must parse and hold the value before or after the write under way, and the next start
// must read exactly that. Exit status 0 only when every kill was survived.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "engine/storage/settings.hpp"

namespace fs = std::filesystem;

namespace {

constexpr int kFillerKeys = 40;  // a file of a few kB, so a torn write would show

// What the writer tells the parent, through a pipe, before and after each write.
struct Record {
    char kind;  // 'S' started and read this value, 'B' begins writing it, 'D' done
    int value;
};

void send(int fd, char kind, int value) {
    const Record r{kind, value};
    if (::write(fd, &r, sizeof r) != static_cast<ssize_t>(sizeof r)) std::_Exit(9);
}

[[noreturn]] void writer(const std::string& file, int fd) {
    eng::Settings settings(file);
    send(fd, 'S', settings.get("counter"));
    for (int i = settings.get("counter") + 1;; ++i) {
        send(fd, 'B', i);
        settings.set("counter", i);
        send(fd, 'D', i);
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

int usage() {
    std::fputs("usage: settings_crash [--kills N] [--seed S] [--max-delay-ms MS]\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int kills = 50;
    unsigned seed = 1;
    int max_delay_us = 20000;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--kills") kills = std::atoi(argv[i + 1]);
        else if (a == "--seed") seed = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
        else if (a == "--max-delay-ms") max_delay_us = std::atoi(argv[i + 1]) * 1000;
        else return usage();
    }
    if (argc % 2 == 0 || kills < 1 || max_delay_us < 0) return usage();

    std::string pattern = (fs::temp_directory_path() / "playground-settings-crash-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return 2;
    const std::string dir = pattern, file = dir + "/settings.json";
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delay(0, max_delay_us);

    {
        eng::Settings first(file);
        first.set("counter", 0);
        for (int k = 0; k < kFillerKeys; ++k) first.set("filler." + std::to_string(k), k * 1000003);
    }
    int expected = 0;  // what the next start must read
    long long writes = 0;
    for (int kill = 1; kill <= kills; ++kill) {
        int fds[2];
        if (::pipe(fds) != 0) return 2;
        const pid_t child = ::fork();
        if (child < 0) return 2;
        if (child == 0) {
            ::close(fds[0]);
            writer(file, fds[1]);
        }
        ::close(fds[1]);
        Record first{};
        if (::read(fds[0], &first, sizeof first) != static_cast<ssize_t>(sizeof first) || first.kind != 'S') {
            std::fprintf(stderr, "kill %d: the writer did not start\n", kill);
            return 1;
        }
        if (first.value != expected) {
            std::fprintf(stderr, "kill %d: the start read %d, the file held %d\n", kill, first.value, expected);
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);

        int begun = expected, done = expected;
        Record r{};
        while (::read(fds[0], &r, sizeof r) == static_cast<ssize_t>(sizeof r)) {
            if (r.kind == 'B') begun = r.value;
            if (r.kind == 'D') done = r.value;
        }
        ::close(fds[0]);
        writes += done - expected;

        std::string why;
        const std::optional<int> held = check_file(file, why);
        if (!held) {
            std::fprintf(stderr, "kill %d: %s\n", kill, why.c_str());
            return 1;
        }
        if (*held != done && *held != begun) {
            std::fprintf(stderr, "kill %d: the file holds %d; the last write done was %d, the one under way %d\n", kill,
                         *held, done, begun);
            return 1;
        }
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().find(".bad-") != std::string::npos) {
                std::fprintf(stderr, "kill %d: the file was set aside as unreadable\n", kill);
                return 1;
            }
        expected = *held;
    }
    std::printf("settings crash test: %d kills survived, %lld writes completed, nothing torn or lost (seed %u)\n", kills,
                writes, seed);
    fs::remove_all(dir);
    return 0;
}
