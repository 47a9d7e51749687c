#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/clip.hpp"
#include "engine/audio/mixer_device.hpp"
#include "engine/audio/mixer_library.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "audio_fixture.hpp"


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

class AudioDeviceTest : public audio_test::AudioLevelTest {};

TEST_F(AudioDeviceTest, TheMixerOpensOnTheDummyDriverAndPlaysClips) {
    AudioDriver driver("dummy");
    ASSERT_TRUE(audio().open_device()) << eng::log().lines().back();
    EXPECT_TRUE(audio().open_device());  // opening again keeps the one device
    EXPECT_TRUE(audio().device_open());

    eng::AudioSource& s = world().create("TouchSound").add<eng::AudioSource>();
    s.clip = {"touch"};
    s.play();
    EXPECT_EQ(audio().device_channels_sounding(), 1);
    s.play_one_shot({"click"});
    EXPECT_EQ(audio().device_channels_sounding(), 2);
    s.play();  // a restart takes the same number of channels, not one more
    EXPECT_EQ(audio().device_channels_sounding(), 2);

    // The engine's clock still decides: when the clips are over their channels are handed back.
    run_for(0.2);
    EXPECT_FALSE(s.is_playing());
    EXPECT_EQ(audio().device_channels_sounding(), 0);

    eng::AudioSource& music = world().create("BgSound").add<eng::AudioSource>();
    music.clip = {"mower"};
    music.loop = true;
    music.play();
    engine().set_paused(true);
    step(5);
    engine().set_paused(false);
    run_for(1.0);
    EXPECT_TRUE(music.is_playing());
    EXPECT_EQ(audio().device_channels_sounding(), 1);
    music.stop();
    EXPECT_EQ(audio().device_channels_sounding(), 0);

    for (const std::string& line : eng::log().lines()) EXPECT_EQ(line.find("error"), std::string::npos) << line;
    audio().close_device();
    EXPECT_FALSE(audio().device_open());
}

TEST_F(AudioDeviceTest, ADeviceThatWillNotOpenIsReportedAndTheClockCarriesOn) {
    AudioDriver driver("no_such_driver");
    EXPECT_FALSE(audio().open_device());
    EXPECT_FALSE(audio().device_open());
    ASSERT_EQ(eng::log().lines().size(), 1u);
    EXPECT_EQ(eng::log().lines()[0].rfind("error: sound device:", 0), 0u) << eng::log().lines()[0];

    eng::AudioSource& s = world().create("ClickSound").add<eng::AudioSource>();
    s.clip = {"click"};
    s.play();
    EXPECT_TRUE(s.is_playing());
    run_for(0.2);
    EXPECT_FALSE(s.is_playing());
}

// A window asks for its sound once its first picture is out and goes on without waiting: the
// device opens at the end of a frame after the mixer has loaded, starts what began just before
// (late), and leaves what began long before.
TEST_F(AudioDeviceTest, ADeviceAskedForWithoutWaitingOpensAtAFrameEndAndStartsOnlyWhatJustBegan) {
    AudioDriver driver("dummy");
    eng::AudioSource& music = world().create("Long").add<eng::AudioSource>();
    music.clip = {"bg_music"};
    music.play();  // a one-shot, long begun once the device opens
    run_for(eng::AudioSystem::kLateStartSeconds + 0.1);
    eng::AudioSource& touch = world().create("TouchSound").add<eng::AudioSource>();
    touch.clip = {"touch"};
    touch.play();  // just begun

    audio().open_device_when_loaded();
    EXPECT_FALSE(audio().device_open()) << "nothing waits for the mixer to load";
    std::string error;
    ASSERT_NE(eng::mixer_library(error), nullptr) << error;  // the test waits for the worker
    (void)audio().clip({"touch"});                  // and for the clip made ahead
    EXPECT_FALSE(audio().device_open()) << "opened at a frame's end, not on the spot";
    step();
    ASSERT_TRUE(audio().device_open()) << eng::log().lines().back();
    EXPECT_EQ(audio().device_channels_sounding(), 1) << "the touch, not the music begun long before";
    EXPECT_TRUE(music.is_playing()) << "its clock goes on all the same";
}

// The music alone is megabytes of samples: the device plays every clip from the clip itself,
// never from a converted copy.
TEST_F(AudioDeviceTest, ClipsPlayFromTheirOwnSamplesWithoutACopy) {
    AudioDriver driver("dummy");
    std::string error;
    auto device = eng::MixerDevice::open(4, error);
    ASSERT_TRUE(device) << error;
    auto tone = std::make_shared<eng::Clip>();
    tone->name = "tone";
    for (int i = 0; i < eng::Clip::kSampleRate; ++i)
        tone->samples.push_back(static_cast<std::int16_t>(8000 * std::sin(i * 0.06)));
    auto blip = std::make_shared<eng::Clip>();
    blip->name = "blip";
    blip->samples.assign(2000, 4000);

    EXPECT_GE(device->play(tone, 0.5f, true), 0);
    EXPECT_GE(device->play(blip, 1.0f, false), 0);
    EXPECT_GE(device->play(tone, 0.5f, false), 0);  // the same clip again: still no copy
    EXPECT_EQ(device->sounding_count(), 3);
    EXPECT_EQ(device->converted_bytes(), 0u);
}

}  // namespace
