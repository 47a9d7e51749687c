#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <tuple>

namespace eng {

// A size of a sprite: its assets folder, its name there (a part's name carries its cut) and the
// size step it is made at.
using SizeKey = std::tuple<std::string, std::string, int>;

// What the texture cache makes when, on its own clock of drawn frames: a size drawn through a
// stand-in is made once it has been asked for a few frames running with the camera at rest (or
// for long enough whatever the camera does); finished sizes and pictures made ahead are uploaded
// within a budget of pixels a frame; a hidden picture held back while the camera moved is asked
// for again once it rests. It holds no picture and calls nothing: the cache asks, it answers.
class SizeSchedule {
public:
    // Frames a size must be asked for running, with the camera at rest, before a worker makes it
    // (while a stand-in exists); a size asked for this long is made even while the camera moves.
    static constexpr std::uint64_t kSettleFrames = 6;
    static constexpr std::uint64_t kLongAskFrames = 45;
    // Pixels a frame uploads of sizes workers have finished: the sizes a zoom rests on, or the
    // next scene's pictures while its load waits, come in over a few frames, not all in one
    // (about 7 ms a million on the software GL).
    static constexpr long kUploadPixelsPerFrame = 1'000'000;

    [[nodiscard]] std::uint64_t frame() const { return frame_; }
    // Once per drawn frame, after it: the clock moves on and the frame's budget is full again.
    void end_frame();
    // Asks nobody has repeated for `frames` go.
    void forget_asks_before(std::uint64_t frame);

    // Once per drawn frame, the camera's pixels per unit: while it changes a zoom is moving.
    void set_view_scale(float pixels_per_unit);
    [[nodiscard]] bool view_at_rest() const { return frame_ - view_still_since_ >= kSettleFrames; }

    // Records that `key` was asked for this frame; true once it has been for long enough.
    bool settled(const SizeKey& key);
    void forget(const SizeKey& key) { asks_.erase(key); }

    // Whether an upload of this many pixels fits in what this frame may still upload; the first
    // of a frame always does, so no picture waits for ever. `spend` counts one made.
    [[nodiscard]] bool upload_fits(long pixels) const {
        return uploaded_ == 0 || uploaded_ + pixels <= kUploadPixelsPerFrame;
    }
    void spend(long pixels) { uploaded_ += pixels; }
    [[nodiscard]] long uploaded_this_frame() const { return uploaded_; }

    // A hidden picture's size not made ahead because the camera moved.
    void held_back() { held_back_ = true; }
    // True once, when the camera has come to rest after something was held back.
    [[nodiscard]] bool retry_held_back();

    // What is known of a picture asked for ahead of its draw.
    struct AheadFacts {
        bool needed = false;          // a frame about to be drawn shows it so (the next scene's first)
        bool drawn_now = false;       // on screen this frame
        bool on_screen = false;       // some size of its sprite drawn this frame or the last
        bool has_some_size = false;   // of its sprite, made or under way
        bool bigger_than_screen = false;
        bool too_big_whole = false;   // made only as the part on screen
    };
    enum class Ahead { Make, Skip };
    // Off screen, a size bigger than the whole screen is a guess at a close-up it may never be
    // shown in (a hidden full-screen panel while the camera is zoomed in): with a size of it made
    // or under way already, that one will do until it is shown. Nor is one chased while the
    // camera moves, for a picture not shown that has a size already (held back, asked again
    // once the camera rests). A picture too big to make whole is asked for as parts by its draws.
    // Only what the next frame needs is made whatever its size.
    [[nodiscard]] Ahead ahead(const AheadFacts& f);

    void reset();

private:
    struct Ask {
        std::uint64_t first = 0, last = 0;  // frames
    };
    std::uint64_t frame_ = 1;
    float view_scale_ = 0;
    std::uint64_t view_still_since_ = 0;  // the frame the camera's scale last changed
    long uploaded_ = 0;                   // pixels uploaded this frame from finished work
    bool held_back_ = false;
    std::map<SizeKey, Ask> asks_;  // sizes drawn through a stand-in, not made yet
};

}  // namespace eng
