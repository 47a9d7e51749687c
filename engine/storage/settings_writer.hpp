#pragma once
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/storage/settings_file.hpp"

namespace eng {

// Saves one settings file on a thread of its own, so the main thread never waits for a disk.
// The main thread hands over the file's whole new contents and goes on. The worker begins at
// once; contents handed over while it writes replace any it has not begun, so saves that pile up
// behind a slow disk become one, always the newest. A value is thus on disk one write after it
// was set, two at most behind a slow one.
class SettingsWriter {
public:
    SettingsWriter(std::string path, SaveFile save);
    ~SettingsWriter();  // finishes what it was handed, then stops
    SettingsWriter(const SettingsWriter&) = delete;
    SettingsWriter& operator=(const SettingsWriter&) = delete;

    void hand_over(std::string text);
    // Waits until everything handed over is written, or refused; true when the last save landed.
    bool finish();

    // Every writer of the process finishes; safe from any thread (before a signal ends the process).
    static void finish_all();

private:
    void run();
    void write_pending(std::unique_lock<std::mutex>& hold);  // the pending text, lock held on entry and exit

    const std::string path_;
    const SaveFile save_;
    std::mutex m_;
    std::condition_variable wake_;  // the worker: something to write, or stop
    std::condition_variable idle_;  // finish(): nothing left
    std::optional<std::string> pending_;
    bool writing_ = false;
    bool stop_ = false;
    bool last_saved_ = true;
    std::thread worker_;
};

}  // namespace eng
