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
using sql::FreeBlock;

constexpr std::chrono::hours kNever{24};
constexpr std::chrono::milliseconds kAtOnce{0};

// Every block of a grant, in the order it holds them.
std::vector<char*> blocksOf(const BlockDepot::Grant& grant, std::size_t blockBytes) {
    std::vector<char*> blocks;
    for (FreeBlock* block = grant.chain; block; block = block->next) {
        blocks.push_back(reinterpret_cast<char*>(block));
    }
    for (char* block = grant.runBegin; block < grant.runEnd; block += blockBytes) {
        blocks.push_back(block);
    }
    return blocks;
}

// Takes `count` blocks out of `depot`, grant by grant.
std::vector<char*> takeOut(BlockDepot& depot, std::size_t count) {
    std::vector<char*> blocks;
    while (blocks.size() < count) {
        for (char* block : blocksOf(depot.handOut(count - blocks.size()), depot.blockBytes())) {
            blocks.push_back(block);
        }
    }
    return blocks;
}

void giveBack(BlockDepot& depot, const std::vector<char*>& blocks) {
    FreeBlock* chain = nullptr;
    for (char* block : blocks) {
        auto* free = reinterpret_cast<FreeBlock*>(block);
        free->next = chain;
        chain = free;
    }
    depot.takeBack(chain);
}

TEST(BlockDepot, AFreshSlabGoesOutAsARunOfBlocksSideBySide) {
    BlockDepot depot(56, kNever);
    const BlockDepot::Grant grant = depot.handOut(64);
    EXPECT_EQ(grant.chain, nullptr);
    EXPECT_EQ(grant.runEnd - grant.runBegin, 64 * 56);
    EXPECT_EQ(depot.blocksOut(), 64u);
    EXPECT_EQ(depot.mappedSlabs(), 1u);
    depot.takeBack(grant.runBegin, grant.runEnd);
    EXPECT_EQ(depot.blocksOut(), 0u);
}

TEST(BlockDepot, BlocksThatCameBackGoOutAgainBeforeUnusedOnes) {
    BlockDepot depot(32, kNever);
    const std::vector<char*> first = takeOut(depot, 10);
    giveBack(depot, {first[2], first[5], first[7]});
    const BlockDepot::Grant again = depot.handOut(10);
    ASSERT_EQ(again.chainLength, 3u);
    EXPECT_EQ(again.runBegin, again.runEnd);
    const std::vector<char*> blocks = blocksOf(again, 32);
    EXPECT_EQ(std::set<char*>(blocks.begin(), blocks.end()),
              (std::set<char*>{first[2], first[5], first[7]}));
    EXPECT_EQ(depot.blocksOut(), 10u);
}

TEST(BlockDepot, AWhollyFreeSlabStartsOverFromItsFirstBlock) {
    BlockDepot depot(48, kNever);
    const std::vector<char*> blocks = takeOut(depot, 100);
    giveBack(depot, blocks);
    const BlockDepot::Grant again = depot.handOut(100);
    EXPECT_EQ(again.chain, nullptr) << "the links of a wholly free slab are forgotten";
    EXPECT_EQ(again.runBegin, blocks.front());
    EXPECT_EQ(depot.mappedSlabs(), 1u);
}

TEST(BlockDepot, BlocksAreDistinctAlignedAndHoldTheirBytesAcrossSlabs) {
    const std::size_t sizes[] = {8, 24, 32, 56, 64, 1024};
    for (std::size_t size : sizes) {
        SCOPED_TRACE(size);
        BlockDepot depot(size, kNever);
        const std::size_t count = 2 * depot.blocksPerSlab() + 5;
        const std::vector<char*> blocks = takeOut(depot, count);
        EXPECT_EQ(depot.mappedSlabs(), 3u);
        EXPECT_EQ(std::set<char*>(blocks.begin(), blocks.end()).size(), count);
        const std::size_t alignment = size & (~size + 1);  // the lowest set bit
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            ASSERT_EQ(
                reinterpret_cast<std::uintptr_t>(blocks[i]) % std::min<std::size_t>(alignment, 64),
                0u);
            std::memset(blocks[i], static_cast<int>(i & 0xff), size);
        }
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
        for (char* block : again) {
            std::memset(block, 0x5a, 64);
        }
        giveBack(depot, again);
    }
}

TEST(BlockDepot, APartlyUsedSlabIsNeverHandedBack) {
    BlockDepot depot(64, kAtOnce);
    const std::size_t slabs = BlockDepot::kSpareSlabs + 2;
    std::vector<char*> blocks = takeOut(depot, slabs * depot.blocksPerSlab());
    char* kept = blocks.back();
    blocks.pop_back();  // one block of the last slab stays out, holding its bytes
    std::memset(kept, 0x3c, 64);
    giveBack(depot, blocks);
    EXPECT_EQ(depot.releasedSlabs(), 1u);
    EXPECT_EQ(depot.blocksOut(), 1u);
    EXPECT_EQ(std::string(kept, 64), std::string(64, '\x3c'));
}

}  // namespace
