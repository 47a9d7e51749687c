#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/base/memory.hpp"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PLAYGROUND_SANITIZED_HEAP 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define PLAYGROUND_SANITIZED_HEAP 1
#endif

// glibc alone would raise its threshold after the first big free and keep every later picture of
// that size in the heap; tuned, each big block is mapped on its own every time, and unmapped when
// freed.
TEST(Allocator, BigBlocksAreMappedOnTheirOwnEveryTimeAndGoBackWhenFreed) {
#if !defined(__GLIBC__) || defined(PLAYGROUND_SANITIZED_HEAP)
    GTEST_SKIP() << "the C library's own allocator is not the one in use";
#else
    eng::tune_allocator();
    const std::size_t sizes[] = {4u << 20, 4u << 20, 1u << 20, 16u << 20, 4u << 20, 256u << 10};
    for (std::size_t bytes : sizes) {
        const std::size_t mapped_before = mallinfo2().hblkhd;
        void* block = std::malloc(bytes);
        ASSERT_NE(block, nullptr);
        static_cast<volatile char*>(block)[bytes - 1] = 1;
        EXPECT_GE(mallinfo2().hblkhd, mapped_before + bytes) << bytes << " bytes";
        std::free(block);
        EXPECT_EQ(mallinfo2().hblkhd, mapped_before) << bytes << " bytes";
    }
    eng::release_free_memory();
#endif
}

}  // namespace
