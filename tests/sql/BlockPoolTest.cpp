#include "sql/BlockPool.h"

#include "sql/SqlCell.h"
#include "sql/SqlRow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace {

// Each test has a block size of its own, so no pool carries blocks from another test.
using SameThreadPool = sql::BlockPool<72>;
using EndingThreadPool = sql::BlockPool<88>;
using CrossThreadPool = sql::BlockPool<104>;
using ManyThreadsPool = sql::BlockPool<120>;
using LateFreePool = sql::BlockPool<136>;
using InOrderPool = sql::BlockPool<152>;
using HeldPool = sql::BlockPool<168>;
using PoisonPool = sql::BlockPool<184>;
using SlabsPool = sql::BlockPool<200>;

// The first byte of `bytes` from `memory` that AddressSanitizer would report, or null.
const void* firstPoisoned(void* memory, std::size_t bytes) {
#ifdef BRIMBLE_POISON_BLOCKS
    return __asan_region_is_poisoned(memory, bytes);
#else
    (void)memory;
    (void)bytes;
    return nullptr;
#endif
}

TEST(BlockPool, ABlockFreedIsTheNextOneMadeOnTheSameThread) {
    void* first = SameThreadPool::allocate();
    SameThreadPool::deallocate(first);
    void* second = SameThreadPool::allocate();
    EXPECT_EQ(first, second);
    SameThreadPool::deallocate(second);
}

TEST(BlockPool, AThreadThatEndsGivesEveryBlockItHeldBack) {
    std::thread worker([] {
        std::vector<void*> blocks;
        for (int i = 0; i < 1100; ++i) {  // ends inside a run of unused blocks
            blocks.push_back(EndingThreadPool::allocate());
        }
        for (void* block : blocks) {
            EndingThreadPool::deallocate(block);
        }
        EndingThreadPool::allocate();  // leaves a list and a run half used in the thread
    });
    worker.join();
    EXPECT_EQ(EndingThreadPool::depot().blocksOut(), 1u) << "only the block still in use is out";
}

TEST(BlockPool, BlocksMadeOnOneThreadAreFreedOnAnotherWithTheirBytesIntact) {
    constexpr int kBlocks = 5000;
    std::vector<unsigned char*> handedOver;
    std::thread maker([&] {
        for (int i = 0; i < kBlocks; ++i) {
            auto* block = static_cast<unsigned char*>(CrossThreadPool::allocate());
            std::memset(block, i & 0xff, 104);
            handedOver.push_back(block);
        }
    });
    maker.join();
    int damaged = 0;
    std::thread freer([&] {
        for (int i = 0; i < kBlocks; ++i) {
            damaged += handedOver[static_cast<size_t>(i)][103] != (i & 0xff) ? 1 : 0;
            CrossThreadPool::deallocate(handedOver[static_cast<size_t>(i)]);
        }
    });
    freer.join();
    EXPECT_EQ(damaged, 0);
    EXPECT_EQ(CrossThreadPool::depot().blocksOut(), 0u);
}

TEST(BlockPool, ThreadsMakingAndFreeingEachOthersBlocksLoseNone) {
    constexpr int kThreads = 4;
    constexpr int kSteps = 20000;
    std::mutex sharedMutex;
    std::vector<unsigned char*> shared;  // blocks any thread may free, each holding its mark
    int damaged = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            std::mt19937 random(static_cast<unsigned>(t));
            for (int step = 0; step < kSteps; ++step) {
                std::lock_guard<std::mutex> lock(sharedMutex);
                if (random() % 2 == 0 || shared.empty()) {
                    auto* block = static_cast<unsigned char*>(ManyThreadsPool::allocate());
                    std::memset(block, t + 1, 120);
                    block[0] = static_cast<unsigned char>(t + 1);
                    shared.push_back(block);
                } else {
                    const size_t index = random() % shared.size();
                    unsigned char* block = shared[index];
                    damaged += block[119] != block[0] ? 1 : 0;
                    shared[index] = shared.back();
                    shared.pop_back();
                    ManyThreadsPool::deallocate(block);
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(damaged, 0);
    EXPECT_EQ(ManyThreadsPool::depot().blocksOut(), shared.size());
    for (unsigned char* block : shared) {
        ManyThreadsPool::deallocate(block);
    }
}

// Frees its block when its thread ends, after the pool has closed that thread's lists.
struct FreesWhenThreadEnds {
    void* block = nullptr;
    ~FreesWhenThreadEnds() { LateFreePool::deallocate(block); }
};

TEST(BlockPool, ABlockFreedWhileItsThreadEndsGoesStraightBack) {
    std::thread worker([] {
        // Made before the pool's own closer, so destroyed after it.
        static thread_local FreesWhenThreadEnds holder;
        holder.block = LateFreePool::allocate();
    });
    worker.join();
    EXPECT_EQ(LateFreePool::depot().blocksOut(), 0u);
}

TEST(BlockPool, CellsAndRowsComeFromThePoolInEveryBuild) {
    auto& cells = sql::BlockPool<sizeof(SqlCell)>::depot();
    auto& rows = sql::BlockPool<sizeof(SqlRow)>::depot();
    std::thread worker([&] {
        // A thread of its own, so no blocks are waiting in its runs yet.
        auto* row = new SqlRow(new SqlCell(1), new SqlCell("two"), nullptr);
        EXPECT_GT(cells.blocksOut(), 0u);
        EXPECT_GT(rows.blocksOut(), 0u);
        EXPECT_EQ(sql::BlockPool<sizeof(SqlCell)>::blocksInUse(), 2u);
        EXPECT_EQ(sql::BlockPool<sizeof(SqlRow)>::blocksInUse(), 1u);
        delete row;
        EXPECT_EQ(sql::BlockPool<sizeof(SqlCell)>::blocksInUse(), 0u);
        EXPECT_EQ(sql::BlockPool<sizeof(SqlRow)>::blocksInUse(), 0u);
    });
    worker.join();
    EXPECT_EQ(cells.blocksOut(), 0u);
    EXPECT_EQ(rows.blocksOut(), 0u);
}

TEST(BlockPool, BlocksFreedInTheOrderTheyWereMadeAreMadeAgainInThatOrder) {
    std::thread worker([] {
        // A table's cells are freed in the order they were read: the blocks join up into
        // one run again, handed out front to back.
        std::vector<void*> blocks;
        for (int i = 0; i < 300; ++i) {
            blocks.push_back(InOrderPool::allocate());
        }
        for (void* block : blocks) {
            InOrderPool::deallocate(block);
        }
        std::vector<void*> again;
        for (int i = 0; i < 300; ++i) {
            again.push_back(InOrderPool::allocate());
        }
        EXPECT_EQ(again, blocks);
        for (void* block : again) {
            InOrderPool::deallocate(block);
        }
    });
    worker.join();
    EXPECT_EQ(InOrderPool::depot().blocksOut(), 0u);
}

TEST(BlockPool, BlocksFreedAcrossSlabsGoBackToTheirOwnSlabs) {
    // Runs never reach from one slab into the next, so every slab is counted wholly free
    // again and the same number of blocks fits in the same slabs the second time.
    const std::size_t count = 5 * SlabsPool::depot().blocksPerSlab() / 2;
    auto makeAndFree = [count] {
        std::vector<void*> blocks;
        for (std::size_t i = 0; i < count; ++i) {
            blocks.push_back(SlabsPool::allocate());
        }
        for (void* block : blocks) {
            SlabsPool::deallocate(block);
        }
    };
    std::thread first(makeAndFree);
    first.join();
    const std::size_t slabs = SlabsPool::depot().mappedSlabs();
    EXPECT_EQ(slabs, 3u);
    EXPECT_EQ(SlabsPool::depot().blocksOut(), 0u);
    std::thread second(makeAndFree);
    second.join();
    EXPECT_EQ(SlabsPool::depot().mappedSlabs(), slabs);
    EXPECT_EQ(SlabsPool::depot().blocksOut(), 0u);
}

TEST(BlockPool, AThreadHoldingTooManyFreeBlocksGivesThemBack) {
    std::thread worker([] {
        std::vector<void*> blocks;
        for (std::size_t i = 0; i < 3 * HeldPool::kMostHeld; ++i) {
            blocks.push_back(HeldPool::allocate());
        }
        for (void* block : blocks) {
            HeldPool::deallocate(block);
        }
        EXPECT_LE(HeldPool::depot().blocksOut(), HeldPool::kMostHeld)
            << "only what one thread may hold is still out of the depot";
        EXPECT_EQ(HeldPool::blocksInUse(), 0u);
    });
    worker.join();
}

TEST(BlockPool, FreeBlocksArePoisonedAndMadeOnesAreNot) {
    if (!sql::kPoisonedBlocks)
        GTEST_SKIP() << "blocks are poisoned under AddressSanitizer only";
    std::thread worker([] {
        void* block = PoisonPool::allocate();
        EXPECT_EQ(firstPoisoned(block, PoisonPool::kBlockBytes), nullptr);
        void* next = PoisonPool::allocate();  // a free block the thread holds
        PoisonPool::deallocate(next);
        EXPECT_EQ(firstPoisoned(next, PoisonPool::kBlockBytes), next);
        PoisonPool::deallocate(block);
        EXPECT_EQ(firstPoisoned(block, PoisonPool::kBlockBytes), block);
    });
    worker.join();
    EXPECT_EQ(PoisonPool::depot().blocksOut(), 0u);
}

// A cell of another size than SqlCell's, which the pool must leave to the heap.
class WideCell : public SqlCell {
public:
    explicit WideCell(int value) : SqlCell(value) {
        std::memset(m_padding, value & 0xff, sizeof m_padding);
    }
    char m_padding[200];
};

TEST(BlockPool, CellsOfASubclassOfAnotherSizeComeFromTheHeap) {
    std::thread worker([] {
        std::vector<SqlCell*> cells;
        for (int i = 0; i < 100; ++i) {
            cells.push_back(new WideCell(i));
        }
        EXPECT_EQ(sql::BlockPool<sizeof(SqlCell)>::depot().blocksOut(), 0u);
        for (SqlCell* cell : cells) {
            EXPECT_EQ(static_cast<WideCell*>(cell)->m_padding[199],
                      static_cast<char>(cell->getIntegerValue()));
            delete cell;  // through the base, with the subclass's size
        }
    });
    worker.join();
}

}  // namespace
