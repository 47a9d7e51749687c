#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "support/engine_fixture.hpp"

using testing_support::EngineTest;

namespace {

// Sets SDL's audio driver for one test and puts the old value back.
class AudioDriver {
public:
    explicit AudioDriver(const char* name) {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) old_ = old;
        setenv("SDL_AUDIODRIVER", name, 1);
    }
    ~AudioDriver() {
        if (old_)
            setenv("SDL_AUDIODRIVER", old_->c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }

private:
    std::optional<std::string> old_;
};

class AudioDeviceTest : public EngineTest {};

TEST_F(AudioDeviceTest, TheMixerOpensOnTheDummyDriverAndPlaysClips) {
    AudioDriver driver("dummy");
    ASSERT_TRUE(engine().audio().open_device()) << eng::log().lines().back();
    EXPECT_TRUE(engine().audio().open_device());  // opening again keeps the one device
    EXPECT_TRUE(engine().audio().device_open());

    eng::AudioSource& s = world().create("TouchSound").add<eng::AudioSource>();
    s.clip = {"touch"};
    s.play();
    EXPECT_EQ(engine().audio().device_channels_sounding(), 1);
    s.play_one_shot({"click"});
    EXPECT_EQ(engine().audio().device_channels_sounding(), 2);
    s.play();  // a restart takes the same number of channels, not one more
    EXPECT_EQ(engine().audio().device_channels_sounding(), 2);

    // The engine's clock still decides: when the clips are over their channels are handed back.
    run_for(0.2);
    EXPECT_FALSE(s.is_playing());
    EXPECT_EQ(engine().audio().device_channels_sounding(), 0);

    eng::AudioSource& music = world().create("BgSound").add<eng::AudioSource>();
    music.clip = {"mower"};
    music.loop = true;
    music.play();
    engine().set_paused(true);
    step(5);
    engine().set_paused(false);
    run_for(1.0);
    EXPECT_TRUE(music.is_playing());
    EXPECT_EQ(engine().audio().device_channels_sounding(), 1);
    music.stop();
    EXPECT_EQ(engine().audio().device_channels_sounding(), 0);

    for (const std::string& line : eng::log().lines()) EXPECT_EQ(line.find("error"), std::string::npos) << line;
    engine().audio().close_device();
    EXPECT_FALSE(engine().audio().device_open());
}

TEST_F(AudioDeviceTest, ADeviceThatWillNotOpenIsReportedAndTheClockCarriesOn) {
    AudioDriver driver("no_such_driver");
    EXPECT_FALSE(engine().audio().open_device());
    EXPECT_FALSE(engine().audio().device_open());
    ASSERT_EQ(eng::log().lines().size(), 1u);
    EXPECT_EQ(eng::log().lines()[0].rfind("error: sound device:", 0), 0u) << eng::log().lines()[0];

    eng::AudioSource& s = world().create("ClickSound").add<eng::AudioSource>();
    s.clip = {"click"};
    s.play();
    EXPECT_TRUE(s.is_playing());
    run_for(0.2);
    EXPECT_FALSE(s.is_playing());
}

}  // namespace
