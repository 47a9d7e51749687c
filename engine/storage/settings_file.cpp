/*
 * Turns a settings file into a map of integers and back, on plain POSIX calls so that each failure
 * can be told apart and reported. Reading goes in stages: the bytes are fetched under type and
 * size limits, parsed as JSON, then sorted key by key into numbers kept and values dropped. A file
 * that fails a stage as a whole is renamed away, while one with some bad values is copied and left
 * in place. Saving never touches the old file until a complete, synced temporary is ready to take
 * its name.
 */
#include "engine/storage/settings_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/base/json_nesting.hpp"
#include "engine/base/log.hpp"

namespace eng {
namespace {

// Owns one descriptor and closes it on every return path. A negative value is allowed, so the
// result of a failed open can be wrapped first and tested afterwards.
struct FileDescriptor {
    int fd = -1;
    explicit FileDescriptor(int f) : fd(f) {}
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
};

// Reads errno, so it must run before another system call can overwrite the failure being reported.
std::string system_error(const std::string& what) { return what + ": " + std::strerror(errno); }

// A write may take only part of the text: of 10 bytes it may accept 4, and the loop goes on with
// the other 6. A result of 0 counts as failure, or the loop could spin forever.
bool write_all(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Missing is kept apart from Refused because only a refused file is moved aside and logged.
enum class Read { Missing, Whole, Refused };

// Never blocks: opened without waiting for a pipe's writer, and read only once fstat on the
// opened file says it is a regular one (a pipe or /dev/zero behind the name is refused).
Read read_regular_file(const std::string& path, std::string& text, std::string& problem) {
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.fd < 0) {
        if (errno == ENOENT) return Read::Missing;
        problem = system_error("cannot be opened");
        return Read::Refused;
    }
    struct stat st {};
    if (::fstat(file.fd, &st) != 0) {
        problem = system_error("cannot be examined");
        return Read::Refused;
    }
    if (!S_ISREG(st.st_mode)) {
        problem = "not a regular file";
        return Read::Refused;
    }
    const std::string too_big = "bigger than " + std::to_string(kMaxSettingsBytes) + " bytes";
    // The limit itself is allowed: 1048576 bytes pass, 1048577 do not.
    if (static_cast<std::uintmax_t>(st.st_size) > kMaxSettingsBytes) {
        problem = too_big;
        return Read::Refused;
    }
    char buffer[4096];
    for (;;) {  // to the end, whatever the size said: the file may be growing
        const ssize_t n = ::read(file.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            problem = system_error("cannot be read");
            return Read::Refused;
        }
        if (n == 0) return Read::Whole;
        text.append(buffer, static_cast<std::size_t>(n));
        if (text.size() > kMaxSettingsBytes) {
            problem = too_big;
            return Read::Refused;
        }
    }
}

// lstat does not follow links, so a symbolic link that points nowhere still counts as a taken
// name.
bool name_taken(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Never an earlier copy set aside in the same second.
std::string unused_aside_name(const std::string& path) {
    // For "s.json" at second 1000 the names tried are "s.json.bad-1000", then "s.json.bad-1000-1",
    // "s.json.bad-1000-2" and so on.
    const std::string base = path + ".bad-" + std::to_string(std::time(nullptr));
    std::string name = base;
    for (int n = 1; name_taken(name); ++n) name = base + "-" + std::to_string(n);
    return name;
}

bool copy_beside(const std::string& copy, std::string_view text, std::string& why) {
    // O_EXCL makes the open fail if the name was taken since it was looked up, so an existing file
    // is never overwritten.
    const FileDescriptor file(::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (file.fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    if (write_all(file.fd, text) && ::fsync(file.fd) == 0) return true;
    // Taken before the unlink, which may change errno.
    why = std::strerror(errno);
    ::unlink(copy.c_str());
    return false;
}

// The unsigned test comes first because is_number_integer is true for unsigned values too. So
// 3000000000 is compared as unsigned and refused, -5 takes the second branch, and 2.5 fails the
// trunc test. Ranges are checked before each cast, since converting an out-of-range double to int
// is undefined.
std::optional<int> whole_int32(const nlohmann::json& v) {
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(INT32_MAX)) return static_cast<int>(u);
    } else if (v.is_number_integer()) {
        const auto i = v.get<std::int64_t>();
        if (i >= INT32_MIN && i <= INT32_MAX) return static_cast<int>(i);
    } else if (v.is_number_float()) {
        // Another writer may keep every number as a double: 3.0 is the 3 it means.
        const double d = v.get<double>();
        if (std::isfinite(d) && d == std::trunc(d) && d >= INT32_MIN && d <= INT32_MAX) return static_cast<int>(d);
    }
    return std::nullopt;
}

std::string shown(const nlohmann::json& v) {
    std::string text = v.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
    // Text of 61 characters or more becomes 57 plus three dots, 60 in all. The dump is pure ASCII,
    // so the cut cannot split a UTF-8 character.
    if (text.size() > 60) text = text.substr(0, 57) + "...";
    return text;
}

}  // namespace

bool save_file_atomically(const std::string& path, std::string_view text, std::string& why) {
    const std::string tmp = path + ".tmp";
    // The temporary sits in the same folder because rename cannot cross file systems. O_TRUNC
    // clears what an interrupted save may have left there.
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        why = system_error("cannot create " + tmp);
        return false;
    }
    std::string failed;
    if (!write_all(fd, text)) failed = system_error("cannot write " + tmp);
    else if (::fsync(fd) != 0) failed = system_error("cannot sync " + tmp);
    // The descriptor is closed whatever happened before, but the first failure is the one
    // reported. The rename below runs only if write, sync and close all succeeded.
    if (::close(fd) != 0 && failed.empty()) failed = system_error("cannot close " + tmp);
    if (failed.empty() && std::rename(tmp.c_str(), path.c_str()) != 0)
        failed = system_error("cannot rename " + tmp + " to " + path);
    if (!failed.empty()) {
        ::unlink(tmp.c_str());
        why = failed;
        return false;
    }
    // The rename itself lasts only once the folder is on disk too.
    const std::size_t slash = path.rfind('/');
    // "a/b.json" gives "a", "/b.json" gives "/" and "b.json" gives ".".
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.fd >= 0) (void)::fsync(dir.fd);
    return true;
}

StoredSettings read_settings_file(const std::string& path) {
    StoredSettings stored;
    std::string text, problem;
    const Read read = read_regular_file(path, text, problem);
    if (read == Read::Missing) return stored;  // first run: nothing stored yet
    nlohmann::json doc;
    if (read == Read::Whole) {
        try {
            if (const auto nesting = json_nesting_problem(text)) throw std::runtime_error(*nesting);
            doc = nlohmann::json::parse(text);
            if (!doc.is_object()) throw std::runtime_error("not a JSON object");
        } catch (const std::exception& e) {
            problem = e.what();
        }
    }
    // Refused reads and parse failures meet here. An empty file is one of them, as empty text is
    // not valid JSON.
    if (!problem.empty()) {
        const std::string aside = unused_aside_name(path);
        const bool moved = std::rename(path.c_str(), aside.c_str()) == 0;
        if (moved) stored.set_aside = aside;
        error_log("settings file " + path + " is unreadable (" + problem + "); " +
                  (moved ? "moved aside to " + aside : std::string("could not move it aside")) + "; starting empty");
        return stored;
    }
    std::vector<std::string> dropped_keys;
    // With {"a": 3, "b": 0.5}, a is stored as 3 and b goes to the dropped keys.
    for (const auto& [key, value] : doc.items()) {
        if (const std::optional<int> number = whole_int32(value)) stored.values[key] = *number;
        else dropped_keys.push_back(key);
    }
    if (dropped_keys.empty()) return stored;
    const std::string copy = unused_aside_name(path);
    std::string why;
    const bool kept = copy_beside(copy, text, why);
    // Set only when the copy succeeded: Settings::open rewrites the file at once only if this is
    // filled, so the dropped values are not overwritten there without a copy.
    if (kept) stored.set_aside = copy;
    for (const std::string& key : dropped_keys) {
        stored.dropped.push_back(shown(nlohmann::json(key)) + " holds " + shown(doc[key]));
        error_log("settings file " + path + ": " + stored.dropped.back() +
                  ", not a whole 32-bit number; read as missing");
    }
    error_log(kept ? "settings file " + path + " as it was is kept as " + copy
                   : "settings file " + path + ": could not keep a copy of it as it was (" + why + ")");
    return stored;
}

// Keys come out sorted, so equal maps give equal text; an empty map gives "{}". A key that is not
// valid UTF-8 would make dump throw, which is why Settings::set refuses it.
std::string settings_text(const std::map<std::string, int>& values) {
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [k, v] : values) doc[k] = v;
    return doc.dump(2) + "\n";
}

}  // namespace eng
