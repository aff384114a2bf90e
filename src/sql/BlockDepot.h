#pragma once

#include "sql/FreeRun.h"

#include <chrono>
#include <cstddef>
#include <mutex>

namespace sql {

/// The process-wide store of blocks of one size. Blocks live in slabs of kSlabBytes mapped
/// straight from the system, outside malloc's heap, each slab aligned to its own size so
/// that a block finds its slab by masking its address. Blocks go out and come back as
/// chains of runs (FreeRun), under one lock; a run never spans two slabs, as the header at
/// the start of each slab keeps the blocks of two slabs from touching.
///
/// A slab whose blocks have all come back is kept, so a table read again soon after the
/// last one was freed reuses its pages without faulting them in anew. Beyond kSpareSlabs
/// such slabs, one that has stayed wholly free for the release delay is handed back to the
/// system as free to reclaim (MADV_FREE) the next time the depot is used. Safe to use from
/// any thread: the lock orders every hand-over of a block between threads.
///
/// Under AddressSanitizer every block that is not handed out is poisoned.
class BlockDepot {
public:
    static constexpr std::size_t kSlabBytes = 64 * 1024;
    /// Wholly free slabs that are never handed back (1 MiB of them).
    static constexpr std::size_t kSpareSlabs = 16;
    /// How long a wholly free slab beyond the spares is kept for reuse.
    static constexpr std::chrono::milliseconds kReleaseDelay{1000};

    /// A depot of blocks of `blockBytes`, 16 to 1024 and a multiple of 8. Blocks follow a
    /// 64-byte header, so each is aligned to the largest power of two up to 64 that divides
    /// its size: as an object's size is a multiple of its alignment, that is all any
    /// object of this size can need.
    explicit BlockDepot(std::size_t blockBytes,
                        std::chrono::milliseconds releaseDelay = kReleaseDelay);
    /// Unmaps every slab; only for depots whose blocks have all come back.
    ~BlockDepot();
    BlockDepot(const BlockDepot&) = delete;
    BlockDepot& operator=(const BlockDepot&) = delete;

    /// Free blocks handed out at once: a chain of runs and the number of blocks in them.
    struct Grant {
        FreeRun* runs = nullptr;
        std::size_t blocks = 0;
    };

    /// Up to `wanted` (at least 1) free blocks, from a single slab; maps one when none is
    /// free. Throws std::bad_alloc when the system has no memory left.
    Grant handOut(std::size_t wanted);
    /// Takes back a null-ended chain of runs of blocks that this depot handed out; they are
    /// poisoned from then on.
    void takeBack(FreeRun* runs) noexcept;

    /// The size of every block.
    std::size_t blockBytes() const { return m_blockBytes; }
    /// The number of blocks in one slab.
    std::size_t blocksPerSlab() const { return m_blocksPerSlab; }
    /// The slabs mapped now, wholly free and handed back ones included.
    std::size_t mappedSlabs() const;
    /// The slabs whose pages are handed back to the system now.
    std::size_t releasedSlabs() const;
    /// The blocks handed out and not taken back yet (those in threads' lists included).
    std::size_t blocksOut() const;

private:
    struct Slab;
    // Slabs in one state, in the order they came into it.
    struct SlabList {
        Slab* first = nullptr;
        Slab* last = nullptr;
        std::size_t size = 0;
    };
    using Clock = std::chrono::steady_clock;

    Slab* mapSlab();
    Slab* slabToHandOut();
    char* blocksBegin(Slab* slab) const noexcept;
    char* blocksEnd(Slab* slab) const noexcept;
    void reset(Slab* slab) noexcept;
    void takeRuns(Slab* slab, std::size_t wanted, Grant& grant) const noexcept;
    void grantRun(Grant& grant, char* begin, char* end) const noexcept;
    void returnRun(char* begin, char* end, Clock::time_point now) noexcept;
    void releaseStaleSlabs(Clock::time_point now) noexcept;
    static void pushBack(SlabList& list, Slab* slab) noexcept;
    static void unlink(SlabList& list, Slab* slab) noexcept;

    const std::size_t m_blockBytes;
    const std::size_t m_blocksPerSlab;
    const std::size_t m_pageBytes;
    const std::chrono::milliseconds m_releaseDelay;
    mutable std::mutex m_mutex;
    SlabList m_partlyFree;  // some blocks out, some free: filled up first
    SlabList m_whollyFree;  // every block free, pages kept; the longest free in front
    SlabList m_released;    // every block free, pages handed back
    std::size_t m_mappedSlabs = 0;
    std::size_t m_blocksOut = 0;
};

}  // namespace sql
