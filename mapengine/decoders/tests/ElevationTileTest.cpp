#include "BlxLevelFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace blxtest;

class ElevationTileTest : public BlxLevelFixture {};

TEST(TileCacheTest, LookupKeepsTheLeastRecentlyUsedOrder)
{
    CElevationLevels levels;
    ASSERT_TRUE(levels.SetMemory(nullptr, 0));
    CTileSlot slots[3];
    CTileCache cache;
    cache.slots = slots;
    cache.count = 3;
    cache.slotSize = 4;
    ASSERT_TRUE(cache.Init(levels));
    // Three misses fill slots 1, 2, 0 (head's next first).
    EXPECT_EQ(cache.Lookup(10, 0, false), 0);
    EXPECT_EQ(cache.CurrentIndex(), 1);
    EXPECT_EQ(cache.Lookup(11, 0, false), 0);
    EXPECT_EQ(cache.CurrentIndex(), 2);
    EXPECT_EQ(cache.Lookup(12, 0, false), 0);
    EXPECT_EQ(cache.CurrentIndex(), 0);
    // The key just used: a hit that leaves the list alone.
    const CTileSlot before[3] = {slots[0], slots[1], slots[2]};
    EXPECT_EQ(cache.Lookup(12, 0, false), 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(slots[i].next, before[i].next);
        EXPECT_EQ(slots[i].prev, before[i].prev);
    }
    // Touch 10, then a miss evicts 11, the oldest.
    EXPECT_EQ(cache.Lookup(10, 0, false), 1);
    EXPECT_EQ(cache.Lookup(13, 0, false), 0);
    EXPECT_EQ(cache.CurrentIndex(), 2);
    EXPECT_EQ(cache.Lookup(11, 0, false), 0);   // gone
    // The same key on another level is another tile.
    EXPECT_EQ(cache.Lookup(10, 1, false), 0);
    // A miss with reuseFirst always takes slot 0.
    EXPECT_EQ(cache.Lookup(20, 0, true), 0);
    EXPECT_EQ(cache.CurrentIndex(), 0);
    EXPECT_EQ(cache.Lookup(21, 0, true), 0);
    EXPECT_EQ(cache.CurrentIndex(), 0);
    EXPECT_EQ(slots[0].key, 21);
    // The ring still holds every slot once.
    int16_t at = 0;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(slots[slots[at].next].prev, at);
        at = slots[at].next;
    }
    EXPECT_EQ(at, 0);
    cache.Release(levels);
}

TEST_F(ElevationTileTest, DecodesTilesFromTheFileAndCachesThem)
{
    ASSERT_NO_FATAL_FAILURE(Open(CElevationFileWriter::Build(Desc())));
    for (int32_t ty = 0; ty < 2; ++ty) {
        for (int32_t tx = 0; tx < 2; ++tx) {
            if (tx == 1 && ty == 1) {
                continue;
            }
            int16_t* grid = nullptr;
            ASSERT_EQ(Decode(tx, ty, &grid), CElevationTile::kDecoded) << tx << "," << ty;
            EXPECT_EQ(std::vector<int16_t>(grid, grid + kBlxTileSamples), Expected(tx, ty)) << tx << "," << ty;
        }
    }
    // A cached tile is not read or timed again.
    const int readings = FakeClock::readings;
    int16_t* grid = nullptr;
    EXPECT_EQ(Decode(1, 0, &grid), CElevationTile::kDecoded);
    EXPECT_EQ(Decode(0, 0, &grid), CElevationTile::kDecoded);
    EXPECT_EQ(FakeClock::readings, readings);
    EXPECT_EQ(std::vector<int16_t>(grid, grid + kBlxTileSamples), Expected(0, 0));
}

TEST_F(ElevationTileTest, AbsentTilesAndRefusals)
{
    ASSERT_NO_FATAL_FAILURE(Open(CElevationFileWriter::Build(Desc())));
    int16_t* grid = nullptr;
    // Stored length 0: no data, remembered in the slot.
    EXPECT_EQ(Decode(1, 1, &grid), CElevationTile::kNoData);
    const int readings = FakeClock::readings;
    EXPECT_EQ(Decode(1, 1, &grid), CElevationTile::kNoData);
    EXPECT_EQ(FakeClock::readings, readings);
    // Outside every file, and negative tile numbers.
    EXPECT_EQ(Decode(5, 0, &grid), CElevationTile::kNoData);
    EXPECT_EQ(tile.Decode(-1, 0, &grid, layout, nullptr, false), CElevationTile::kNoData);
    EXPECT_EQ(grid, nullptr);
    // No current level, or suspended caches: nothing at all.
    levels->SetCurrent(-1);
    EXPECT_EQ(Decode(0, 0, &grid), CElevationTile::kNoLevel);
    levels->SetCurrent(0);
    levels->state = 2;
    EXPECT_EQ(Decode(0, 0, &grid), CElevationTile::kNoLevel);
    EXPECT_EQ(grid, nullptr);
}

TEST_F(ElevationTileTest, DamagedEntriesAndStreamsGiveNoData)
{
    struct Case {
        const char* what;
        uint32_t at;   // offset from tile 0's index entry
        uint16_t value;
    } cases[] = {
        {"stored length past the stored-bytes buffer", 6, 65535},
        {"decoded length past its slot", 4, 65535},
        {"decoded length not what the code gives", 4, 40},
        {"stored bytes cut short", 6, 30},
        {"stored bytes past the file", 0, 0xFFF0},
    };
    for (const Case& c : cases) {
        std::string bytes = CElevationFileWriter::Build(Desc());
        CElevationFileWriter::PutU16(bytes, CElevationFileWriter::EntryAt(0) + c.at, c.value);
        ASSERT_NO_FATAL_FAILURE(Open(bytes));
        int16_t* grid = nullptr;
        EXPECT_EQ(Decode(0, 0, &grid), CElevationTile::kNoData) << c.what;
        // The tile beside it still decodes.
        EXPECT_EQ(Decode(1, 0, &grid), CElevationTile::kDecoded) << c.what;
        tile.Close(CElevationTile::kCloseForGood);
    }
}

TEST_F(ElevationTileTest, UndecodableBandTableGivesNoData)
{
    // Level 5 with a codebook: the decoder refuses the tile.
    ElevationFileDesc desc = Desc();
    desc.encodeTile = [](const std::vector<int16_t>& samples, uint16_t* intermediate) {
        BlxEncodeOptions raw;
        raw.codebooks = false;
        std::vector<uint8_t> stream = CBlxTileEncoder::EncodeStream(samples, raw);
        stream[13] = 1;
        *intermediate = static_cast<uint16_t>(stream.size());
        const std::vector<uint8_t> coded = CBlxTileEncoder::HuffmanEncode(stream);
        return std::string(coded.begin(), coded.end());
    };
    ASSERT_NO_FATAL_FAILURE(Open(CElevationFileWriter::Build(desc)));
    int16_t* grid = nullptr;
    EXPECT_EQ(Decode(0, 0, &grid), CElevationTile::kNoData);
}

TEST_F(ElevationTileTest, DecodeTimeIsARunningMeanUnderTheClock)
{
    ASSERT_NO_FATAL_FAILURE(Open(CElevationFileWriter::Build(Desc())));
    int16_t* grid = nullptr;
    FakeClock::step = 4;   // each reading 4 ms after the one before
    ASSERT_EQ(Decode(0, 0, &grid), CElevationTile::kDecoded);
    EXPECT_DOUBLE_EQ(levels->Level(0)->decodeTime, 4.0);
    FakeClock::step = 8;
    ASSERT_EQ(Decode(1, 0, &grid), CElevationTile::kDecoded);
    EXPECT_DOUBLE_EQ(levels->Level(0)->decodeTime, 6.0);
    // An absent tile is not timed; an undecodable one is.
    FakeClock::step = 2;
    EXPECT_EQ(Decode(1, 1, &grid), CElevationTile::kNoData);
    EXPECT_DOUBLE_EQ(levels->Level(0)->decodeTime, 6.0);
}

TEST_F(ElevationTileTest, ReducedCachesAndKeys)
{
    ASSERT_NO_FATAL_FAILURE(Open(CElevationFileWriter::Build(Desc(true)), 2, 2, 4));
    int16_t* grid = nullptr;
    ASSERT_EQ(Decode(0, 0, &grid), CElevationTile::kDecoded);
    ASSERT_EQ(Decode(1, 0, &grid), CElevationTile::kDecoded);
    ASSERT_EQ(tile.KeySlotCount(), 4u);
    std::vector<int32_t> keys(4);
    tile.CollectKeys(keys.data());
    const int32_t k00 = CElevationTile::Key(x0, y0);
    const int32_t k10 = CElevationTile::Key(x0 + 1, y0);
    // Grid slots 1 and 0 hold the two tiles; the decoded streams repeat them and are left out.
    EXPECT_EQ(keys, (std::vector<int32_t>{k10, k00, -1, -1}));
    // A third tile evicts the oldest grid, but its stream is still cached.
    ASSERT_EQ(Decode(0, 1, &grid), CElevationTile::kDecoded);
    tile.CollectKeys(keys.data());
    EXPECT_EQ(keys[0], k10);
    EXPECT_EQ(keys[1], CElevationTile::Key(x0, y0 + 1));

    // Reduced: one slot each, still decoding.
    tile.Close(CElevationTile::kShrink);
    levels->state = 1;
    ASSERT_EQ(tile.Load(*levels, layout, false), 1);
    EXPECT_EQ(tile.KeySlotCount(), 2u);
    ASSERT_EQ(Decode(1, 1, &grid), CElevationTile::kDecoded);
    EXPECT_EQ(std::vector<int16_t>(grid, grid + kBlxTileSamples), Expected(1, 1));
    // Suspended: buffers gone, loading does nothing, decoding is refused.
    tile.Close(CElevationTile::kSuspend);
    levels->state = 2;
    EXPECT_EQ(tile.Load(*levels, layout, false), 1);
    EXPECT_EQ(tile.raw, nullptr);
    EXPECT_EQ(Decode(0, 0, &grid), CElevationTile::kNoLevel);
}

}  // namespace
