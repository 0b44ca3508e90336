// One elevation level over a written file of 2 x 2 BLX tiles (tile 3 absent unless asked),
// with a clock that the test moves.
#pragma once

#include "CBlxTileEncoder.h"
#include "CElevationFileWriter.h"
#include "CElevationLevels.h"
#include "CElevationTile.h"
#include "ConfigTestFixture.h"
#include "EngHooks.h"
#include "EngServices.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace blxtest {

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

class BlxLevelFixture : public cvnConfigTesting::ConfigTest {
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
        BeforeLevelsGo();
        tile.Close(CElevationTile::kCloseForGood);
        levels.reset();
        EngClearTimeCallbacks();
        ConfigTest::TearDown();
    }

    // Objects over the levels close here, before the levels go.
    virtual void BeforeLevelsGo() {}

    // Heights of file cell (c, r); tiles 2 x 2 of 128 cells, tile 3 absent unless asked.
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
        ASSERT_NO_FATAL_FAILURE(OpenLevels(bytes, gridSlots, decodedSlots, indexSlots));
        ASSERT_EQ(tile.Load(*levels, layout, false), 1);
    }
    // The level alone, current, with the cache sizes and the window budget (KB).
    void OpenLevels(const std::string& bytes, int32_t gridSlots = 3, int32_t decodedSlots = 2,
                    int32_t indexSlots = 4, int32_t windowUnits = 64)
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
        levels->memory[3] = windowUnits;
        levels->SetCurrent(0);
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

}  // namespace blxtest
