#pragma once

#include "sql/BlockDepot.h"
#include "sql/BlockPoisoning.h"
#include "sql/FreeRun.h"

#include <cstddef>
#include <new>

namespace sql {

/// Blocks of `BlockBytes` for small objects made and freed by the hundred thousand, such as
/// the cells and rows of a table read from a database. Through malloc each would be a small
/// chunk of its heap, and glibc spends a third of a large read merging those chunks again
/// once they are freed. Here every thread holds a few runs of free blocks (FreeRun): a block
/// is taken from the front of the current run, and a block freed next to it joins it, so a
/// table freed in the order it was read rebuilds long runs at the cost of a comparison. Runs
/// come from and go back to one process-wide depot a few hundred blocks at a time, so its
/// lock is taken rarely. A block may be freed on another thread than the one that made it.
/// A thread that ends gives its runs back. Nothing here is lock-free: a thread's runs are
/// its own, and free blocks pass from one thread's runs to another's only through the
/// depot's lock, whose lock and unlock order their contents on any processor (acquire and
/// release). An object made on one thread and deleted on another is ordered by whatever
/// handed it over, as a heap object would be.
template <std::size_t BlockBytes>
class BlockPool {
public:
    /// The blocks asked of the depot at once.
    static constexpr std::size_t kBatch = 256;
    /// The free blocks a thread holds at most; beyond, they all go back to the depot.
    static constexpr std::size_t kMostHeld = 2 * kBatch;
    /// The size of a block: whole words, enough for the header a free run keeps.
    static constexpr std::size_t kBlockBytes =
        BlockBytes < sizeof(FreeRun) ? sizeof(FreeRun) : (BlockBytes + 7) / 8 * 8;
    static_assert(kBlockBytes <= 1024, "BlockPool: blocks of up to 1024 bytes only");

    /// A block of at least BlockBytes, aligned for any object of that size; throws
    /// std::bad_alloc.
    static void* allocate() {
        Cache& cache = t_cache;
        if (cache.begin != cache.end) {
            char* block = cache.begin;
            cache.begin += kBlockBytes;
            --cache.held;
            unpoisonBlocks(block, kBlockBytes);
            return block;
        }
        return allocateSlowly(cache);
    }

    /// Gives back a block from allocate(), on any thread.
    static void deallocate(void* memory) noexcept {
        char* block = static_cast<char*>(memory);
        poisonBlocks(block, kBlockBytes);
        Cache& cache = t_cache;
        if (cache.held < kMostHeld) {
            // Next to the current run: it grows, and a block freed just before it is the
            // next one made.
            if (block + kBlockBytes == cache.begin) {
                cache.begin = block;
                ++cache.held;
                return;
            }
            if (block == cache.end) {
                cache.end += kBlockBytes;
                ++cache.held;
                return;
            }
        }
        deallocateSlowly(cache, block);
    }

    /// The blocks of this size in use: handed out by the depot and not in any thread's
    /// runs. Exact when no thread but the calling one holds runs, as when every other
    /// thread that used the pool has ended; tests use it to find cells and rows leaked.
    static std::size_t blocksInUse() { return depot().blocksOut() - t_cache.held; }

    /// The depot behind this size. It is never destroyed, so blocks freed while the
    /// program's statics are torn down still have somewhere to go.
    static BlockDepot& depot() {
        static BlockDepot* const instance = new BlockDepot(kBlockBytes);
        return *instance;
    }

private:
    // Blocks are taken from `begin`, the front of the current run, which ends at `end`;
    // `runs` are the other runs held. Trivially destructible, so it can still be read while
    // its thread ends; `open` says whether the closer below is in place to give the runs
    // back then.
    struct Cache {
        char* begin;
        char* end;
        FreeRun* runs;
        std::size_t held;  // the free blocks of the current run and of `runs`
        bool open;
        bool closed;
    };

    struct Closer {
        ~Closer() {
            Cache& cache = t_cache;
            giveBack(cache);
            cache.open = false;
            cache.closed = true;
        }
    };

    // Opens the cache by putting its closer in place; once the thread has ended the cache
    // stays closed and every block goes straight to the depot.
    static bool open(Cache& cache) noexcept {
        if (!cache.open && !cache.closed) {
            static thread_local Closer closer;
            (void)closer;
            cache.open = true;
        }
        return cache.open;
    }

    // Files the current run among the other runs; the cache then has no current run.
    static void shelveCurrentRun(Cache& cache) noexcept {
        if (cache.begin != cache.end) {
            writeRun(cache.begin, FreeRun{cache.runs, cache.end});
            cache.runs = reinterpret_cast<FreeRun*>(cache.begin);
        }
        cache.begin = cache.end = nullptr;
    }

    static void giveBack(Cache& cache) noexcept {
        shelveCurrentRun(cache);
        depot().takeBack(cache.runs);
        cache.runs = nullptr;
        cache.held = 0;
    }

    static void* allocateSlowly(Cache& cache) {
        if (!cache.runs) {
            if (!open(cache)) {
                // The thread is ending: one block, straight from the depot.
                FreeRun* single = depot().handOut(1).runs;
                unpoisonBlocks(single, kBlockBytes);
                return single;
            }
            const BlockDepot::Grant grant = depot().handOut(kBatch);
            cache.runs = grant.runs;
            cache.held += grant.blocks;
        }
        const FreeRun header = readRun(cache.runs);
        cache.begin = reinterpret_cast<char*>(cache.runs);
        cache.end = header.end;
        cache.runs = header.next;
        return allocate();
    }

    static void deallocateSlowly(Cache& cache, char* block) noexcept {
        if (!open(cache)) {
            writeRun(block, FreeRun{nullptr, block + kBlockBytes});
            depot().takeBack(reinterpret_cast<FreeRun*>(block));
            return;
        }
        if (cache.held >= kMostHeld) {
            giveBack(cache);
        }
        shelveCurrentRun(cache);
        cache.begin = block;
        cache.end = block + kBlockBytes;
        ++cache.held;
    }

    static inline thread_local Cache t_cache{};
};

/// Operator new of a class whose objects come from a pool when they have exactly the size
/// of `T`; objects of any other size (a subclass's) go to the global operator new.
template <class T>
void* allocatePooled(std::size_t size) {
    if (size == sizeof(T)) {
        return BlockPool<sizeof(T)>::allocate();
    }
    return ::operator new(size);
}

/// The matching operator delete; `size` is that of the object's dynamic type.
template <class T>
void deallocatePooled(void* memory, std::size_t size) noexcept {
    if (size == sizeof(T)) {
        BlockPool<sizeof(T)>::deallocate(memory);
        return;
    }
    ::operator delete(memory);
}

}  // namespace sql
