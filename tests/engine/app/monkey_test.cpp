/*
 * Runs the monkey, which plays seeded input events into scenes, over a tiny generated game and
 * over the real scenes, then checks its report and its command-line option. The fixture writes the
 * small game's files into a temporary folder, and play() starts a new engine on them for each run.
 * The tests then compare the findings, event counts and frame counts that come back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/app/engine.hpp"
#include "engine/platform/desktop/desktop_platform.hpp"
#include "engine/app/monkey.hpp"
#include "engine/app/options.hpp"
#include "engine/core/registry.hpp"
#include "engine/scene/scene_manager.hpp"
#include "support/engine_fixture.hpp"

namespace fs = std::filesystem;
using testing_support::EngineTest;

namespace {

// A bug the monkey should find: a press on its object throws something that is no missing look-up.
struct Trapdoor : eng::Component {
    void on_pointer_down() override { throw std::runtime_error("the trapdoor gave way"); }
};

class MonkeyTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // SetUp runs before each test, but the static adds the type to the registry once per
        // process.
        static const bool registered = [] {
            eng::registry().add<Trapdoor>("Trapdoor");
            return true;
        }();
        (void)registered;
    }

    // A tiny game of its own: "Calm" looks for an object that is never there, "Trap" has the trapdoor.
    eng::EngineConfig small_game() {
        const std::string dir = temp_dir() + "/assets";
        fs::create_directories(dir + "/scenes");
        // NotMadeYet is listed but gets no file, while Extra below gets a file but is not listed,
        // so the scene walk meets both mismatches.
        std::ofstream(dir + "/scenes/scenes.json") << R"({"boot": "Calm", "build": ["Calm", "Trap", "NotMadeYet"]})";
        const char* camera =
            R"({"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]})";
        // No object here is named Ghost, so the Seeker's look-up on update has something to miss.
        std::ofstream(dir + "/scenes/Calm.json") << R"({"objects": [)" << camera << R"(,
          {"name": "Seeker", "components": [{"type": "Probe", "findOnUpdate": "Ghost"}, {"type": "BoxCollider"}]}]})";
        // The scale stretches the door's collider, 1 x 1 by default, to 20 x 12, a target that
        // scattered presses can hardly miss.
        std::ofstream(dir + "/scenes/Trap.json") << R"({"objects": [)" << camera << R"(,
          {"name": "Door", "scale": [20, 12, 1], "components": [{"type": "Trapdoor"}, {"type": "BoxCollider"}]}]})";
        std::ofstream(dir + "/scenes/Extra.json") << R"({"objects": [)" << camera << "]}";
        eng::EngineConfig c = config();
        c.assets_dir = dir;
        return c;
    }

    // Plays one run on a new engine. The same seed goes to the engine and to the monkey, so two
    // calls with equal arguments can be compared event for event. The front scene is loaded before
    // the list is moved into the monkey, as it is empty or unspecified afterwards.
    eng::MonkeyReport play(const eng::EngineConfig& c, std::vector<std::string> scenes, std::uint32_t seed,
                           long long events) {
        // The old engine is destroyed before the next one is built, so the two never exist side by
        // side.
        engine_.reset();
        eng::EngineConfig seeded = c;
        seeded.seed = seed;
        engine_ = std::make_unique<eng::Engine>(seeded, eng::desktop::install());
        engine().scenes().read_build_list();
        engine().scenes().load_now(scenes.front());
        return eng::Monkey(engine(), std::move(scenes), seed).run(events);
    }
};

TEST_F(MonkeyTest, WalksTheBuildListThatExistsThenTheOtherScenes) {
    const eng::EngineConfig c = small_game();
    engine_ = std::make_unique<eng::Engine>(c, eng::desktop::install());
    engine().scenes().read_build_list();
    EXPECT_EQ(eng::monkey_scenes(engine()), (std::vector<std::string>{"Calm", "Trap", "Extra"}));
}

// Failed look-ups add to the Missing count, yet the finding stays empty and all 2000 events are
// played.
TEST_F(MonkeyTest, MissingObjectLinesAreCountedButAreNoFinding) {
    const eng::MonkeyReport r = play(small_game(), {"Calm"}, 3, 2000);
    EXPECT_EQ(r.finding, "");
    EXPECT_EQ(r.events, 2000);
    EXPECT_GT(r.frames, 0);
    EXPECT_GT(r.errors[static_cast<int>(eng::ErrorKind::Missing)], 0);
    EXPECT_EQ(r.errors[static_cast<int>(eng::ErrorKind::Exception)], 0);
    EXPECT_NE(r.summary(3).find("nothing crash-worthy"), std::string::npos);
}

TEST_F(MonkeyTest, AnExceptionFromAPressIsAFindingAndItsSeedReplaysIt) {
    const eng::EngineConfig c = small_game();
    const eng::MonkeyReport first = play(c, {"Calm", "Trap"}, 11, 20000);
    EXPECT_NE(first.finding.find("the trapdoor gave way"), std::string::npos) << first.finding;
    EXPECT_NE(first.finding.find("Trap"), std::string::npos);
    EXPECT_LT(first.events, 20000);  // it stops at the finding
    // Same seed, same scenes, same budget: the finding, its event number and the frame count must
    // all come out equal.
    const eng::MonkeyReport again = play(c, {"Calm", "Trap"}, 11, 20000);
    EXPECT_EQ(again.finding, first.finding);
    EXPECT_EQ(again.finding_event, first.finding_event);
    EXPECT_EQ(again.frames, first.frames);
    EXPECT_NE(again.summary(11).find("FOUND at event " + std::to_string(first.finding_event)), std::string::npos);
}

TEST_F(MonkeyTest, AShortRunPlaysInEveryRealScene) {
    engine().scenes().read_build_list();
    const std::vector<std::string> scenes = eng::monkey_scenes(engine());
    ASSERT_GE(scenes.size(), engine().scenes().build_list().size());
    engine().scenes().load_now(scenes.front());
    // The budget grows with the list, 150 events a scene (10 scenes would get 1500), so that the
    // walk can reach the last one.
    const long long events = 150 * static_cast<long long>(scenes.size());
    const eng::MonkeyReport r = eng::Monkey(engine(), scenes, 5).run(events);
    EXPECT_EQ(r.finding, "");
    for (const std::string& s : scenes) EXPECT_TRUE(r.scenes.count(s)) << s << " " << r.summary(5);
}

TEST(MonkeyOptions, AMonkeyRunsHeadlessOnItsOwnWithACountAboveZero) {
    std::string error;
    const auto o = eng::parse_options({"--monkey", "25", "--seed", "9"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->monkey, 25);
    EXPECT_EQ(o->seed, 9u);
    EXPECT_TRUE(o->headless);
    // Zero, negative, non-numeric and missing counts, then the two modes that a monkey run cannot
    // be combined with.
    const std::vector<std::vector<std::string>> bad = {
        {"--monkey", "0"}, {"--monkey", "-3"}, {"--monkey", "many"}, {"--monkey"}, {"--monkey", "5", "--automation"},
        {"--monkey", "5", "--script", "x.txt"}};
    for (const auto& args : bad) {
        // Cleared so that a message left by the previous case cannot satisfy the check below.
        error.clear();
        EXPECT_FALSE(eng::parse_options(args, error)) << args.size();
        EXPECT_NE(error.find("monkey"), std::string::npos) << error;
    }
}

}  // namespace
