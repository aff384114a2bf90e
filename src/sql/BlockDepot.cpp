#include "sql/BlockDepot.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <new>

namespace sql {

// The header at the start of every slab; the blocks follow it.
struct BlockDepot::Slab {
    Slab* previous = nullptr;
    Slab* next = nullptr;
    FreeBlock* free = nullptr;  // blocks that came back, the latest first
    char* untouched = nullptr;  // the first of the blocks unused since the slab was mapped
                                // or last wholly free; they run to the slab's end
    std::size_t freeCount = 0;  // both kinds together
    BlockDepot::Clock::time_point freedAt;  // when the last block came back
    bool released = false;
};

namespace {

constexpr std::size_t kHeaderBytes = 64;

std::size_t systemPageBytes() {
    const long bytes = sysconf(_SC_PAGESIZE);
    return bytes > 0 ? static_cast<std::size_t>(bytes) : 4096;
}

}  // namespace

BlockDepot::BlockDepot(std::size_t blockBytes, std::chrono::milliseconds releaseDelay)
    : m_blockBytes(blockBytes),
      m_blocksPerSlab((kSlabBytes - kHeaderBytes) / blockBytes),
      m_pageBytes(systemPageBytes()),
      m_releaseDelay(releaseDelay) {
    static_assert(sizeof(Slab) <= kHeaderBytes, "the slab header must fit before the first block");
    assert(blockBytes >= sizeof(FreeBlock) && blockBytes <= 1024 && blockBytes % 8 == 0 &&
           "BlockDepot: give a block size of 8 to 1024 bytes, a multiple of 8");
}

BlockDepot::~BlockDepot() {
    for (SlabList* list : {&m_partlyFree, &m_whollyFree, &m_released}) {
        while (Slab* slab = list->first) {
            unlink(*list, slab);
            munmap(slab, kSlabBytes);
        }
    }
}

std::size_t BlockDepot::mappedSlabs() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_mappedSlabs;
}

std::size_t BlockDepot::blocksOut() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_blocksOut;
}

std::size_t BlockDepot::releasedSlabs() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_released.size;
}

void BlockDepot::pushBack(SlabList& list, Slab* slab) noexcept {
    slab->next = nullptr;
    slab->previous = list.last;
    (list.last ? list.last->next : list.first) = slab;
    list.last = slab;
    ++list.size;
}

void BlockDepot::unlink(SlabList& list, Slab* slab) noexcept {
    (slab->previous ? slab->previous->next : list.first) = slab->next;
    (slab->next ? slab->next->previous : list.last) = slab->previous;
    slab->previous = slab->next = nullptr;
    --list.size;
}

BlockDepot::Slab* BlockDepot::mapSlab() {
    // mmap aligns to a page only: map twice the size and cut off both ends so the slab
    // starts at a multiple of its size.
    void* mapped =
        mmap(nullptr, 2 * kSlabBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        throw std::bad_alloc();
    }
    const auto begin = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (begin + kSlabBytes - 1) & ~(kSlabBytes - 1);
    if (aligned > begin) {
        munmap(mapped, aligned - begin);
    }
    munmap(reinterpret_cast<void*>(aligned + kSlabBytes), begin + kSlabBytes - aligned);

    auto* slab = new (reinterpret_cast<void*>(aligned)) Slab();
    reset(slab);
    ++m_mappedSlabs;
    return slab;
}

void BlockDepot::reset(Slab* slab) noexcept {
    // Blocks are linked only once they come back, so a fresh slab's pages are first
    // touched by the objects made in them, in address order.
    slab->free = nullptr;
    slab->untouched = reinterpret_cast<char*>(slab) + kHeaderBytes;
    slab->freeCount = m_blocksPerSlab;
}

BlockDepot::Slab* BlockDepot::slabToHandOut() {
    // A partly used slab first, so wholly free ones can go back; then the one freed last,
    // whose pages are the likeliest to be in the cache still.
    if (Slab* slab = m_partlyFree.first) {
        return slab;
    }
    for (SlabList* list : {&m_whollyFree, &m_released}) {
        if (Slab* slab = list->last) {
            unlink(*list, slab);
            slab->released = false;
            pushBack(m_partlyFree, slab);
            return slab;
        }
    }
    Slab* slab = mapSlab();
    pushBack(m_partlyFree, slab);
    return slab;
}

BlockDepot::Grant BlockDepot::handOut(std::size_t wanted) {
    wanted = std::max<std::size_t>(wanted, 1);
    std::lock_guard<std::mutex> lock(m_mutex);
    Slab* slab = slabToHandOut();
    Grant grant;
    if (slab->free) {
        while (slab->free && grant.chainLength < wanted) {
            FreeBlock* block = slab->free;
            slab->free = block->next;
            block->next = grant.chain;
            grant.chain = block;
            ++grant.chainLength;
        }
        slab->freeCount -= grant.chainLength;
    } else {
        const std::size_t count = std::min(wanted, slab->freeCount);
        grant.runBegin = slab->untouched;
        slab->untouched += count * m_blockBytes;
        grant.runEnd = slab->untouched;
        slab->freeCount -= count;
    }
    m_blocksOut +=
        grant.chainLength + static_cast<std::size_t>(grant.runEnd - grant.runBegin) / m_blockBytes;
    if (slab->freeCount == 0) {
        unlink(m_partlyFree, slab);
    }
    if (m_whollyFree.size > kSpareSlabs) {
        releaseStaleSlabs(Clock::now());
    }
    return grant;
}

void BlockDepot::takeBack(FreeBlock* chain) noexcept {
    if (!chain) {
        return;
    }
    const Clock::time_point now = Clock::now();
    std::lock_guard<std::mutex> lock(m_mutex);
    while (chain) {
        FreeBlock* block = chain;
        chain = chain->next;
        returnBlock(block, now);
    }
    releaseStaleSlabs(now);
}

void BlockDepot::takeBack(char* begin, char* end) noexcept {
    if (begin == end) {
        return;
    }
    const Clock::time_point now = Clock::now();
    std::lock_guard<std::mutex> lock(m_mutex);
    for (char* block = begin; block < end; block += m_blockBytes) {
        returnBlock(reinterpret_cast<FreeBlock*>(block), now);
    }
    releaseStaleSlabs(now);
}

void BlockDepot::returnBlock(FreeBlock* block, Clock::time_point now) noexcept {
    auto* slab =
        reinterpret_cast<Slab*>(reinterpret_cast<std::uintptr_t>(block) & ~(kSlabBytes - 1));
    block->next = slab->free;
    slab->free = block;
    --m_blocksOut;
    if (slab->freeCount++ == 0) {
        pushBack(m_partlyFree, slab);  // it was wholly in use, in no list
    }
    if (slab->freeCount < m_blocksPerSlab) {
        return;
    }
    // Every block is free again: forget their links and hand them out in address order,
    // which spares chasing links through memory that has long left the cache.
    reset(slab);
    slab->freedAt = now;
    unlink(m_partlyFree, slab);
    pushBack(m_whollyFree, slab);
}

void BlockDepot::releaseStaleSlabs(Clock::time_point now) noexcept {
    while (m_whollyFree.size > kSpareSlabs && m_whollyFree.first->freedAt + m_releaseDelay <= now) {
        Slab* slab = m_whollyFree.first;
        unlink(m_whollyFree, slab);
        // The page of the header stays; the others may come back zeroed, which does no
        // harm as the slab's blocks count as untouched.
        if (m_pageBytes < kSlabBytes) {
            char* pages = reinterpret_cast<char*>(slab) + m_pageBytes;
            const std::size_t bytes = kSlabBytes - m_pageBytes;
#ifdef MADV_FREE
            if (madvise(pages, bytes, MADV_FREE) != 0)
#endif
            {
                madvise(pages, bytes, MADV_DONTNEED);  // kernels without MADV_FREE
            }
        }
        slab->released = true;
        pushBack(m_released, slab);
    }
}

}  // namespace sql
