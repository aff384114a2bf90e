/*
 * Exercises the depot that cuts mapped slabs into equal blocks and lends them out as linked runs.
 * A run keeps its header, the next run and its own end, in the first bytes of its free memory, so
 * the helpers turn runs into block lists and back again. The tests take blocks out, return them
 * singly or as one run, and then check which addresses come next and how the counts of blocks out,
 * mapped slabs and released slabs move. The release delay given to the constructor decides whether
 * wholly free slabs are handed back during a test.
 */
#include "sql/BlockDepot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

using sql::BlockDepot;
using sql::FreeRun;

// Far longer than a test runs, so no slab is released for its age.
constexpr std::chrono::hours kNever{24};
constexpr std::chrono::milliseconds kAtOnce{0};

// Every block of a grant, run by run, each run in address order.
std::vector<char*> blocksOf(const BlockDepot::Grant& grant, std::size_t blockBytes) {
    std::vector<char*> blocks;
    for (FreeRun* run = grant.runs; run;) {
        const FreeRun header = sql::readRun(run);
        // The end is exclusive: a run of 64 blocks of 56 bytes ends 3584 bytes after its start.
        for (char* block = reinterpret_cast<char*>(run); block < header.end; block += blockBytes) {
            blocks.push_back(block);
        }
        run = header.next;
    }
    return blocks;
}

// Takes `count` blocks out of `depot`, grant by grant.
std::vector<char*> takeOut(BlockDepot& depot, std::size_t count) {
    std::vector<char*> blocks;
    while (blocks.size() < count) {
        // A grant may hold fewer blocks than asked for, so the loop asks for what is still
        // lacking. It relies on each grant holding at least one block.
        const BlockDepot::Grant grant = depot.handOut(count - blocks.size());
        const std::vector<char*> granted = blocksOf(grant, depot.blockBytes());
        EXPECT_EQ(granted.size(), grant.blocks);
        blocks.insert(blocks.end(), granted.begin(), granted.end());
    }
    return blocks;
}

// Gives `blocks` back one by one, each a run of its own.
void giveBack(BlockDepot& depot, const std::vector<char*>& blocks) {
    FreeRun* runs = nullptr;
    for (char* block : blocks) {
        // The header overwrites the start of the block, so its contents are lost here. It must
        // take the old list head before the next line replaces it, and the list ends up in reverse
        // order of `blocks`.
        sql::writeRun(block, FreeRun{runs, block + depot.blockBytes()});
        runs = reinterpret_cast<FreeRun*>(block);
    }
    depot.takeBack(runs);
}

// Gives back the blocks from `begin` up to `end` as one run.
void giveBackRun(BlockDepot& depot, char* begin, char* end) {
    // The blocks in between need no headers, but they must lie side by side and all be out of the
    // depot.
    sql::writeRun(begin, FreeRun{nullptr, end});
    depot.takeBack(reinterpret_cast<FreeRun*>(begin));
}

// Fills blocks that are out of the depot, as the objects made in them would.
void fill(const std::vector<char*>& blocks, std::size_t blockBytes, int byte) {
    for (char* block : blocks) {
        // Under AddressSanitizer a free block is poisoned, and writing to it before this call
        // would be reported.
        sql::unpoisonBlocks(block, blockBytes);
        std::memset(block, byte, blockBytes);
    }
}

TEST(BlockDepot, AFreshSlabGoesOutAsOneRunOfBlocksSideBySide) {
    BlockDepot depot(56, kNever);
    const BlockDepot::Grant grant = depot.handOut(64);
    ASSERT_NE(grant.runs, nullptr);
    const FreeRun header = sql::readRun(grant.runs);
    EXPECT_EQ(header.next, nullptr);
    EXPECT_EQ(header.end - reinterpret_cast<char*>(grant.runs), 64 * 56);
    EXPECT_EQ(grant.blocks, 64u);
    EXPECT_EQ(depot.blocksOut(), 64u);
    EXPECT_EQ(depot.mappedSlabs(), 1u);
    // No block was written to, so the header from the grant is still in place and the run can go
    // back as it came.
    depot.takeBack(grant.runs);
    EXPECT_EQ(depot.blocksOut(), 0u);
}

TEST(BlockDepot, BlocksThatCameBackGoOutAgainBeforeUntouchedOnes) {
    BlockDepot depot(32, kNever);
    const std::vector<char*> first = takeOut(depot, 10);
    giveBack(depot, {first[2], first[5], first[7]});
    const std::vector<char*> again = takeOut(depot, 5);
    ASSERT_EQ(again.size(), 5u);
    EXPECT_EQ(std::set<char*>(again.begin(), again.end()),
              (std::set<char*>{first[2], first[5], first[7], first[9] + 32, first[9] + 64}))
        << "the three that came back, then the two blocks after the first ten";
    // Ten went out, three came back and five went out again: 10 - 3 + 5 = 12.
    EXPECT_EQ(depot.blocksOut(), 12u);
}

TEST(BlockDepot, OnlyTheFrontOfALongerRunGoesOutAndTheRestStays) {
    BlockDepot depot(64, kNever);
    // One more than the run needs: with the last block still out, the slab isn't wholly free and
    // its runs aren't forgotten.
    const std::vector<char*> blocks = takeOut(depot, 101);
    giveBackRun(depot, blocks[0], blocks[100]);  // the last block stays out
    const std::vector<char*> front = takeOut(depot, 30);
    EXPECT_EQ(front, std::vector<char*>(blocks.begin(), blocks.begin() + 30));
    // 70 blocks are left of the returned run, so the other 30 come from the untouched part behind
    // blocks[100].
    const std::vector<char*> rest = takeOut(depot, 100);
    std::vector<char*> expected(blocks.begin() + 30, blocks.begin() + 100);
    for (int i = 1; i <= 30; ++i) {
        expected.push_back(blocks[100] + i * 64);
    }
    // Compared as sets, so the order in which the two sources are handed out doesn't matter.
    EXPECT_EQ(std::set<char*>(rest.begin(), rest.end()),
              std::set<char*>(expected.begin(), expected.end()));
    // The block that stayed out, the front 30 and these 100.
    EXPECT_EQ(depot.blocksOut(), 131u);
}

TEST(BlockDepot, AWhollyFreeSlabStartsOverFromItsFirstBlock) {
    BlockDepot depot(48, kNever);
    const std::vector<char*> blocks = takeOut(depot, 100);
    // This returns a hundred single-block runs linked last to first, so getting the original order
    // back shows that the list wasn't reused.
    giveBack(depot, blocks);
    const std::vector<char*> again = takeOut(depot, 100);
    EXPECT_EQ(again, blocks) << "the runs of a wholly free slab are forgotten";
    EXPECT_EQ(depot.mappedSlabs(), 1u);
}

TEST(BlockDepot, BlocksAreDistinctAlignedAndHoldTheirBytesAcrossSlabs) {
    const std::size_t sizes[] = {16, 24, 32, 56, 64, 1024};
    for (std::size_t size : sizes) {
        SCOPED_TRACE(size);
        BlockDepot depot(size, kNever);
        // Two full slabs and five blocks more, which forces a third slab.
        const std::size_t count = 2 * depot.blocksPerSlab() + 5;
        const std::vector<char*> blocks = takeOut(depot, count);
        EXPECT_EQ(depot.mappedSlabs(), 3u);
        EXPECT_EQ(std::set<char*>(blocks.begin(), blocks.end()).size(), count);
        // For 24 this gives 8 and for 56 also 8. The check below caps it at 64, so blocks of 1024
        // are only held to 64.
        const std::size_t alignment = size & (~size + 1);  // the lowest set bit
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            ASSERT_EQ(
                reinterpret_cast<std::uintptr_t>(blocks[i]) % std::min<std::size_t>(alignment, 64),
                0u);
            fill({blocks[i]}, size, static_cast<int>(i & 0xff));
        }
        // Read back only after every block has been filled, so that a later write spilling into an
        // earlier block shows up.
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            ASSERT_EQ(static_cast<unsigned char>(blocks[i][size - 1]), i & 0xff)
                << "block " << i << " was overwritten";
        }
        giveBack(depot, blocks);
        EXPECT_EQ(depot.blocksOut(), 0u);
    }
}

TEST(BlockDepot, WhollyFreeSlabsBeyondTheSparesAreHandedBackOnlyAfterTheDelay) {
    struct Case {
        std::chrono::milliseconds delay;
        std::size_t released;
    };
    const Case cases[] = {{kAtOnce, 3}, {kNever, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay.count());
        BlockDepot depot(64, c.delay);
        // With no delay the three slabs above the spares are released, and the spares themselves
        // are kept.
        const std::size_t slabs = BlockDepot::kSpareSlabs + 3;
        const std::vector<char*> blocks = takeOut(depot, slabs * depot.blocksPerSlab());
        ASSERT_EQ(depot.mappedSlabs(), slabs);
        giveBack(depot, blocks);
        EXPECT_EQ(depot.releasedSlabs(), c.released);
        EXPECT_EQ(depot.mappedSlabs(), slabs) << "released slabs stay mapped for reuse";

        // Every slab is used again, released ones included, without mapping any more.
        const std::vector<char*> again = takeOut(depot, slabs * depot.blocksPerSlab());
        EXPECT_EQ(depot.mappedSlabs(), slabs);
        EXPECT_EQ(depot.releasedSlabs(), 0u);
        // Writing every byte shows that the memory of slabs that had been released can be used
        // again.
        fill(again, 64, 0x5a);
        giveBack(depot, again);
    }
}

TEST(BlockDepot, APartlyUsedSlabIsNeverHandedBack) {
    BlockDepot depot(64, kAtOnce);
    // One slab stays partly used, which leaves kSpareSlabs + 1 wholly free: one more than the
    // spares, so exactly one is released.
    const std::size_t slabs = BlockDepot::kSpareSlabs + 2;
    std::vector<char*> blocks = takeOut(depot, slabs * depot.blocksPerSlab());
    char* kept = blocks.back();
    blocks.pop_back();  // one block of the last slab stays out, holding its bytes
    fill({kept}, 64, 0x3c);
    giveBack(depot, blocks);
    EXPECT_EQ(depot.releasedSlabs(), 1u);
    EXPECT_EQ(depot.blocksOut(), 1u);
    // Checks the contents as well as the count, since releasing the slab under this block could
    // lose its bytes.
    EXPECT_EQ(std::string(kept, 64), std::string(64, '\x3c'));
}

}  // namespace
