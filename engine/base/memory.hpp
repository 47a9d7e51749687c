#pragma once

namespace eng {

// The C allocator's policy for a game that makes and drops big pictures: a block of at least
// `kDirectBlockBytes` is mapped on its own and goes back to the system when freed, instead of the
// allocator raising its threshold and keeping every freed texture's pages in the heap for good.
// The heaps keep their free pages between frames instead of giving them back and asking again
// (up to `kKeptFreeHeapBytes` at a heap's top); release_free_memory() returns them.
// Threads share a few heaps rather than one each (the GL driver alone starts one per core).
// Does nothing where the C library has no such knobs.
void tune_allocator();

// Hands the free pages inside the heaps back to the system: for after a scene change, when the
// left scene's objects, pictures and buffers have gone. Cheap enough for a scene change.
void release_free_memory();

inline constexpr long kDirectBlockBytes = 128 * 1024;
inline constexpr long kKeptFreeHeapBytes = 64L * 1024 * 1024;

}  // namespace eng
