/*
 * Builds a complete WAV image in memory, a 44-byte header followed by the samples, and then writes
 * it to disk in one call. The size fields come from the sample count before any byte is added, so
 * nothing has to be patched afterwards.
 */
#include "engine/audio/wav_file.hpp"

#include <cstdint>
#include <fstream>

namespace eng {
namespace {

// Shifting puts the low byte first whatever the byte order of the machine.
void put_u16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}

void put_u32(std::string& out, std::uint32_t v) {
    put_u16(out, static_cast<std::uint16_t>(v & 0xffff));
    put_u16(out, static_cast<std::uint16_t>(v >> 16));
}

}  // namespace

std::string wav_bytes(const Clip& clip) {
    constexpr std::uint16_t kChannels = 1, kBits = 16;
    const auto rate = static_cast<std::uint32_t>(clip.sample_rate);
    const auto data_size = static_cast<std::uint32_t>(clip.samples.size() * sizeof(std::int16_t));
    std::string out;
    out.reserve(44 + data_size);
    out += "RIFF";
    // This size leaves out the eight bytes up to its own end, hence 36 rather than 44.
    put_u32(out, 36 + data_size);
    out += "WAVEfmt ";
    put_u32(out, 16);
    put_u16(out, 1);  // PCM
    put_u16(out, kChannels);
    put_u32(out, rate);
    put_u32(out, rate * kChannels * kBits / 8);
    put_u16(out, kChannels * kBits / 8);
    put_u16(out, kBits);
    out += "data";
    put_u32(out, data_size);
    for (const std::int16_t s : clip.samples) put_u16(out, static_cast<std::uint16_t>(s));
    return out;
}

bool write_wav(const Clip& clip, const std::string& path, std::string& why) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        why = "cannot create " + path;
        return false;
    }
    const std::string bytes = wav_bytes(clip);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so the check after it also catches a late failure
    // such as a full disk.
    file.close();
    if (!file) {
        why = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace eng
