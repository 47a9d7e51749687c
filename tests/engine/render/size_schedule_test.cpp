/*
 * Drives SizeSchedule frame by frame and checks when it lets a picture size be made, uploaded or
 * prepared ahead of its draw. Time passes through end_frame alone, so results depend on the number
 * of calls and not on a real clock. Each test takes its own schedule and mixes asks, scale changes
 * and frame ends. The frame counts and pixel amounts expected are built from the class's own
 * constants.
 */
#include <gtest/gtest.h>

#include "engine/render/size_schedule.hpp"

// The cache's schedule on its own clock of frames: no SDL, no picture, no worker.
namespace {

using eng::SizeSchedule;

const eng::SizeKey kKey{"assets", "lawn/tree", 640};

// A schedule some way into a run, its camera at rest at 80 pixels per unit.
SizeSchedule running() {
    SizeSchedule s;
    s.set_view_scale(80);
    // Twenty frames at one scale are enough for the camera to count as resting; a kSettleFrames
    // above that would need a longer run here.
    for (int f = 0; f < 20; ++f) s.end_frame();
    return s;
}

// The frames an ask, repeated every frame, takes to be answered "make it".
int frames_to_settle(SizeSchedule& s, bool camera_moving) {
    // Starts from the scale running() has set, so the first += 1 is already a move and each later
    // frame adds another.
    float scale = 80;
    for (int f = 1; f <= 100; ++f) {
        if (camera_moving) s.set_view_scale(scale += 1);
        // The ask comes before the frame ends, so f counts asks: a yes after n refused asks
        // returns n + 1.
        if (s.settled(kKey)) return f;
        s.end_frame();
    }
    return -1;
}

TEST(SizeSchedule, ASizeIsMadeAfterAFewAsksAtRestOrManyWhileTheCameraMoves) {
    SizeSchedule at_rest = running();
    EXPECT_EQ(frames_to_settle(at_rest, false), static_cast<int>(SizeSchedule::kSettleFrames) + 1);

    SizeSchedule moving = running();
    EXPECT_EQ(frames_to_settle(moving, true), static_cast<int>(SizeSchedule::kLongAskFrames) + 1);
}

TEST(SizeSchedule, AGapInTheAsksStartsTheCountAgain) {
    SizeSchedule s = running();
    // Five refused asks build up a count without reaching a yes. Were they kept over the gap, the
    // loop below would get its yes too early.
    for (int f = 0; f < 5; ++f) {
        EXPECT_FALSE(s.settled(kKey));
        s.end_frame();
    }
    s.end_frame();  // not asked this frame
    for (std::uint64_t f = 0; f < SizeSchedule::kSettleFrames; ++f) {
        EXPECT_FALSE(s.settled(kKey)) << "frame " << f << " after the gap";
        s.end_frame();
    }
    EXPECT_TRUE(s.settled(kKey));
}

TEST(SizeSchedule, TheCameraRestsOnlyOnceItsScaleHeldForTheSettleFrames) {
    SizeSchedule s;
    s.set_view_scale(80);  // the first scale seen is no move
    for (int f = 0; f < 20; ++f) s.end_frame();
    EXPECT_TRUE(s.view_at_rest());
    s.set_view_scale(90);
    for (std::uint64_t f = 0; f < SizeSchedule::kSettleFrames; ++f) {
        EXPECT_FALSE(s.view_at_rest());
        // Telling the same scale again is no move, so the frames at rest keep adding up.
        s.set_view_scale(90);
        s.end_frame();
    }
    EXPECT_TRUE(s.view_at_rest());
}

TEST(SizeSchedule, UploadsOfFinishedWorkKeepToABudgetAFrame) {
    SizeSchedule s = running();
    constexpr long kBudget = SizeSchedule::kUploadPixelsPerFrame;
    // The first upload of a frame always goes, however big.
    EXPECT_TRUE(s.upload_fits(3 * kBudget));
    // upload_fits asks without booking anything; spend does the booking. With half the budget
    // gone, exactly the other half fits and one pixel more does not.
    s.spend(kBudget / 2);
    EXPECT_TRUE(s.upload_fits(kBudget / 2));
    EXPECT_FALSE(s.upload_fits(kBudget / 2 + 1));
    s.spend(kBudget / 2);
    EXPECT_FALSE(s.upload_fits(1));
    s.end_frame();
    EXPECT_EQ(s.uploaded_this_frame(), 0);
    EXPECT_TRUE(s.upload_fits(kBudget));
}

TEST(SizeSchedule, WhatIsMadeAheadOfItsDraw) {
    using Facts = SizeSchedule::AheadFacts;
    using Ahead = SizeSchedule::Ahead;
    struct Case {
        const char* what;
        Facts facts;
        bool camera_moving;
        Ahead want;
        // Whether the refusal is remembered, to be handed out by retry_held_back once the camera
        // rests.
        bool held_back;
    };
    auto facts = [](bool needed, bool drawn_now, bool on_screen, bool some_size, bool bigger, bool too_big) {
        Facts f;
        f.needed = needed, f.drawn_now = drawn_now, f.on_screen = on_screen, f.has_some_size = some_size;
        f.bigger_than_screen = bigger, f.too_big_whole = too_big;
        return f;
    };
    // Hidden beside a size is skipped and held back while the camera moves, yet made at rest. A
    // sprite drawn now is skipped too but not held back. The last row shows that needed outweighs
    // both too big and moving.
    const Case cases[] = {
        {"a first picture", facts(false, false, false, false, false, false), false, Ahead::Make, false},
        {"a first picture bigger than the screen", facts(false, false, false, false, true, false), false, Ahead::Make,
         false},
        {"hidden, bigger than the screen, beside a size", facts(false, false, false, true, true, false), false,
         Ahead::Skip, false},
        {"hidden beside a size while the camera moves", facts(false, false, false, true, false, false), true,
         Ahead::Skip, true},
        {"hidden beside a size, camera at rest", facts(false, false, false, true, false, false), false, Ahead::Make,
         false},
        {"drawn now beside a size while the camera moves", facts(false, true, false, true, false, false), true,
         Ahead::Skip, false},
        {"on screen, bigger than the screen", facts(false, true, true, true, true, false), true, Ahead::Make, false},
        {"too big to make whole", facts(false, false, false, false, true, true), false, Ahead::Skip, false},
        {"the next frame's, too big and moving", facts(true, false, false, true, true, true), true, Ahead::Make,
         false},
    };
    for (const Case& c : cases) {
        SizeSchedule s = running();
        // running() left the scale at 80, so 100 is a move, and it has to come before ahead is
        // asked.
        if (c.camera_moving) s.set_view_scale(100);
        EXPECT_EQ(s.ahead(c.facts), c.want) << c.what;
        // Held back: asked for again once the camera has rested, and only once.
        for (std::uint64_t f = 0; f < SizeSchedule::kSettleFrames; ++f) {
            EXPECT_FALSE(s.retry_held_back()) << c.what << ", camera still settling";
            s.end_frame();
        }
        EXPECT_EQ(s.retry_held_back(), c.held_back) << c.what;
        // The first yes uses up the held-back mark, so a second ask in the same frame is refused.
        EXPECT_FALSE(s.retry_held_back()) << c.what;
    }
}

}  // namespace
