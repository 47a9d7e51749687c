// Settings files and writes: whatever the file held and whatever keys the game then sets, memory
// and disk agree afterwards, and reading, writing and reading again gives the same values.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/storage/settings.hpp"
#include "fuzz/fuzz_engine.hpp"

namespace fs = std::filesystem;

namespace {

// Shared memory when there is some: every write fsyncs, which a disk would make slow.
const fs::path& folder() {
    static const fs::path dir = [] {
        const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path d = base / ("playground-settings-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    for (const auto& e : fs::directory_iterator(folder())) fs::remove(e.path());
    const std::string file = (folder() / "settings.json").string();
    const std::string text = in.ConsumeRandomLengthString(4096);
    std::ofstream(file, std::ios::binary) << text;

    eng::Settings settings(file);
    const int writes = in.ConsumeIntegralInRange(0, 6);
    for (int i = 0; i < writes && in.remaining_bytes() > 0; ++i) {
        const std::string key = in.ConsumeRandomLengthString(24);
        settings.set(key, in.ConsumeIntegral<int>());
    }
    settings.flush();  // the writer thread has saved everything
    if (eng::Settings(file).values() != settings.values()) fuzzing::finding();
    settings.flush();
    if (eng::Settings(file).values() != settings.values()) fuzzing::finding();
    eng::log().clear();
    return 0;
}
