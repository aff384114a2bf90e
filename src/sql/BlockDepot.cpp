#include "sql/BlockDepot.h"

#include "engine/base/Assert.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <new>

namespace sql {

// The header at the start of every slab; the blocks follow it.
struct BlockDepot::Slab {
    Slab* previous = nullptr;
    Slab* next = nullptr;
    FreeRun* runs = nullptr;    // stretches of blocks that came back, the latest first
    char* untouched = nullptr;  // the first of the blocks unused since the slab was mapped
                                // or last wholly free; they run to the slab's last block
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

// Sizes outside the documented range are a mistake of the caller; in release builds they
// are rounded to the nearest size that works rather than overrunning the blocks.
std::size_t usableBlockBytes(std::size_t wanted) {
    const std::size_t largest = BlockDepot::kSlabBytes - kHeaderBytes;
    return std::min(std::max<std::size_t>((wanted + 7) / 8 * 8, sizeof(FreeRun)), largest);
}

}  // namespace

BlockDepot::BlockDepot(std::size_t blockBytes, std::chrono::milliseconds releaseDelay)
    : m_blockBytes(usableBlockBytes(blockBytes)),
      m_blocksPerSlab((kSlabBytes - kHeaderBytes) / m_blockBytes),
      m_pageBytes(systemPageBytes()),
      m_releaseDelay(releaseDelay) {
    static_assert(sizeof(Slab) <= kHeaderBytes, "the slab header must fit before the first block");
    ENGINE_ASSERT(blockBytes >= sizeof(FreeRun) && blockBytes <= 1024 && blockBytes % 8 == 0,
                  "BlockDepot: give a block size of 16 to 1024 bytes, a multiple of 8");
}

BlockDepot::~BlockDepot() {
    for (SlabList* list : {&m_partlyFree, &m_whollyFree, &m_released}) {
        while (Slab* slab = list->first) {
            unlink(*list, slab);
            // The next mapping at this address must not inherit the poison of these blocks.
            unpoisonBlocks(slab, kSlabBytes);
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

char* BlockDepot::blocksBegin(Slab* slab) const noexcept {
    return reinterpret_cast<char*>(slab) + kHeaderBytes;
}

char* BlockDepot::blocksEnd(Slab* slab) const noexcept {
    return blocksBegin(slab) + m_blocksPerSlab * m_blockBytes;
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
    poisonBlocks(blocksBegin(slab), kSlabBytes - kHeaderBytes);
    reset(slab);
    ++m_mappedSlabs;
    return slab;
}

void BlockDepot::reset(Slab* slab) noexcept {
    // The runs that came back are forgotten: the blocks go out again in address order, from
    // the first, and a fresh slab's pages are first touched by the objects made in them.
    slab->runs = nullptr;
    slab->untouched = blocksBegin(slab);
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

void BlockDepot::grantRun(Grant& grant, char* begin, char* end) const noexcept {
    writeRun(begin, FreeRun{grant.runs, end});
    grant.runs = reinterpret_cast<FreeRun*>(begin);
    grant.blocks += static_cast<std::size_t>(end - begin) / m_blockBytes;
}

void BlockDepot::takeRuns(Slab* slab, std::size_t wanted, Grant& grant) const noexcept {
    // The runs that came back first, the latest first, then the untouched blocks.
    while (grant.blocks < wanted && slab->runs) {
        char* const begin = reinterpret_cast<char*>(slab->runs);
        const FreeRun header = readRun(begin);
        char* end = header.end;
        slab->runs = header.next;
        const std::size_t missing = wanted - grant.blocks;
        if (static_cast<std::size_t>(end - begin) / m_blockBytes > missing) {
            // Only the front of the run goes out; the rest stays in the slab.
            end = begin + missing * m_blockBytes;
            writeRun(end, header);
            slab->runs = reinterpret_cast<FreeRun*>(end);
        }
        grantRun(grant, begin, end);
    }
    if (grant.blocks < wanted && slab->untouched != blocksEnd(slab)) {
        char* const begin = slab->untouched;
        const std::size_t left = static_cast<std::size_t>(blocksEnd(slab) - begin) / m_blockBytes;
        slab->untouched = begin + std::min(left, wanted - grant.blocks) * m_blockBytes;
        grantRun(grant, begin, slab->untouched);
    }
}

BlockDepot::Grant BlockDepot::handOut(std::size_t wanted) {
    wanted = std::max<std::size_t>(wanted, 1);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_blocksPerSlab == 0) {
        throw std::bad_alloc();
    }
    Slab* slab = slabToHandOut();
    Grant grant;
    takeRuns(slab, wanted, grant);
    slab->freeCount -= grant.blocks;
    m_blocksOut += grant.blocks;
    if (slab->freeCount == 0) {
        unlink(m_partlyFree, slab);
    }
    if (m_whollyFree.size > kSpareSlabs) {
        releaseStaleSlabs(Clock::now());
    }
    return grant;
}

void BlockDepot::takeBack(FreeRun* runs) noexcept {
    if (!runs) {
        return;
    }
    const Clock::time_point now = Clock::now();
    std::lock_guard<std::mutex> lock(m_mutex);
    while (runs) {
        const FreeRun header = readRun(runs);
        returnRun(reinterpret_cast<char*>(runs), header.end, now);
        runs = header.next;
    }
    releaseStaleSlabs(now);
}

void BlockDepot::returnRun(char* begin, char* end, Clock::time_point now) noexcept {
    auto* slab =
        reinterpret_cast<Slab*>(reinterpret_cast<std::uintptr_t>(begin) & ~(kSlabBytes - 1));
    const std::size_t length = static_cast<std::size_t>(end - begin) / m_blockBytes;
    poisonBlocks(begin, static_cast<std::size_t>(end - begin));  // the pools have done it already
    m_blocksOut -= length;
    if (slab->freeCount == 0) {
        pushBack(m_partlyFree, slab);  // it was wholly in use, in no list
    }
    slab->freeCount += length;
    if (slab->freeCount < m_blocksPerSlab) {
        writeRun(begin, FreeRun{slab->runs, end});
        slab->runs = reinterpret_cast<FreeRun*>(begin);
        return;
    }
    // Every block is free again: forget the runs and hand the blocks out in address order,
    // which spares reading headers from memory that has long left the cache.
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
