#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <thread>

#include "engine/core/engine.hpp"
#include "engine/storage/settings.hpp"
#include "support/core_fixture.hpp"

using nlohmann::json;

namespace {

// The core's own settings, written by the writer thread: the core waits for it where it must.
class SettingsWriterTest : public testing_support::CoreTest {};

// A disk that takes its time over each save (as an fsync does), counting those begun and done.
struct SlowDisk {
    std::atomic<int> begun{0}, done{0};
    std::mutex m;
    std::string last;
    eng::SaveFile saver() {
        return [this](const std::string&, std::string_view text, std::string&) {
            ++begun;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            {
                const std::lock_guard<std::mutex> hold(m);
                last = text;
            }
            ++done;
            return true;
        };
    }
    json saved() {
        const std::lock_guard<std::mutex> hold(m);
        return json::parse(last);
    }
};

TEST_F(SettingsWriterTest, GoingToTheBackgroundAndTheEndOfTheRunWaitForTheSavesToFinish) {
    SlowDisk disk;
    eng::EngineConfig c = config();
    c.data_dir = temp_dir();
    c.save_settings = disk.saver();
    {
        eng::EngineCore run(c);
        run.settings().set("Lock", 1);
        run.set_paused(true);
        EXPECT_EQ(disk.done, disk.begun);
        EXPECT_EQ(disk.saved(), (json{{"Lock", 1}}));
        run.set_paused(false);
        run.settings().set("Lock", 2);
    }
    EXPECT_EQ(disk.done, disk.begun);
    EXPECT_EQ(disk.saved(), (json{{"Lock", 2}}));
}

}  // namespace
