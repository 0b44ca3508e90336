// Route path handles and the endpoint search service over a map's real default session: the
// session's road network over fixture roads (east from (0, 0) to (300, 0), then north to
// (300, 200)), found by the endpoint search, walked and read through the handle.
#include "CAttributeTables.h"
#include "CEngSyncProvider.h"
#include "CFixtureMapParts.h"
#include "CFixtureSegmentGeometry.h"
#include "CMapContext.h"
#include "CMapSessions.h"
#include "CRWLock.h"
#include "MapDatabaseServices.h"
#include "CRoutingLayers.h"
#include "CSegmentList.h"
#include "CTimeRules.h"
#include "EndpointHandles.h"
#include "EngHooks.h"
#include "EngServices.h"
#include "EngTimeRestrictionSwitch.h"
#include "EnginePoolTest.h"
#include "GeoFixedMetric.h"
#include "RoutePathHandles.h"
#include "SessionRoutePathMap.h"
#include "TwoRoadRoute.h"
#include "cvnRCNetworkSuccessors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using cvnMapTesting::CFixtureMapParts;
using cvnMapTesting::CFixtureRoadNetwork;
using cvnMapTesting::CFixtureSegmentGeometry;

constexpr double kDeg = CFixtureSegmentGeometry::kDegreesPerUnit;

GeoPoint At(double x, double y) { return {x * kDeg, y * kDeg}; }

// The default session with name records by record number, as a map set that reads them gives.
class NamedSession final : public IMapDbSession {
public:
    explicit NamedSession(IMapDbSession& inner) : m_inner(inner) {}
    std::map<uint32_t, std::string> names;

    CRoadNetwork* GetRoadNetwork() override { return m_inner.GetRoadNetwork(); }
    CConnectionFinderHolder* GetConnectionFinder() override { return m_inner.GetConnectionFinder(); }
    ISegmentNameReader* GetConnectionState() override { return m_inner.GetConnectionState(); }
    int GetSegmentNameRecord(const CRoadSegment& segment, CSegmentNameRecord& out, int) override
    {
        const auto it = names.find(segment.featureId.recordNumber);
        if (it != names.end()) {
            std::snprintf(out.text, sizeof out.text, "%s", it->second.c_str());
            out.nameId = static_cast<int32_t>(segment.featureId.recordNumber);
        }
        return 1;
    }
    int GetLayerCode(uint32_t layer, uint16_t& code) override { return m_inner.GetLayerCode(layer, code); }
    int GetSegmentNameOffset(const CRoadSegment& s, uint32_t layer, int32_t& offset) override
    {
        return m_inner.GetSegmentNameOffset(s, layer, offset);
    }
    int ReadAddressRecord(uint32_t layer, int32_t offset, CAddressRecord& out) override
    {
        return m_inner.ReadAddressRecord(layer, offset, out);
    }
    IDbCollation* GetLayerCodePage(uint32_t layer) override { return m_inner.GetLayerCodePage(layer); }
    bool IsMetroAreaName(const char* name, const bvCDbStringComparator& comparator) override
    {
        return m_inner.IsMetroAreaName(name, comparator);
    }

private:
    IMapDbSession& m_inner;
};

class NoNetworkSession final : public IMapDbSession {
public:
    CRoadNetwork* GetRoadNetwork() override { return nullptr; }
    CConnectionFinderHolder* GetConnectionFinder() override { return nullptr; }
    ISegmentNameReader* GetConnectionState() override { return nullptr; }
    int GetSegmentNameRecord(const CRoadSegment&, CSegmentNameRecord&, int) override { return 0; }
    int GetLayerCode(uint32_t, uint16_t&) override { return 0; }
    int GetSegmentNameOffset(const CRoadSegment&, uint32_t, int32_t&) override { return 0; }
    int ReadAddressRecord(uint32_t, int32_t, CAddressRecord&) override { return 0; }
    IDbCollation* GetLayerCodePage(uint32_t) override { return nullptr; }
    bool IsMetroAreaName(const char*, const bvCDbStringComparator&) override { return false; }
};

class JunctionRecorder final : public IJunctionVisitor {
public:
    void Begin() override { segments.clear(); }
    int Visit(const CRoadSegment& s) override
    {
        segments.push_back(s);
        return 1;
    }
    std::vector<CRoadSegment> segments;
};

class SessionRoutePath : public cvnMapTesting::EnginePoolTest {
protected:
    void SetUp() override
    {
        EnginePoolTest::SetUp();
        ASSERT_TRUE(cvnRoutePathTesting::InstallTwoRoads(fixture, config, {{300, 0}, {300, 100}, {300, 200}}));
        CRoutingSummary::Refresh();
        auto* context = new CMapContext;
        context->session = 0;
        context->layerData = &layerData;
        context->coordSystem = new CCoordSystem(0.5, &config.coordScale);
        CMapListNode::Init(node, context, nullptr, true);
        CMapSetSessions::SetPartsFactory(&parts);
        map = SessionRoutePathMap::ForMap(node);
        ASSERT_NE(map, nullptr);
    }
    void TearDown() override
    {
        map.reset();
        delete node;
        CMapSetSessions::SetPartsFactory(nullptr);
        CRoutingConfig::SetCurrent(nullptr);
        CRoutingSummary::Refresh();
        EnginePoolTest::TearDown();
    }

    CRoadSegment Seg(uint32_t r, uint32_t e) const
    {
        return CFixtureSegmentGeometry::Segment(fixture.Features()[r - 1], e);
    }

    // The candidate of the endpoint on the segment in the given sense, as an endpoint record.
    static bool RecordOn(const RouteEndpoint& endpoint, const CRoadSegment& segment, EndpointRecord& record)
    {
        for (uint32_t i = 0; i < endpoint.GetCandidateCount(); ++i) {
            if (endpoint.GetCandidate(i)->segment.Compare(segment) == CRoadSegment::kSameDirection) {
                return endpoint.MakeRecord(record, i) == 1;
            }
        }
        return false;
    }

    // The route from the start found at (150, 40) to the destination found at (340, 150).
    void FindAndFill(CRoutePathHandle& handle)
    {
        std::unique_ptr<IEndpointSearchService> service = CreateEndpointSearchService(map->GetEndpointSearchMap());
        ASSERT_NE(service, nullptr);
        RouteEndpoint start;
        RouteEndpoint destination;
        ASSERT_EQ(service->FindByPosition(At(150, 40), 0, EndpointSearcher::kNearestOnly, start, nullptr), 0);
        ASSERT_EQ(service->FindByPosition(At(340, 150), 1, EndpointSearcher::kNearestOnly, destination, nullptr), 0);
        const std::vector<CRoadSegment> route = {Seg(1, 1), Seg(1, 2), Seg(2, 0), Seg(2, 1)};
        EndpointRecord first;
        EndpointRecord last;
        ASSERT_TRUE(RecordOn(start, route.front(), first));
        ASSERT_TRUE(RecordOn(destination, route.back().Reversed(), last));
        EXPECT_NEAR(first.candidate.x, 150 * kDeg, 1e-9);
        EXPECT_NEAR(first.candidate.y, 0.0, 1e-9);
        EXPECT_NEAR(last.candidate.x, 300 * kDeg, 1e-9);
        EXPECT_NEAR(last.candidate.y, 150 * kDeg, 1e-9);
        CSegmentList list;
        for (const CRoadSegment& s : route) {
            list.Add(s);
        }
        ASSERT_EQ(handle.GetPath()->SetFromList(first, last, list, nullptr), 1);
    }

    CFixtureRoadNetwork fixture;
    CFixtureSegmentGeometry geometry{fixture};
    CRoutingConfig config;
    CLayerData layerData;
    CFixtureMapParts parts{geometry};
    CMapListNode* node = new CMapListNode;
    std::unique_ptr<SessionRoutePathMap> map;
};

TEST_F(SessionRoutePath, TheHandleReadsAndWalksTheSegmentsTheSearchFound)
{
    CRoutePathHandle handle;
    ASSERT_TRUE(handle.HoldsPath());
    FindAndFill(handle);
    ASSERT_EQ(handle.GetSegmentCount(), 4u);

    // Shapes come from the session network's geometry.
    uint32_t count = 0;
    bool reversed = true;
    const GeoMapPoint* shape = handle.GetSegmentShape(map.get(), 2, count, &reversed);
    ASSERT_NE(shape, nullptr);
    ASSERT_EQ(count, 2u);
    EXPECT_FALSE(reversed);
    EXPECT_EQ(shape[0].x, 300);
    EXPECT_EQ(shape[1].y, 100);

    GeoPoint foot{0.0, 0.0};
    EXPECT_EQ(handle.FindNearestSegment(map.get(), At(250, 30), &foot), 1);
    EXPECT_NEAR(foot.x, 250 * kDeg, 1e-9);
    EXPECT_NEAR(foot.y, 0.0, 1e-9);

    // The first segment is used from the start's fraction on: half of it.
    float whole = 0.0f, half = 0.0f, time = 0.0f;
    ASSERT_TRUE(handle.GetSegmentLengthAndTime(map.get(), 1, whole, time));
    ASSERT_TRUE(handle.GetSegmentLengthAndTime(map.get(), 0, half, time));
    float length = 0.0f;
    ASSERT_EQ(map->GetRoadNetwork()->GetSegmentLengthAndTime(Seg(1, 1), length, time), 1);
    EXPECT_GT(length, 0.0f);
    EXPECT_FLOAT_EQ(whole, length);
    EXPECT_NEAR(half, whole / 2, 1e-4);

    // Walked to its end: the points ahead along the roads, the destination last.
    PointArray points;
    PathWalkRequest request;
    request.path = &handle;
    request.startX = 150 * kDeg;
    request.startY = 0.0;
    request.distanceLimit = 1e6f;
    ASSERT_TRUE(PathWalker(map.get()).Walk(request, points));
    ASSERT_GE(points.count, 3u);
    const GeoPoint& end = points.items[points.count - 1];
    EXPECT_NEAR(end.x, 300 * kDeg, 1e-9);
    EXPECT_NEAR(end.y, 150 * kDeg, 1e-9);
    bool corner = false;
    for (uint32_t i = 0; i < points.count; ++i) {
        corner = corner || (std::abs(points.items[i].x - 300 * kDeg) < 1e-9 && std::abs(points.items[i].y) < 1e-9);
    }
    EXPECT_TRUE(corner);
    FreePointArray(points);

    // A via stop on the north road: both its ends from the session's network.
    std::unique_ptr<IEndpointSearchService> service = CreateEndpointSearchService(map->GetEndpointSearchMap());
    ASSERT_NE(service, nullptr);
    RouteStop stop;
    ASSERT_EQ(service->FindStop(At(280, 50), 0, stop), 0);
    for (const RouteEndpoint* e : {&stop.GetFirstEndpoint(), &stop.GetSecondEndpoint()}) {
        ASSERT_NE(e->GetCandidateCount(), 0u);
        EXPECT_EQ(e->GetCandidate(0)->segment.featureId.recordNumber, 2u);
        EXPECT_NEAR(e->GetCandidate(0)->y, 50 * kDeg, 1e-9);
    }

    // The junction at the corner lists the north road leaving it.
    JunctionRecorder junction;
    ASSERT_EQ(handle.GetPath()->EnumerateJunction(*map, 1, 0, junction), 1);
    bool north = false;
    for (const CRoadSegment& s : junction.segments) {
        north = north || s.Compare(Seg(2, 0)) == CRoadSegment::kSameDirection;
    }
    EXPECT_TRUE(north);
}

// A found candidate names its own segment as the one the route search starts from, and costs
// its share of what the search's move over the segment costs: the fixture keeps no stored costs,
// so that is its travel time at the category the move fills in, and a share of none would make
// the road to the first junction free.
TEST_F(SessionRoutePath, FoundCandidatesStartOnTheirSegmentAndCostTheirShareOfIt)
{
    std::unique_ptr<IEndpointSearchService> service = CreateEndpointSearchService(map->GetEndpointSearchMap());
    ASSERT_NE(service, nullptr);
    RouteEndpoint start;
    ASSERT_EQ(service->FindByPosition(At(150, 40), 0, EndpointSearcher::kNearestOnly, start, nullptr), 0);
    int32_t stored = 0;
    int32_t value = 0;
    ASSERT_EQ(map->GetRoadNetwork()->GetSegmentMeasure(Seg(1, 1), stored, value), 1);
    EXPECT_LT(value, 0);
    cvnRCSuccessor move;
    bool travelled = false;
    ASSERT_TRUE(cvnRCNetworkSuccessors(*map->GetRoadNetwork()).MakeMove(Seg(1, 1), move, travelled));
    ASSERT_TRUE(travelled);
    uint32_t whole = static_cast<uint32_t>(stored);
    GeoTravelTime(move.toSegment.SpeedCategory(), whole);
    EXPECT_EQ(move.costWord, whole);
    ASSERT_GT(whole, 0u);
    uint32_t onIt = 0;
    uint32_t shares = 0;
    for (uint32_t i = 0; i < start.GetCandidateCount(); ++i) {
        const cvnRCEndpointCandidate& c = *start.GetCandidate(i);
        EXPECT_EQ(c.associated.SameSegment(c.segment), CRoadSegment::kSameDirection) << i;
        if (c.segment.SameSegment(Seg(1, 1)) == CRoadSegment::kDifferent) {
            continue;
        }
        // Halfway along: half of the travel time each way.
        EXPECT_NEAR(c.startDistanceCopy, whole / 2.0, 1.0) << i;
        shares += c.startDistanceCopy;
        ++onIt;
    }
    EXPECT_EQ(onIt, 2u);
    EXPECT_NEAR(shares, whole, 1.0);
}

TEST_F(SessionRoutePath, NamesComeFromTheSessionsNameRecords)
{
    CRoutePathHandle handle;
    FindAndFill(handle);
    char name[16] = "x";
    // The default session has nothing to read for a road: as an unnamed road, an empty text.
    EXPECT_TRUE(handle.GetSegmentName(map.get(), 0, name, sizeof name));
    EXPECT_STREQ(name, "");

    NamedSession session(*CMapSetSessions::GetDefaultSession(node));
    session.names[1] = "East Road";
    SessionRoutePathMap named(session);
    CRoutePathHandle other;
    FindAndFill(other);
    ASSERT_TRUE(other.GetSegmentName(&named, 0, name, sizeof name));
    EXPECT_STREQ(name, "East Road");
    ASSERT_TRUE(other.GetSegmentName(&named, 1, name, 5));
    EXPECT_STREQ(name, "East");
    // An unnamed road: a name read, and empty.
    EXPECT_TRUE(other.GetSegmentName(&named, 3, name, sizeof name));
    EXPECT_STREQ(name, "");
    EXPECT_TRUE(other.IsSameRoadName(&named, 0, 1));
    EXPECT_FALSE(other.IsSameRoadName(&named, 1, 2));
}

TEST_F(SessionRoutePath, WithoutRoadNetworkOrTimeRulesNothingIsRead)
{
    // No time rules in this map set.
    std::vector<TimeRuleRef> refs;
    CRoutingValue value;
    EXPECT_EQ(map->GetTimeRuleRefs(Seg(1, 0), refs), 0);
    EXPECT_EQ(map->GetTimeRuleValue(1, value), 0);
    EXPECT_EQ(map->GetCostScale(), nullptr);
    CSegmentList list;
    EXPECT_EQ(map->MapToLevel(Seg(1, 0), 0, list), 0);   // the map set has no connection finder
    uint32_t cost = 0;
    EXPECT_EQ(map->GetSegmentCost(Seg(1, 0), cost), 0);  // the fixture keeps no costs

    // A session without a road network gives neither geometry nor an endpoint search.
    NoNetworkSession bare;
    SessionRoutePathMap empty(bare);
    EXPECT_EQ(empty.GetSegmentGeometry(), nullptr);
    EXPECT_EQ(empty.GetEndpointSearchMap(), nullptr);
    EXPECT_EQ(CreateEndpointSearchService(empty.GetEndpointSearchMap()), nullptr);
    EXPECT_EQ(empty.GetPointFraction(Seg(1, 0), 0.0, 0.0), -1.0);
    EXPECT_EQ(empty.ListConnections(Seg(1, 0), 0, 0, list), 0);
    CRoutePathHandle handle;
    FindAndFill(handle);
    uint32_t count = 0;
    EXPECT_EQ(handle.GetSegmentShape(&empty, 0, count, nullptr), nullptr);

    // A map whose context is gone has no default session.
    map.reset();
    node->ReleaseContext();
    EXPECT_EQ(SessionRoutePathMap::ForMap(node), nullptr);
    EXPECT_EQ(SessionRoutePathMap::ForMap(nullptr), nullptr);
}

// Speed 100 for every class, distances as they are.
class PlainScale final : public IEventCostScale {
public:
    uint16_t SpeedOfClass(uint8_t) const override { return 100; }
    uint32_t DistanceToLength(double distance) const override { return static_cast<uint32_t>(distance); }
};

// A time rule over the east road's first three nodes, in the tables the session's network reads.
class SessionTimeRules : public SessionRoutePath {
protected:
    void SetUp() override
    {
        SessionRoutePath::SetUp();
        EngSetRWLockProvider(&provider);
        CRWLock::Install();
        tables = std::make_unique<CAttributeTables>(scale, 1, 1, std::vector<uint8_t>{1});
        ASSERT_TRUE(tables->IsValid());
        ASSERT_NE(*CTimeRules::Create(&rules, tables.get(), &config, nullptr), nullptr);
        CEventItem item;
        item.record = 1;
        const CSpanItem span{1, 0, 0, 0, 0, 2, 0};
        const CLocationRef locations[2] = {};
        ASSERT_EQ(tables->AddEvent(&item, 1, &span, 1, {CRoutingValue::kFactor, 2.0f}, {kRule, 9}, {}, locations), 1);
        CRoadRecordSources sources;
        sources.timeRules = rules;
        map->GetRoadNetwork()->SetRecordSources(sources);
        EngTimeRestrictionSwitch.store(1);
    }
    void TearDown() override
    {
        EngTimeRestrictionSwitch.store(0);
        if (map != nullptr) {
            map->GetRoadNetwork()->SetRecordSources(CRoadRecordSources{});
        }
        CTimeRules::Delete(&rules);
        tables.reset();
        EngSetRWLockMaker(nullptr);
        EngSetRWLockProvider(nullptr);
        SessionRoutePath::TearDown();
    }

    static constexpr uint32_t kRule = 5;
    CEngSyncProvider provider;
    PlainScale scale;
    std::unique_ptr<CAttributeTables> tables;
    CTimeRules* rules = nullptr;
};

TEST_F(SessionTimeRules, ThePathFindsTheRulesOfTheNetworksTables)
{
    CRoutePathHandle handle;
    FindAndFill(handle);
    // The rule covers nodes 0 to 2 of the east road: the path's first segment (nodes 1 to 2).
    TimeRuleGroup group;
    ASSERT_TRUE(handle.FindTimeRule(map.get(), kRule, &group, nullptr));
    EXPECT_EQ(group.segments, std::vector<uint32_t>{0});
    EXPECT_EQ(group.value, 9u);
    TimeRuleGroupList groups;
    ASSERT_TRUE(handle.CollectTimeRules(map.get(), groups, nullptr));
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].ruleId, kRule);

    CRoutingValue value;
    ASSERT_EQ(map->GetTimeRuleValue(kRule, value), 1);
    EXPECT_EQ(value.kind, CRoutingValue::kFactor);
    EXPECT_EQ(map->GetTimeRuleValue(kRule + 1, value), 0);
    EXPECT_EQ(map->GetCostScale(), &scale);

    // With the engine's switch off the path reads no rules.
    EngTimeRestrictionSwitch.store(0);
    EXPECT_FALSE(handle.FindTimeRule(map.get(), kRule, &group, nullptr));
}

}  // namespace
