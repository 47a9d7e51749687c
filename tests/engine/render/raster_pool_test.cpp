#include "engine/render/raster_pool.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kSquare =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10" fill="red"/></svg>)";

// With no workers (the browser build) nothing is made behind the caller's back: queued jobs are
// made one a call of run_one(), oldest first, or at once by finish().
TEST(RasterPool, WithoutWorkersJobsAreMadeOnlyByRunOneOrFinish) {
    eng::RasterPool pool(0);
    pool.submit(1, kSquare, 20);
    pool.submit(2, kSquare, 30);
    pool.submit(3, kSquare, 40);
    EXPECT_FALSE(pool.done(1));
    ASSERT_TRUE(pool.run_one());
    EXPECT_TRUE(pool.done(1));
    EXPECT_FALSE(pool.done(2));

    SDL_Surface* third = pool.finish(3);  // wanted now: made here, ahead of the queue
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->w, 40);
    SDL_FreeSurface(third);

    ASSERT_TRUE(pool.run_one());
    EXPECT_TRUE(pool.done(2));
    EXPECT_FALSE(pool.run_one());
    SDL_Surface* first = pool.finish(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->w, 20);
    SDL_FreeSurface(first);
    pool.cancel(2);
    EXPECT_FALSE(pool.has(2));
}

}  // namespace
