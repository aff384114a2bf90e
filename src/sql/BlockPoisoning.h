#pragma once

#include <cstddef>

// AddressSanitizer's view of the block pools. A free block is poisoned from the moment it is
// given back until it is handed out again, so reading or writing a freed cell or row is
// reported as a use-after-poison, as a freed heap object's would be. The pools themselves
// touch the headers kept in free blocks only through readRun and writeRun (FreeRun.h).
// Without AddressSanitizer every function here compiles to nothing.

#if defined(__SANITIZE_ADDRESS__)
#define BRIMBLE_POISON_BLOCKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRIMBLE_POISON_BLOCKS 1
#endif
#endif

#ifdef BRIMBLE_POISON_BLOCKS
#include <sanitizer/asan_interface.h>
#endif

namespace sql {

/// Whether free blocks are poisoned (builds with AddressSanitizer).
#ifdef BRIMBLE_POISON_BLOCKS
inline constexpr bool kPoisonedBlocks = true;
#else
inline constexpr bool kPoisonedBlocks = false;
#endif

/// Marks `bytes` from `memory` as not to be touched: the blocks are free.
inline void poisonBlocks(void* memory, std::size_t bytes) noexcept {
#ifdef BRIMBLE_POISON_BLOCKS
    ASAN_POISON_MEMORY_REGION(memory, bytes);
#else
    (void)memory;
    (void)bytes;
#endif
}

/// Marks `bytes` from `memory` as usable again: the blocks are handed out.
inline void unpoisonBlocks(void* memory, std::size_t bytes) noexcept {
#ifdef BRIMBLE_POISON_BLOCKS
    ASAN_UNPOISON_MEMORY_REGION(memory, bytes);
#else
    (void)memory;
    (void)bytes;
#endif
}

}  // namespace sql
