#pragma once
#include <memory>

#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "support/core_fixture.hpp"

namespace audio_test {

// The object model with the audio system installed where the program has it, at the frame's end;
// its sounds are the assets folder's.
class AudioLevelTest : public testing_support::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        static const bool registered = [] {
            eng::AudioSource::reflect_class();  // "Play" and the others by name
            return true;
        }();
        (void)registered;
        audio_ = &engine().install(std::make_unique<eng::AudioSystem>(), eng::FramePhase::EndOfFrame);
    }
    eng::AudioSystem& audio() { return *audio_; }

private:
    eng::AudioSystem* audio_ = nullptr;
};

}  // namespace audio_test
