#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/base/memory.hpp"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// The sanitizers bring allocators of their own.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define PLAYGROUND_SANITIZED_HEAP 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define PLAYGROUND_SANITIZED_HEAP 1
#endif

// glibc alone would raise its threshold after a big free and serve the next picture of that size
// from the heap, whose pages it keeps for good; tuned, a big block that was mapped on its own is
// mapped on its own again after it was freed, and unmapped when freed. (A block the heap can serve
// from a free chunk left by earlier tests is not mapped at all, so each size, and its half, is
// taken past all the heap's free space.)
TEST(Allocator, ABigBlockIsMappedOnItsOwnAgainAfterOneWasFreed) {
#if !defined(__GLIBC__) || defined(PLAYGROUND_SANITIZED_HEAP)
    GTEST_SKIP() << "the C library's own allocator is not the one in use";
#else
    eng::tune_allocator();
    auto mapped_while_held = [](std::size_t bytes) {
        const std::size_t before = mallinfo2().hblkhd;
        void* block = std::malloc(bytes);
        static_cast<volatile char*>(block)[bytes - 1] = 1;
        const bool mapped = mallinfo2().hblkhd >= before + bytes;
        std::free(block);
        EXPECT_EQ(mallinfo2().hblkhd, before) << bytes << " bytes: a freed block is unmapped";
        return mapped;
    };
    eng::release_free_memory();
    const std::size_t free_in_heap = mallinfo2().fordblks;
    int followed = 0;
    for (std::size_t size : {std::size_t{1} << 20, std::size_t{4} << 20, std::size_t{24} << 20}) {
        const std::size_t bytes = size + 2 * free_in_heap;
        if (!mapped_while_held(bytes)) continue;
        ++followed;
        EXPECT_TRUE(mapped_while_held(bytes)) << bytes << " bytes";
        EXPECT_TRUE(mapped_while_held(bytes / 2)) << bytes / 2 << " bytes";
    }
    EXPECT_GT(followed, 0);
    eng::release_free_memory();
#endif
}

// A frame frees what it allocated; if the heap gave those pages back at once, the next frame would
// grow it again (a system call and fresh zeroed pages each time). Tuned, the heap keeps them until
// a scene load hands them back.
TEST(Allocator, FreedHeapPagesStayUntilTheSceneLoadsTrim) {
#if !defined(__GLIBC__) || defined(PLAYGROUND_SANITIZED_HEAP)
    GTEST_SKIP() << "the C library's own allocator is not the one in use";
#else
    eng::tune_allocator();
    eng::release_free_memory();
    const struct mallinfo2 at_start = mallinfo2();
    const std::size_t start = at_start.arena;
    constexpr std::size_t kBlock = 64 * 1024;  // below the size mapped on its own: from the heap
    // Tests run before this one in the same process leave free chunks about the heap, which the
    // blocks fill first: there may be as many as its free space holds before it grows.
    const std::size_t most = (at_start.fordblks + (4u << 20)) / kBlock + 1;
    std::vector<void*> blocks;
    blocks.reserve(most);
    while (mallinfo2().arena < start + (4u << 20) && blocks.size() < most) {
        blocks.push_back(std::malloc(kBlock));
        static_cast<volatile char*>(blocks.back())[0] = 1;
    }
    const std::size_t grown = mallinfo2().arena;
    ASSERT_GE(grown, start + (2u << 20)) << "the blocks came from the heap's free space, not from growing it";
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) std::free(*it);
    EXPECT_EQ(mallinfo2().arena, grown) << "the heap shrank as soon as its top was freed";
    eng::release_free_memory();
    EXPECT_LT(mallinfo2().arena, grown) << "a trim after a load gives the pages back";
#endif
}

}  // namespace
