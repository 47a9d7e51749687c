#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object_ref.hpp"

namespace eng {

// Shows `frames` (sprite names) one after another on the object's Sprite at `fps`, on game
// time. A clip that does not loop stops on its last frame and then reports completion once:
// `on_complete_method` is sent to `on_complete_target` (this object when empty) and
// `on_complete` is called.
class SpriteAnimation : public Component {
public:
    std::vector<std::string> frames;
    float fps = 12;
    bool loop = false;
    bool play_on_awake = true;
    ObjectRef on_complete_target;
    std::string on_complete_method;
    std::function<void()> on_complete;

    static void reflect_class();

    void play();  // from the first frame
    void stop();  // stays on the frame it shows
    [[nodiscard]] bool is_playing() const { return playing_; }
    void describe(ObjectFacts& facts) const override {
        if (!facts.playing) facts.playing = is_playing();
    }

    void start() override;  // play_on_awake plays here, so fields set after adding still count
    void update() override;

private:
    void show(int frame);
    void complete();
    bool playing_ = false;
    double elapsed_ = 0;
    int frame_ = -1;
};

}  // namespace eng
