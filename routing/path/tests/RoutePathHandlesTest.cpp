// The route path's handles over a two-segment fixture route (east from (0, 0) to (300, 0),
// then north to (300, 300) against its road's drawing order): endpoint records that follow
// the path, the byte image through the handle, the walker's point array and the next-letter set.
#include "CFixtureSegmentGeometry.h"
#include "CRoadNetwork.h"
#include "CRoutingLayers.h"
#include "CSegmentList.h"
#include "EnginePoolTest.h"
#include "RoutePathHandles.h"
#include "TwoRoadRoute.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using cvnMapTesting::CFixtureRoadNetwork;
using cvnMapTesting::CFixtureSegmentGeometry;

constexpr double kDeg = CFixtureSegmentGeometry::kDegreesPerUnit;

class RoutePathHandles : public cvnMapTesting::EnginePoolTest, public IRoutePathMap {
protected:
    void SetUp() override
    {
        EnginePoolTest::SetUp();
        ASSERT_TRUE(
            cvnRoutePathTesting::InstallTwoRoads(fixture, config, {{300, 300}, {300, 200}, {300, 100}, {300, 0}}));
        first = cvnRoutePathTesting::WholeSegment(fixture.Features()[0]);
        second = cvnRoutePathTesting::WholeSegment(fixture.Features()[1]).Reversed();
        ASSERT_TRUE(handle.HoldsPath());
        Fill(handle, {first, second});
    }
    void TearDown() override
    {
        CRoutingConfig::SetCurrent(nullptr);
        EnginePoolTest::TearDown();
    }

    CRoadNetwork* GetRoadNetwork() override { return &network; }
    ISegmentGeometry* GetSegmentGeometry() override { return &geometry; }
    IRoadNameSource* GetNameSource() override { return nullptr; }
    int MapToLevel(const CRoadSegment&, uint32_t, ISegmentList&) override { return 0; }
    int GetLinkedSegments(const CRoadSegment&, ISegmentList&) override { return 0; }
    int VisitLinks(const CRoadSegment&, ISegmentList&) override { return 0; }
    double GetPointFraction(const CRoadSegment&, double, double) override { return 0.5; }

    static EndpointRecord Record(const CRoadSegment& segment, uint16_t shapeIndex, double x, double y)
    {
        RouteEndpoint e;
        cvnRCEndpointCandidate c = cvnRCEndpointCandidate::Empty();
        c.segment = segment;
        c.x = x * kDeg;
        c.y = y * kDeg;
        c.fraction = 0.25;
        c.nodeIndex = shapeIndex;
        EXPECT_EQ(e.AddCandidate(c), 1);
        e.SetPosition(x * kDeg, (y + 10) * kDeg);
        EndpointRecord r;
        EXPECT_EQ(e.MakeRecord(r, 0), 1);
        return r;
    }
    // Starts at (50, 0) on the first segment and ends at (300, 250) on the last.
    void Fill(CRoutePathHandle& h, const std::vector<CRoadSegment>& segments)
    {
        CSegmentList list;
        for (const CRoadSegment& s : segments)
            list.Add(s);
        ASSERT_EQ(h.GetPath()->SetFromList(Record(segments.front(), 0, 50, 0),
                                           Record(segments.back().Reversed(), 0, 300, 250), list, nullptr),
                  1);
    }

    CFixtureRoadNetwork fixture;
    CRoutingConfig config;
    CFixtureSegmentGeometry geometry{fixture};
    CRoadNetwork network{geometry};
    CRoadSegment first;
    CRoadSegment second;
    CRoutePathHandle handle;
};

TEST_F(RoutePathHandles, EndpointHandlesPointIntoThePathTheyBelongTo)
{
    EXPECT_EQ(handle.GetSegmentCount(), 2u);
    EXPECT_TRUE(handle.HasSegmentList());
    const EndpointRecordHandle& start = handle.GetStart();
    EXPECT_EQ(start.GetRecord(), &handle.GetPath()->GetStart());
    EXPECT_TRUE(start.IsValid());
    EXPECT_FALSE(start.IsSecondaryLayer());
    EXPECT_DOUBLE_EQ(start.GetProjectedPoint()[0], 50 * kDeg);
    EXPECT_DOUBLE_EQ(start.GetRequestedPosition()[1], 10 * kDeg);
    EXPECT_DOUBLE_EQ(start.GetFraction(), 0.25);
    EXPECT_EQ(start.GetNodeIndex(), 0);
    uint32_t word = 0;
    std::memcpy(&word, &handle.GetPath()->GetStart(), 4);
    EXPECT_EQ(start.GetFirstWord(), word);
    EXPECT_DOUBLE_EQ(handle.GetDestination().GetProjectedPoint()[1], 250 * kDeg);

    // An assigned handle's records are its own path's, not the source's.
    CRoutePathHandle copy;
    EXPECT_EQ(copy.GetSegmentCount(), CRoutePath::kNoList);
    EXPECT_FALSE(copy.HasSegmentList());
    EXPECT_EQ(&copy.Assign(handle), &copy);
    EXPECT_EQ(copy.GetSegmentCount(), 2u);
    EXPECT_EQ(copy.GetDestination().GetRecord(), &copy.GetPath()->GetDestination());
    EXPECT_EQ(copy.GetViaMarkers().GetCount(), 0u);
    copy.Clear();
    EXPECT_EQ(handle.GetSegmentCount(), 2u);

    GeoPoint foot{-1, -1};
    EXPECT_EQ(handle.FindNearestSegment(this, GeoPoint{290 * kDeg, 150 * kDeg}, &foot), 1);
    EXPECT_NEAR(foot.x, 300 * kDeg, 1e-9);
    EXPECT_EQ(handle.FindNearestSegment(this, GeoPoint{10 * kDeg, 5 * kDeg}, nullptr), 0);
    EXPECT_EQ(handle.FindNearestSegment(nullptr, GeoPoint{10 * kDeg, 5 * kDeg}, &foot), -1);
    uint32_t count = 0;
    bool reversed = false;
    ASSERT_NE(handle.GetSegmentShape(this, 1, count, &reversed), nullptr);
    EXPECT_EQ(count, 4u);
    EXPECT_TRUE(reversed);
    EXPECT_EQ(handle.GetSegmentShape(this, 2, count, nullptr), nullptr);
}

// The handle's image is the path's, read back with the routing layer table's count.
TEST_F(RoutePathHandles, TheImageGoesThroughTheHandleAndItsLayersAreChecked)
{
    const size_t size = handle.GetSerializedSize();
    ASSERT_EQ(size, 328u + 2 * 32);
    std::vector<uint8_t> bytes(size, 0xAB);
    EXPECT_FALSE(handle.Serialize(bytes.data(), size - 1));
    EXPECT_EQ(bytes[0], 0xAB);
    ASSERT_TRUE(handle.Serialize(bytes.data(), size));

    CRoutePathHandle back;
    ASSERT_EQ(CRoutingLayers::GetLayerCount(), 1u);
    ASSERT_TRUE(back.Deserialize(bytes.data(), bytes.size()));
    ASSERT_EQ(back.GetSegmentCount(), 2u);
    EXPECT_EQ(back.GetSegment(1)->SameSegment(second), CRoadSegment::kSameDirection);
    EXPECT_DOUBLE_EQ(back.GetDestination().GetProjectedPoint()[1], 250 * kDeg);

    // Layer 1 lies past a table of one layer: refused, the path kept.
    CRoadSegment other = second;
    other.featureId.layerWord = static_cast<uint16_t>((other.featureId.layerWord & ~0x7Fu) | 1u);
    std::memcpy(&bytes[324 + 32], &other, 32);
    EXPECT_FALSE(back.Deserialize(bytes.data(), bytes.size()));
    EXPECT_EQ(back.GetSegmentCount(), 2u);
    EXPECT_EQ(back.GetSegment(1)->SameSegment(second), CRoadSegment::kSameDirection);
}

TEST_F(RoutePathHandles, TheWalkerAppendsThePointsAheadOrLeavesTheArrayAlone)
{
    PointArray points;
    points.growthStep = 2;
    PointArraySink(points).AddPoint(-1.0, -2.0);
    PathWalker walker(this);
    PathWalkRequest request;
    request.path = &handle;
    request.startSegment = 0;
    request.startX = 150 * kDeg;
    request.startY = 1 * kDeg;
    request.distanceLimit = 1e9f;
    ASSERT_TRUE(walker.Walk(request, points));
    ASSERT_EQ(points.count, 7u);   // the one held, then (100, 0) to the destination
    EXPECT_EQ(points.items[0].x, -1.0);
    EXPECT_NEAR(points.items[1].x, 100 * kDeg, 1e-12);
    EXPECT_NEAR(points.items[6].y, 250 * kDeg, 1e-12);
    EXPECT_GE(points.capacity, points.count);

    // A start index at the count, no map set or no path: false and the array unchanged.
    const PointArray before = points;
    request.startSegment = handle.GetSegmentCount();
    EXPECT_FALSE(walker.Walk(request, points));
    request.startSegment = 0;
    EXPECT_FALSE(PathWalker(nullptr).Walk(request, points));
    CRoutePathHandle empty;
    request.path = &empty;
    EXPECT_FALSE(walker.Walk(request, points));
    EXPECT_EQ(points.items, before.items);
    EXPECT_EQ(points.count, before.count);
    FreePointArray(points);

    // An array that cannot grow drops the points instead of writing past its room.
    PointArray fixed;
    fixed.growthStep = 0;
    request.path = &handle;
    EXPECT_TRUE(walker.Walk(request, fixed));
    EXPECT_EQ(fixed.count, 0u);
    EXPECT_EQ(fixed.items, nullptr);
}

TEST(NextLetterSet, ResetClearsTheBitsButKeepsTheirArray)
{
    NextLetterSet set;
    EXPECT_EQ(set.value, 0u);
    EXPECT_EQ(set.bits, nullptr);
    EXPECT_EQ(set.bitsLength, 0);
    ASSERT_TRUE(set.AllocateBits(4));
    set.bits[3] = 0x81;
    set.value = 9;
    set.value8 = 3;
    set.flag = 1;
    uint8_t* array = set.bits;
    set.Reset();
    EXPECT_EQ(set.value, 0u);
    EXPECT_EQ(set.value8, 0);
    EXPECT_EQ(set.flag, 0);
    EXPECT_EQ(set.bits, array);
    EXPECT_EQ(set.bitsLength, 4);
    EXPECT_EQ(set.bits[3], 0);
}

}  // namespace
