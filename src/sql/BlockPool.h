#pragma once

#include "sql/BlockDepot.h"

#include <cstddef>
#include <new>

namespace sql {

/// Whether cells and rows come from the block pools. Under AddressSanitizer they come from
/// operator new instead, so that its leak and use-after-free checks see every one of them.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kPooledMapping = false;
#else
inline constexpr bool kPooledMapping = true;
#endif

/// Blocks of `BlockBytes` for small objects made and freed by the hundred thousand, such as
/// the cells and rows of a table read from a database. Through malloc each would be a small
/// chunk of its heap, and glibc spends a third of a large read merging those chunks again
/// once they are freed. Here every thread keeps two short lists of free blocks, a list
/// being taken from and given back to one process-wide depot whole, so a block costs a few
/// instructions and the lock is taken once per list. A block may be freed on another
/// thread than the one that made it. A thread that ends gives its lists back.
template <std::size_t BlockBytes>
class BlockPool {
public:
    /// The blocks of one list.
    static constexpr std::size_t kBatch = 256;
    /// The size of a block: whole words, enough for the link a free block holds.
    static constexpr std::size_t kBlockBytes = (BlockBytes + 7) / 8 * 8;

    /// A block of at least BlockBytes, aligned for any object of that size; throws
    /// std::bad_alloc.
    static void* allocate() {
        Cache& cache = t_cache;
        if (FreeBlock* block = cache.head) {
            cache.head = block->next;
            --cache.count;
            return block;
        }
        if (cache.run != cache.runEnd) {
            char* block = cache.run;
            cache.run += kBlockBytes;
            return block;
        }
        return allocateFromDepot(cache);
    }

    /// Gives back a block from allocate(), on any thread.
    static void deallocate(void* memory) noexcept {
        auto* block = static_cast<FreeBlock*>(memory);
        Cache& cache = t_cache;
        if (!cache.open || cache.count == kBatch) {
            deallocateSlowly(cache, block);
            return;
        }
        block->next = cache.head;
        cache.head = block;
        ++cache.count;
    }

    /// The depot behind this size. It is never destroyed, so blocks freed while the
    /// program's statics are torn down still have somewhere to go.
    static BlockDepot& depot() {
        static BlockDepot* const instance = new BlockDepot(kBlockBytes);
        return *instance;
    }

private:
    // Blocks are taken from and freed to `head`; `full` holds a whole list put aside, so
    // a thread that frees and makes by turns at a list's edge does not go to the depot
    // each time; `run` to `runEnd` are unused blocks side by side, taken after the list.
    // Trivially destructible, so it can still be read while its thread ends; `open` says
    // whether the closer below is in place to give the blocks back then.
    struct Cache {
        FreeBlock* head;
        std::size_t count;
        FreeBlock* full;
        char* run;
        char* runEnd;
        bool open;
        bool closed;
    };

    struct Closer {
        ~Closer() {
            Cache& cache = t_cache;
            depot().takeBack(cache.head);
            depot().takeBack(cache.full);
            depot().takeBack(cache.run, cache.runEnd);
            cache = Cache{nullptr, 0, nullptr, nullptr, nullptr, false, true};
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

    static void* allocateFromDepot(Cache& cache) {
        if (cache.full) {
            cache.head = cache.full;
            cache.count = kBatch;
            cache.full = nullptr;
            return allocate();
        }
        if (!open(cache)) {
            const BlockDepot::Grant single = depot().handOut(1);
            return single.chain ? static_cast<void*>(single.chain) : single.runBegin;
        }
        const BlockDepot::Grant grant = depot().handOut(kBatch);
        cache.head = grant.chain;
        cache.count = grant.chainLength;
        cache.run = grant.runBegin;
        cache.runEnd = grant.runEnd;
        return allocate();
    }

    static void deallocateSlowly(Cache& cache, FreeBlock* block) noexcept {
        if (!open(cache)) {
            block->next = nullptr;
            depot().takeBack(block);
            return;
        }
        if (cache.count == kBatch) {
            // The head list is full: put it aside, giving back the one put aside before.
            depot().takeBack(cache.full);
            cache.full = cache.head;
            cache.head = nullptr;
            cache.count = 0;
        }
        deallocate(block);
    }

    static inline thread_local Cache t_cache{};
};

/// Operator new of a class whose objects come from a pool when they have exactly the size
/// of `T`; objects of any other size (a subclass's) go to the global operator new.
template <class T>
void* allocatePooled(std::size_t size) {
    if (kPooledMapping && size == sizeof(T)) {
        return BlockPool<sizeof(T)>::allocate();
    }
    return ::operator new(size);
}

/// The matching operator delete; `size` is that of the object's dynamic type.
template <class T>
void deallocatePooled(void* memory, std::size_t size) noexcept {
    if (kPooledMapping && size == sizeof(T)) {
        BlockPool<sizeof(T)>::deallocate(memory);
        return;
    }
    ::operator delete(memory);
}

}  // namespace sql
