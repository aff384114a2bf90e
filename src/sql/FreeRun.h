#pragma once

#include "sql/BlockPoisoning.h"

#include <cstring>

namespace sql {

/// Free blocks side by side, from the block that holds this header up to `end`. The pools
/// keep free memory as runs rather than as one link a block: a table freed in the order it
/// was read gives its blocks back as a few long runs, each handled in one step, and blocks
/// taken from a run are handed out in address order without reading anything left in them.
struct FreeRun {
    FreeRun* next = nullptr;  // the next run of a chain, or null
    char* end = nullptr;      // just past the last block of the run
};

/// The header of the run whose first block is `first`.
inline FreeRun readRun(const void* first) noexcept {
    FreeRun header;
    unpoisonBlocks(const_cast<void*>(first), sizeof header);
    std::memcpy(&header, first, sizeof header);
    poisonBlocks(const_cast<void*>(first), sizeof header);
    return header;
}

/// Writes the header of the run whose first block is `first`, a free block.
inline void writeRun(void* first, FreeRun header) noexcept {
    unpoisonBlocks(first, sizeof header);
    std::memcpy(first, &header, sizeof header);
    poisonBlocks(first, sizeof header);
}

}  // namespace sql
