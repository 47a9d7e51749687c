#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/engine.hpp"
#include "engine/storage/settings.hpp"
#include "support/core_fixture.hpp"

using nlohmann::json;

namespace {

// The core's own settings, written by the writer thread: the core waits for it where it must.
class SettingsWriterTest : public testing_support::CoreTest {};

// A disk whose saves wait until the test lets them finish (as a slow fsync would), counting those
// begun and done. The test lets them go only once it is waiting in the call that must wait.
struct HeldDisk {
    std::atomic<int> begun{0}, done{0};
    std::mutex m;
    std::condition_variable cv;
    bool waiting = false;  // the test is in the call that must wait for the saves
    std::string last;
    eng::SaveFile saver() {
        return [this](const std::string&, std::string_view text, std::string&) {
            ++begun;
            std::unique_lock<std::mutex> hold(m);
            cv.wait(hold, [this] { return waiting; });
            last = text;
            ++done;
            return true;
        };
    }
    void set_waiting(bool w) {
        {
            const std::lock_guard<std::mutex> hold(m);
            waiting = w;
        }
        cv.notify_all();
    }
    json saved() {
        const std::lock_guard<std::mutex> hold(m);
        return json::parse(last);
    }
};

TEST_F(SettingsWriterTest, GoingToTheBackgroundAndTheEndOfTheRunWaitForTheSavesToFinish) {
    HeldDisk disk;
    eng::EngineConfig c = config();
    c.data_dir = temp_dir();
    c.save_settings = disk.saver();
    {
        eng::EngineCore run(c);
        run.settings().set("Lock", 1);
        disk.set_waiting(true);
        run.set_paused(true);
        EXPECT_EQ(disk.done, disk.begun);
        EXPECT_EQ(disk.saved(), (json{{"Lock", 1}}));
        run.set_paused(false);
        disk.set_waiting(false);
        run.settings().set("Lock", 2);
        disk.set_waiting(true);
    }
    EXPECT_EQ(disk.done, disk.begun);
    EXPECT_EQ(disk.saved(), (json{{"Lock", 2}}));
}

}  // namespace
