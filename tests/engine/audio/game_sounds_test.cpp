#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/audio/clip_library.hpp"
#include "engine/base/log.hpp"

namespace {

const std::string kSounds = std::string(PLAYGROUND_ASSETS_DIR) + "/sounds";

TEST(AudioClips, AClipIsSynthesisedOnceAndAMissingOneIsReportedOnce) {
    eng::log().clear();
    eng::ClipLibrary library(kSounds);
    const auto touch = library.get("touch");
    EXPECT_FALSE(touch->empty());
    EXPECT_EQ(touch->name, "touch");
    EXPECT_EQ(library.get("touch"), touch);  // the same clip object, not a second synthesis

    const auto missing = library.get("no_such_sound");
    const auto again = library.get("no_such_sound");
    EXPECT_TRUE(missing->empty());
    EXPECT_EQ(again, missing);
    ASSERT_EQ(eng::log().lines().size(), 1u);
    EXPECT_NE(eng::log().lines()[0].find(kSounds + "/no_such_sound.json"), std::string::npos) << eng::log().lines()[0];

    EXPECT_TRUE(library.get("")->empty());  // no clip set: silent, and not an error
    EXPECT_EQ(eng::log().lines().size(), 1u);
}

// Every sound the game's scenes name, soft enough for small children and short where it should be.
TEST(AudioClips, EveryGameSoundLoadsCleanlyAndStaysGentle) {
    struct Case { const char* name; double min_s; double max_s; };
    const Case cases[] = {
        {"bg_music", 20, 40},     {"fly_in", 0.2, 1},       {"touch", 0.03, 0.3},     {"click", 0.02, 0.2},
        {"button_down", 0.02, 0.2}, {"button_up", 0.02, 0.2}, {"reward_burst", 0.3, 1.2}, {"task_done_1", 0.4, 1.5},
        {"task_done_2", 0.4, 1.5}, {"task_done_3", 0.4, 1.5}, {"task_done_4", 0.4, 1.5}, {"mower", 0.2, 1},
        {"spray", 0.2, 1},        {"spray_cleaner", 0.1, 1}, {"rub", 0.2, 1},          {"trash", 0.1, 1},
        {"spark", 0.2, 1},        {"hammer", 0.1, 1},       {"sand", 0.2, 1},         {"air", 0.2, 1},
        {"cut", 0.1, 1},          {"truck", 0.2, 1},        {"wall", 0.2, 1},
    };
    eng::log().clear();
    eng::ClipLibrary library(kSounds);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto clip = library.get(c.name);
        ASSERT_FALSE(clip->empty());
        EXPECT_GE(clip->length(), c.min_s);
        EXPECT_LE(clip->length(), c.max_s);
        EXPECT_LT(clip->peak(), 0.8 * 32768);   // nothing at full scale
        EXPECT_GT(clip->peak(), 0.15 * 32768);  // and nothing too faint to hear
    }
    EXPECT_TRUE(eng::log().lines().empty()) << eng::log().lines().front();

    // Four different jingles, so the reward does not always sound the same.
    for (int a = 1; a <= 4; ++a)
        for (int b = a + 1; b <= 4; ++b)
            EXPECT_NE(library.get("task_done_" + std::to_string(a))->samples,
                      library.get("task_done_" + std::to_string(b))->samples);
}

// A looped sound must join without a click: the jump from its last sample back to its first is
// no bigger than the steps inside it.
TEST(AudioClips, LoopedSoundsJoinWithoutAClick) {
    eng::ClipLibrary library(kSounds);
    for (const char* name : {"bg_music", "mower", "truck"}) {
        SCOPED_TRACE(name);
        const auto& s = library.get(name)->samples;
        ASSERT_GT(s.size(), 2u);
        int largest_step = 0;
        for (std::size_t i = 1; i < s.size(); ++i) largest_step = std::max(largest_step, std::abs(s[i] - s[i - 1]));
        EXPECT_LE(std::abs(s.front() - s.back()), largest_step);
        EXPECT_GT(largest_step, 0);
    }
}

}  // namespace
