// A store fixture for the route tests and route points made from degrees.
#pragma once

#include "UGDS.h"
#include "UgdsBlockFileChecker.h"
#include "UgdsTrackChains.h"
#include "UgdsRouteStore.h"
#include "UgdsTestStore.h"
#include "UgdsTrackStore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace UgdsRouteTesting {

inline RoutePoint RoutePointAt(double lat, double lon, double elevation = 0, uint8_t flags = 0)
{
    UgdsStorePoint_t p;
    RoutePoint r;
    r.lat = UgdsApi::LatToStoreUnits(p, lat);
    r.lon = UgdsApi::LonToStoreUnits(p, lon);
    r.ele = static_cast<int32_t>(static_cast<uint32_t>(static_cast<int32_t>(elevation * 256)) << 8) | flags;
    return r;
}

class RouteStoreTest : public UgdsTesting::StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        params_.mountedStorages = 1;
        Configure(params_);
        ASSERT_TRUE(Open());
    }
    virtual void Configure(UgdsInitParams_t&) {}

    // A user route of the points (without a file), its identifier.
    uint32_t Store(const std::vector<RoutePoint>& points, uint8_t flags = RouteHeaderFlags::kShown,
                   RouteHeader* out = nullptr)
    {
        UgdsTrackSession session(Engine());
        EXPECT_TRUE(session.Ok());
        const uint32_t id = RTEI_NewRouteID(Engine());
        EXPECT_NE(id, 0u);
        RouteHeader h;
        h.flags = flags;
        EXPECT_EQ(RTEI_BuildHeader(Engine(), h, points.data(), static_cast<uint32_t>(points.size())), 1);
        EXPECT_EQ(RTEI_WriteHeader(Engine(), id, h), 1);
        EXPECT_EQ(session.End(), 1);
        if (out)
            *out = h;
        return id;
    }
    RouteHeader Header(uint32_t id)
    {
        RouteHeader h;
        EXPECT_EQ(RTEI_ReadHeader(Engine(), id, h), 1);
        return h;
    }
    // The block file after a flush: every chain of the tracks, the data-file slots, the route
    // table and each used route's drawing block and point chain is used once, none is lost.
    void ExpectSound()
    {
        ASSERT_TRUE(Blocks().FlushNow());
        using namespace UgdsTesting;
        using namespace UgdsRouteFormat;
        const BlockFileImage image = CheckBlockFile(Host(kBinHost), {}).image;
        std::vector<ChainDef> chains = TrackChains(image);
        const uint32_t high = image.Add(kAddHighWater);
        if (high > 0) {
            const uint32_t bytes = (high * kHeaderBytes + image.blockSize - 1) / image.blockSize * image.blockSize;
            chains.push_back({image.Add(kAddChain), bytes});
            const std::vector<uint8_t> table = image.ReadChain(image.Add(kAddChain), bytes);
            for (uint32_t slot = 1; slot < high; ++slot) {
                if ((image.Add(kAddBitmap + slot / 8) & 0xFF & (1u << (slot % 8))) == 0)
                    continue;
                RouteHeader h;
                std::memcpy(&h, table.data() + slot * kHeaderBytes, sizeof h);
                if (h.drawCount)
                    chains.push_back({h.draw[0].block, image.blockSize});
                if (h.chain)
                    chains.push_back({h.chain, static_cast<uint32_t>(h.count) * 272});
            }
        }
        const CheckResult check = CheckBlockFile(Host(kBinHost), chains);
        EXPECT_EQ(check.verdict, Verdict::Sound) << check.problem;
    }
    // The pairs of the route's drawing block, count + 1 of them.
    std::vector<uint32_t> DrawingBlock(const RouteHeader& h)
    {
        std::vector<uint32_t> out(2 * static_cast<size_t>(h.count + 1));
        uint8_t* block = Blocks().BlockGet(h.draw[0].block);
        EXPECT_NE(block, nullptr);
        if (block) {
            std::memcpy(out.data(), block, out.size() * 4);
            Blocks().BlockRelease(block);
        }
        return out;
    }
};

}  // namespace UgdsRouteTesting
