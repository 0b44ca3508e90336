#include "CBlxTileEncoder.h"
#include "CElevationFileWriter.h"
#include "CElevationLevels.h"
#include "CElevationTile.h"
#include "ConfigTestFixture.h"
#include "EngHooks.h"
#include "EngServices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using cvnMapTesting::BlxEncodeOptions;
using cvnMapTesting::CBlxTileEncoder;
using cvnMapTesting::CElevationFileWriter;
using cvnMapTesting::ElevationFileDesc;

// A clock that moves by a step the test sets at each reading.
struct FakeClock {
    static inline uint32_t ticks = 0;
    static inline uint32_t step = 1;
    static inline int readings = 0;
    static uint32_t Tick(uint32_t)
    {
        ++readings;
        return ticks += step;
    }
    static double ToSeconds(uint32_t t) { return t / 1000.0; }
    static double Elapsed(uint32_t first, uint32_t second) { return (second - first) / 1000.0; }
};

class ElevationTileTest : public cvnConfigTesting::ConfigTest {
protected:
    void SetUp() override
    {
        ConfigTest::SetUp();
        FakeClock::ticks = 0;
        FakeClock::step = 1;
        FakeClock::readings = 0;
        static const EngTimeCallbacks clock{&FakeClock::Tick, &FakeClock::ToSeconds, &FakeClock::Elapsed};
        EngSetTimeCallbacks(&clock);
    }
    void TearDown() override
    {
        tile.Close(CElevationTile::kCloseForGood);
        levels.reset();
        EngClearTimeCallbacks();
        ConfigTest::TearDown();
    }

    // Heights of global cell (c, r); tiles 2 x 2 of 128 cells, tile 3 absent unless asked.
    static int16_t Height(int32_t c, int32_t r) { return static_cast<int16_t>(500 + 3 * c - 2 * r + (c * r) % 7); }

    ElevationFileDesc Desc(bool withTile3 = false)
    {
        ElevationFileDesc desc;
        desc.tileSize = 128;
        desc.tileColumns = 2;
        desc.tileRows = 2;
        desc.dx = desc.dy = 1.0 / 128;
        desc.x0 = 10.0;
        desc.y0 = 40.0;
        desc.sample = &Height;
        if (!withTile3) {
            desc.missingTiles = {3};
        }
        desc.encodeTile = [this](const std::vector<int16_t>& samples, uint16_t* intermediate) {
            const std::vector<uint8_t> stream = CBlxTileEncoder::EncodeStream(samples, options);
            *intermediate = static_cast<uint16_t>(stream.size());
            const std::vector<uint8_t> coded = CBlxTileEncoder::HuffmanEncode(stream);
            return std::string(coded.begin(), coded.end());
        };
        return desc;
    }

    // Opens one level over the file and loads the tile with the given cache sizes.
    void Open(const std::string& bytes, int32_t gridSlots = 3, int32_t decodedSlots = 2, int32_t indexSlots = 4)
    {
        path = WriteDevice("SDMMC/elev/t.blx", bytes);
        levels = std::make_unique<CElevationLevels>();
        const int32_t files = 1;
        const int32_t scales = 1;
        ASSERT_EQ(levels->Create(1, &files, &scales), 1);
        levels->Level(0)->files[0].path = path.c_str();
        ASSERT_TRUE(levels->Open());
        ASSERT_TRUE(levels->SetMemory(nullptr, 0));
        levels->memory[0] = gridSlots;
        levels->memory[1] = decodedSlots;
        levels->memory[2] = indexSlots;
        levels->SetCurrent(0);
        ASSERT_EQ(tile.Load(*levels, layout, false), 1);
        const CElevationFile& f = levels->Level(0)->files[0];
        x0 = f.firstColumn;
        y0 = f.firstRow;
    }

    int Decode(int32_t tx, int32_t ty, int16_t** grid, bool reuseFirst = false)
    {
        return tile.Decode(x0 + tx, y0 + ty, grid, layout, nullptr, reuseFirst);
    }

    std::vector<int16_t> Expected(int32_t tx, int32_t ty) const
    {
        std::vector<int16_t> v(kBlxTileSamples);
        for (int32_t r = 0; r < 128; ++r) {
            for (int32_t c = 0; c < 128; ++c) {
                v[static_cast<size_t>(r * 128 + c)] = Height(tx * 128 + c, ty * 128 + r);
            }
        }
        return v;
    }

    BlxEncodeOptions options;
    std::string path;
    std::unique_ptr<CElevationLevels> levels;
    CElevationTile tile;
    BlxLayout layout{};
    int32_t x0 = 0;
    int32_t y0 = 0;
};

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
