/*
 * Passes whole file texts from the caller to a save function through a single slot guarded by a
 * mutex, normally emptied by a worker thread. Waiting for completion means waiting until the slot
 * is empty and no save is under way. A process-wide list lets one call wait for every live writer;
 * its lock is taken before a writer's own, never the other way round.
 */
#include "engine/storage/settings_writer.hpp"

#include <algorithm>
#include <vector>

#include "engine/base/log.hpp"
#include "engine/base/threads.hpp"

namespace eng {
namespace {

// The writers alive, for finish_all; a writer leaves before it stops, under the same lock.
std::mutex& writers_lock() {
    static std::mutex m;
    return m;
}
std::vector<SettingsWriter*>& writers() {
    static std::vector<SettingsWriter*> all;
    return all;
}

}  // namespace

SettingsWriter::SettingsWriter(std::string path, SaveFile save) : path_(std::move(path)), save_(std::move(save)) {
    // Without threads (the browser) each save is written at once, on the main thread.
    if (kWorkerThreads) worker_ = std::thread([this] { run(); });
    const std::lock_guard<std::mutex> hold(writers_lock());
    writers().push_back(this);
}

SettingsWriter::~SettingsWriter() {
    {
        const std::lock_guard<std::mutex> hold(writers_lock());
        // finish_all holds this lock while it waits, so a writer cannot be destroyed under it.
        writers().erase(std::find(writers().begin(), writers().end(), this));
    }
    {
        const std::lock_guard<std::mutex> hold(m_);
        stop_ = true;  // the worker writes what is pending first
    }
    wake_.notify_one();
    if (worker_.joinable()) worker_.join();
}

void SettingsWriter::hand_over(std::string text) {
    {
        const std::lock_guard<std::mutex> hold(m_);
        // Overwrites a text not yet begun; each text is complete, so nothing is lost.
        pending_ = std::move(text);
    }
    if (!worker_.joinable()) {
        std::unique_lock<std::mutex> hold(m_);
        write_pending(hold);
        return;
    }
    wake_.notify_one();
}

bool SettingsWriter::finish() {
    std::unique_lock<std::mutex> hold(m_);
    // True at once if nothing was ever handed over, as last_saved_ starts true.
    idle_.wait(hold, [this] { return !pending_ && !writing_; });
    return last_saved_;
}

void SettingsWriter::finish_all() {
    const std::lock_guard<std::mutex> hold(writers_lock());
    for (SettingsWriter* w : writers()) (void)w->finish();
}

void SettingsWriter::run() {
    std::unique_lock<std::mutex> hold(m_);
    for (;;) {
        // The condition is tested before sleeping, so a text handed over before the thread got
        // here is not missed.
        wake_.wait(hold, [this] { return pending_ || stop_; });
        if (!pending_) return;  // stopped, with everything written
        write_pending(hold);
    }
}

void SettingsWriter::write_pending(std::unique_lock<std::mutex>& hold) {
    const std::string text = std::move(*pending_);
    pending_.reset();
    // Set before unlocking: the slot is already empty, and without this flag finish() would return
    // in the middle of a save.
    writing_ = true;
    const bool saved_before = last_saved_;
    hold.unlock();
    std::string why;
    bool saved = false;
    try {
        saved = save_(path_, text, why);
    } catch (const std::exception& e) {  // this thread must not go down with it
        why = e.what();
    } catch (...) {
        why = "unknown error";
    }
    // Only a change of outcome is logged: fail, fail, success gives one error and one recovery
    // line.
    if (!saved && saved_before)
        error_log("settings could not be saved to " + path_ + " (" + why +
                  "); kept for this run, to be saved again at the next change");
    if (saved && !saved_before) debug_log("settings saved to " + path_ + " again");
    hold.lock();
    writing_ = false;
    last_saved_ = saved;
    // A text that arrived during the save keeps finish() waiting for the next round.
    if (!pending_) idle_.notify_all();
}

}  // namespace eng
