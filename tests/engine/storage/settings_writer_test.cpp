#include "engine/storage/settings_writer.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/storage/settings.hpp"
#include "support/folder_fixture.hpp"

using nlohmann::json;
using testing_support::FolderTest;

namespace {

// A disk whose saves wait, inside the save, until the test opens it: the test then knows what
// the main thread did while a save was under way.
class GatedDisk {
public:
    eng::SaveFile saver() {
        return [this](const std::string&, std::string_view text, std::string&) {
            std::unique_lock<std::mutex> hold(m_);
            saved_.emplace_back(text);
            entered_.notify_all();
            opened_.wait(hold, [this] { return open_; });
            return true;
        };
    }
    void wait_for_saves(std::size_t n) {
        std::unique_lock<std::mutex> hold(m_);
        entered_.wait(hold, [&] { return saved_.size() >= n; });
    }
    void open() {
        const std::lock_guard<std::mutex> hold(m_);
        open_ = true;
        opened_.notify_all();
    }
    std::vector<json> saved() {
        const std::lock_guard<std::mutex> hold(m_);
        std::vector<json> out;
        for (const std::string& t : saved_) out.push_back(json::parse(t));
        return out;
    }

private:
    std::mutex m_;
    std::condition_variable entered_, opened_;
    std::vector<std::string> saved_;
    bool open_ = false;
};

class SettingsWriterTest : public FolderTest {
protected:
    std::string file() { return temp_dir() + "/settings.json"; }
};

// The main thread never waits for the disk: every change below returns while the first save is
// held inside the disk (were one to wait, the test would never end). The changes that piled up
// meanwhile become one save, of the newest contents.
TEST_F(SettingsWriterTest, ChangesMadeWhileASaveIsUnderWayBecomeOneSaveOfTheNewest) {
    GatedDisk disk;
    eng::Settings settings(file(), disk.saver());
    settings.set("Lock", 1);
    disk.wait_for_saves(1);
    for (int v = 2; v <= 50; ++v) settings.set("Lock", v);
    settings.set("ConsentSet", 0);
    EXPECT_EQ(settings.get("Lock"), 50);
    EXPECT_EQ(disk.saved().size(), 1u);

    disk.open();
    EXPECT_TRUE(settings.flush());
    const std::vector<json> saved = disk.saved();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0], (json{{"Lock", 1}}));
    EXPECT_EQ(saved[1], (json{{"ConsentSet", 0}, {"Lock", 50}}));
}

// Before the process is ended by a signal, another thread finishes every save handed over.
TEST_F(SettingsWriterTest, AnotherThreadCanFinishEverySaveUnderWay) {
    GatedDisk disk;
    eng::Settings settings(file(), disk.saver());
    settings.set("Lock", 2);
    disk.wait_for_saves(1);
    settings.set("Lock", 3);
    std::atomic<bool> finished{false};
    std::thread watcher([&] {
        eng::SettingsWriter::finish_all();
        finished = true;
    });
    EXPECT_FALSE(finished) << "the save is still held in the disk";
    disk.open();
    watcher.join();
    ASSERT_EQ(disk.saved().size(), 2u);
    EXPECT_EQ(disk.saved()[1], (json{{"Lock", 3}}));
}

}  // namespace
