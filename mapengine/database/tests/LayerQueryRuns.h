// Layer queries through the production cell walks, run the way their tests check them: the
// fixture that installs the walks and finds none left lent or held at its end, the positions a
// query visits, box queries against a scan and near queries continued ring by ring.
#pragma once

#include "CCellWalkServices.h"
#include "CLayerQuery.h"
#include "LayerQueryDoubles.h"
#include "LayerTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace cvnLayerQueryTesting {

using Found = std::vector<std::pair<uint32_t, uint32_t>>;   // (cell, index), in walk order

inline Found Collect(CLayerQuery& q)
{
    Found found;
    for (bool more = q.HasPosition() != 0; more; more = q.Next() != 0) {
        found.emplace_back(q.GetPosition().cellNumber, q.GetPosition().recordIndex);
    }
    return found;
}

// Each box's query finds every record once, and what expected(box) gives (sorted).
template <class Boxes, class Expected>
void ExpectBoxQueries(CLayerQuery& q, const Boxes& boxes, Expected expected)
{
    for (const CMapBox& box : boxes) {
        SCOPED_TRACE(testing::Message() << "box " << box.minX << "," << box.minY << " " << box.maxX << ","
                                        << box.maxY);
        ASSERT_EQ(q.FindInBox(box), 1);
        Found found = Collect(q);
        EXPECT_EQ(std::set(found.begin(), found.end()).size(), found.size());   // each once
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, expected(box));
    }
}

// A near query at a point of the grid's map units and every ring it is continued to.
struct NearRun {
    Found found;               // in walk order, ring after ring
    std::vector<int> rings;    // the ring count after the query and after each continue
    std::vector<int> outer;    // the outer radius likewise
    int continues = 0;
};

// Fails past maxContinues: a walk that never ends.
inline void RunNear(CLayerQuery& q, GeoMapPoint p, int32_t radius, uint8_t stepwise, int maxContinues, NearRun* run)
{
    const double gx = kWest + p.x * kScale, gy = kSouth + p.y * kScale;
    ASSERT_EQ(q.FindNear(gx, gy, radius, 0, stepwise, 0), 1);
    run->found = Collect(q);
    run->rings = {q.GetNearRingCount()};
    run->outer = {q.GetNearOuterRadius()};
    while (q.IsActive() && q.Continue() == 1) {
        run->rings.push_back(q.GetNearRingCount());
        run->outer.push_back(q.GetNearOuterRadius());
        const Found ring = Collect(q);
        run->found.insert(run->found.end(), ring.begin(), ring.end());
        ASSERT_LT(++run->continues, maxContinues);
    }
}

// Queries through the production walks and the point decoders over the given containers.
class WalkQueryTest : public cvnLayerTesting::LayerTest {
protected:
    void InstallWalks(IMapContainerServices* containers)
    {
        EngSetMapContainerServices(containers);
        EngSetRecordDecoderKinds(&kinds_);
        EngSetCellWalkServices(&walks_);
    }
    void OpenLayers(const std::vector<cvnLayerTesting::TestLayer>& layers)
    {
        MakeMapSet(layers);
        ASSERT_EQ(SetupAll(), 1);
        ASSERT_TRUE(CreateQueryParts(data_));
    }
    void TearDown() override
    {
        if (data_.buffers != nullptr) {
            EXPECT_EQ(data_.buffers->LentGridWalks(), 0);
            EXPECT_EQ(data_.buffers->LentIndexWalks(), 0);
        }
        FreeQueryParts(data_);
        // Every walk's iterator went with its walk.
        EXPECT_EQ(walks_.HeldWalks(), 0u);
        CLayerCache::Delete(cache_);
        cache_ = nullptr;
        EngSetCellWalkServices(nullptr);
        EngSetRecordDecoderKinds(nullptr);
        LayerTest::TearDown();
    }

    PointKinds kinds_;
    CCellWalkServices walks_;
};

}  // namespace cvnLayerQueryTesting
