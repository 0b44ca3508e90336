// The town's road network as the map engine reads it back from the written set: every piece
// of street comes back as one segment with its one-way code, the segments leaving a junction
// are the ones that end there, and the drivable network joins the town's junctions; a
// segment's name is its street's.
#include "TownMapSet.h"

#include "CMapConnectionRecords.h"
#include "CMapDbClient.h"
#include "CMapSessions.h"
#include "CRoadNetwork.h"
#include "CRoutingLayers.h"
#include "IDbCollation.h"
#include "CRoutingConfig.h"
#include "CSegmentList.h"
#include "cvnRoadNameCache.h"
#include "GeoFixedMetric.h"
#include "GeoManhattan.h"
#include "MapDbSetTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Point = std::pair<int32_t, int32_t>;

constexpr uint32_t kSeed = 35;

Point EndA(const CRoadSegment& s)
{
    return {CRoadSegment::Coordinate(s.endAx), CRoadSegment::Coordinate(s.endAy)};
}
Point EndB(const CRoadSegment& s)
{
    return {CRoadSegment::Coordinate(s.endBx), CRoadSegment::Coordinate(s.endBy)};
}

// The points reachable from a point by driving the segments their one-way codes allow.
std::set<Point> Reachable(const std::multimap<Point, Point>& moves, Point from)
{
    std::set<Point> seen{from};
    std::vector<Point> open{from};
    while (!open.empty()) {
        const Point p = open.back();
        open.pop_back();
        for (auto [it, end] = moves.equal_range(p); it != end; ++it) {
            if (seen.insert(it->second).second)
                open.push_back(it->second);
        }
    }
    return seen;
}

class TownRoadNetworkTest : public cvnMapTesting::MapDbSetTest {};

TEST_F(TownRoadNetworkTest, TheWrittenStreetsReadBackAsAConnectedRoadNetwork)
{
    const town::Scene scene = town::MakeScene(kSeed);
    const town::Streets streets = town::BuildStreets(scene);
    ASSERT_NO_FATAL_FAILURE(OpenWritten(town::BuildRoutingMapSet(scene), town::kArcLayer + 1));
    CDefaultSession* session = CMapSetSessions::GetDefaultSession(reinterpret_cast<CMapListNode*>(handle_));
    ASSERT_NE(session, nullptr);
    CRoadNetwork* network = session->GetRoadNetwork();
    ASSERT_NE(network, nullptr);

    // The written pieces: their ends and one-way codes.
    std::multimap<std::pair<Point, Point>, uint8_t> written;
    for (const town::StreetPiece& piece : streets.pieces) {
        const auto& shape = streets.shapes[piece.road];
        const Point a{shape[piece.firstNode].x, shape[piece.firstNode].y};
        const Point b{shape[piece.secondNode].x, shape[piece.secondNode].y};
        written.emplace(std::pair(a, b), piece.oneWay);
    }
    ASSERT_GT(std::count_if(written.begin(), written.end(), [](const auto& w) { return w.second == 0; }), 0)
        << "some streets are one-way";

    CSegmentList list;
    ISegmentList* holder = &list;
    const CMapBox everywhere{-1000000, -1000000, 1000000, 1000000};
    ASSERT_EQ(network->CollectSegmentsInBox(everywhere, 0, CRoadNetwork::kDetailedOnly, 0, &holder),
              CRoadNetwork::kCollected);
    std::vector<CRoadSegment> segments;
    for (uint32_t i = 0; i < ISegmentList::GetCount(&holder); ++i)
        segments.push_back(*ISegmentList::GetAt(&holder, i));

    // Each piece once, in its drawn sense, one-way only the way it is drawn.
    ASSERT_EQ(segments.size(), streets.pieces.size());
    std::multimap<Point, Point> moves;
    std::multimap<Point, size_t> ends;
    for (size_t i = 0; i < segments.size(); ++i) {
        const CRoadSegment& s = segments[i];
        // Two roads drawn over one another give pieces with the same ends.
        auto [it, end] = written.equal_range({EndA(s), EndB(s)});
        ASSERT_NE(it, end) << EndA(s).first << "," << EndA(s).second;
        const uint32_t code = s.DirectionCode();
        const auto same = std::find_if(it, end, [code](const auto& w) {
            return code == (w.second == 0 ? CRoadSegment::kOneWayAToB : CRoadSegment::kBothWays);
        });
        ASSERT_NE(same, end) << "one-way code " << code << " at " << EndA(s).first << "," << EndA(s).second;
        written.erase(same);
        moves.emplace(EndA(s), EndB(s));
        if (s.DirectionCode() == CRoadSegment::kBothWays)
            moves.emplace(EndB(s), EndA(s));
        ends.emplace(EndA(s), i);
        ends.emplace(EndB(s), i);
    }

    // The segments the network connects at a segment's end B are the others ending there.
    for (const CRoadSegment& s : segments) {
        ASSERT_TRUE(network->BeginConnectedQuery(s, 1));
        std::set<std::pair<Point, Point>> connected;
        CRoadSegment next;
        while (network->NextConnected(next)) {
            EXPECT_EQ(EndA(next), EndB(s)) << "a connection leaves the junction";
            connected.insert(std::minmax(EndA(next), EndB(next)));
        }
        std::set<std::pair<Point, Point>> expected;
        for (auto [it, end] = ends.equal_range(EndB(s)); it != end; ++it) {
            const CRoadSegment& other = segments[it->second];
            if (&other != &s)
                expected.insert(std::minmax(EndA(other), EndB(other)));
        }
        EXPECT_EQ(connected, expected) << EndB(s).first << "," << EndB(s).second;
    }

    // The junctions, where three or more pieces end, all reach one another by legal moves.
    std::vector<Point> junctions;
    for (auto it = ends.begin(); it != ends.end(); it = ends.upper_bound(it->first)) {
        if (ends.count(it->first) >= 3)
            junctions.push_back(it->first);
    }
    ASSERT_GT(junctions.size(), 20u);
    const std::set<Point> fromFirst = Reachable(moves, junctions.front());
    for (const Point& j : junctions) {
        EXPECT_TRUE(fromFirst.count(j) != 0) << j.first << "," << j.second << " not reached";
        EXPECT_TRUE(Reachable(moves, j).count(junctions.front()) != 0) << j.first << "," << j.second << " cannot return";
    }
}

// A segment's name record is read from its street's road feature: a named street gives its
// name by the feature's code, an unnamed one nothing, which is no failure.
TEST_F(TownRoadNetworkTest, EachSegmentIsNamedAsItsStreet)
{
    const town::Scene scene = town::MakeScene(kSeed);
    const town::Streets streets = town::BuildStreets(scene);
    ASSERT_NO_FATAL_FAILURE(OpenWritten(town::BuildRoutingMapSet(scene), town::kArcLayer + 1));
    CDefaultSession* session = CMapSetSessions::GetDefaultSession(reinterpret_cast<CMapListNode*>(handle_));
    ASSERT_NE(session, nullptr);
    CRoadNetwork* network = session->GetRoadNetwork();
    ASSERT_NE(network, nullptr);

    // The road of a segment by the cell and record of its road feature.
    const std::vector<std::pair<uint32_t, uint32_t>> positions = town::RoadPositions(scene, streets);
    std::map<std::pair<uint32_t, uint32_t>, size_t> roadAt;
    for (size_t road = 0; road < positions.size(); ++road)
        roadAt[positions[road]] = road;

    CSegmentList list;
    ISegmentList* holder = &list;
    const CMapBox everywhere{-1000000, -1000000, 1000000, 1000000};
    ASSERT_EQ(network->CollectSegmentsInBox(everywhere, 0, CRoadNetwork::kDetailedOnly, 0, &holder),
              CRoadNetwork::kCollected);
    ASSERT_GT(ISegmentList::GetCount(&holder), 0u);
    size_t named = 0, unnamed = 0;
    for (uint32_t i = 0; i < ISegmentList::GetCount(&holder); ++i) {
        const CRoadSegment& s = *ISegmentList::GetAt(&holder, i);
        const auto found = roadAt.find({s.featureId.recordNumber, s.featureId.elementIndex});
        ASSERT_NE(found, roadAt.end()) << "the segment's feature is a road";
        const size_t road = found->second;
        const town::Feature& feature = scene.stages[town::kRoads].at(road);
        CSegmentNameRecord record;
        ASSERT_EQ(session->GetSegmentNameRecord(s, record, 0), 1) << "road " << road;
        if (town::IsNamed(town::kRoads, feature)) {
            ++named;
            EXPECT_EQ(record.nameId, static_cast<int32_t>(town::FeatureCode(road)));
            EXPECT_EQ(std::string(record.text), town::NameOf(town::kRoads, road));
            EXPECT_EQ(record.firstCode, town::ClassOf(town::kRoads, feature.style)) << "the decoded class";
        } else {
            ++unnamed;
            EXPECT_EQ(record.nameId, -1);
            EXPECT_STREQ(record.text, "");
        }
    }
    EXPECT_GT(named, 0u);
    EXPECT_GT(unnamed, 0u);

    // The names' code page is that of the roads layer's name table; a layer without names has none.
    const uint16_t roads = CRoutingLayers::GetLevelLayer(ISegmentList::GetAt(&holder, 0)->LayerId(), 0);
    const IDbCollation* codePage = session->GetLayerCodePage(roads);
    ASSERT_NE(codePage, nullptr);
    EXPECT_EQ(codePage->CodePage(), kCollationCodePageUtf8);
    EXPECT_EQ(session->GetLayerCodePage(town::kAreas), nullptr);

    CSegmentNameRecord none;
    EXPECT_EQ(session->GetSegmentNameRecord(CRoadSegment::Empty(), none, 0), 1) << "an unfilled segment";
    EXPECT_EQ(none.nameId, -1);
    EXPECT_STREQ(none.text, "");
}

// Every name question about a segment is answered through the map set the map service made:
// all its names are its street's own, and the attached names add none, as the town's roads
// carry no attribute records.
TEST_F(TownRoadNetworkTest, EachSegmentAnswersAllItsNamesWithItsStreets)
{
    const town::Scene scene = town::MakeScene(kSeed);
    const town::Streets streets = town::BuildStreets(scene);
    ASSERT_NO_FATAL_FAILURE(OpenWritten(town::BuildRoutingMapSet(scene), town::kArcLayer + 1));
    auto* map = reinterpret_cast<CMapListNode*>(handle_);
    const CMapDbClient client = CMapDbClient::OnMap(map);
    ASSERT_TRUE(client.IsBound());
    CDefaultSession* session = CMapSetSessions::GetDefaultSession(map);
    ASSERT_NE(session, nullptr);
    CRoadNetwork* network = session->GetRoadNetwork();
    ASSERT_NE(network, nullptr);
    CMapConnectionRecords records(session);

    const std::vector<std::pair<uint32_t, uint32_t>> positions = town::RoadPositions(scene, streets);
    std::map<std::pair<uint32_t, uint32_t>, size_t> roadAt;
    for (size_t road = 0; road < positions.size(); ++road)
        roadAt[positions[road]] = road;
    CSegmentList list;
    ISegmentList* holder = &list;
    const CMapBox everywhere{-1000000, -1000000, 1000000, 1000000};
    ASSERT_EQ(network->CollectSegmentsInBox(everywhere, 0, CRoadNetwork::kDetailedOnly, 0, &holder),
              CRoadNetwork::kCollected);
    ASSERT_GT(ISegmentList::GetCount(&holder), 0u);
    size_t named = 0;
    for (uint32_t i = 0; i < ISegmentList::GetCount(&holder); ++i) {
        const CRoadSegment& s = *ISegmentList::GetAt(&holder, i);
        const auto found = roadAt.find({s.featureId.recordNumber, s.featureId.elementIndex});
        ASSERT_NE(found, roadAt.end());
        const size_t road = found->second;
        SCOPED_TRACE(testing::Message() << "road " << road);
        CRoadNameList all;
        ASSERT_EQ(client.GetSegmentTurnInfo(s, all, CMapDbClient::kAllNames, 1), kEngDone);
        CRoadNameList attached;
        ASSERT_EQ(client.GetSegmentTurnInfo(s, attached, CMapDbClient::kAttachedNames, 1), kEngDone);
        EXPECT_EQ(attached.count, 0u);
        // What the name reader reads of the segment: its layer's kind, its own name and its
        // shape, and no attribute tables.
        uint32_t offset = 0;
        ASSERT_EQ(records.LayerRecordKind(s.LayerId()), 1u);
        ASSERT_EQ(records.GetSegmentRecord(s, offset), 1);
        char own[kEngNameRoom] = {};
        const int hasOwn = records.ReadName(s.LayerId(), s.Level(), offset, own, sizeof own);
        uint32_t count = 0;
        const GeoMapPoint* shape = records.GetShape(s, count);
        ASSERT_NE(shape, nullptr);
        ASSERT_EQ(count, s.PointIndexB() - s.PointIndexA() + 1);
        EXPECT_EQ(records.GetTableCount(s.LayerId()), 0u);
        if (town::IsNamed(town::kRoads, scene.stages[town::kRoads].at(road))) {
            ++named;
            EXPECT_EQ(hasOwn, 1);
            EXPECT_EQ(std::string(own), town::NameOf(town::kRoads, road));
            ASSERT_EQ(all.count, 1u);
            EXPECT_EQ(std::string(all.names[0]), town::NameOf(town::kRoads, road));
            EXPECT_EQ(all.values[0], static_cast<int32_t>(town::FeatureCode(road)));
        } else {
            EXPECT_EQ(hasOwn, 0);
            // The own name is listed even when empty.
            ASSERT_EQ(all.count, 1u);
            EXPECT_STREQ(all.names[0], "");
            EXPECT_EQ(all.values[0], -1);
        }
    }
    EXPECT_GT(named, 0u);
}

// The road names guidance compares two joined segments by, read from the written map: two
// pieces are one road when their streets share the name (or both have none), and pieces of
// differently named streets are not.
TEST_F(TownRoadNetworkTest, JoinedSegmentsAreOneRoadExactlyWhenTheirStreetsShareTheName)
{
    const town::Scene scene = town::MakeScene(kSeed);
    const town::Streets streets = town::BuildStreets(scene);
    ASSERT_NO_FATAL_FAILURE(OpenWritten(town::BuildRoutingMapSet(scene), town::kArcLayer + 1));
    auto* map = reinterpret_cast<CMapListNode*>(handle_);
    const CMapDbClient client = CMapDbClient::OnMap(map);
    CRoadNetwork* network = CMapSetSessions::GetDefaultRoadNetwork(map);
    ASSERT_NE(network, nullptr);
    const std::vector<std::pair<uint32_t, uint32_t>> positions = town::RoadPositions(scene, streets);
    std::map<std::pair<uint32_t, uint32_t>, std::string> nameAt;
    for (size_t road = 0; road < positions.size(); ++road) {
        const bool named = town::IsNamed(town::kRoads, scene.stages[town::kRoads].at(road));
        nameAt[positions[road]] = named ? town::NameOf(town::kRoads, road) : std::string();
    }
    CSegmentList list;
    ISegmentList* holder = &list;
    const CMapBox everywhere{-1000000, -1000000, 1000000, 1000000};
    ASSERT_EQ(network->CollectSegmentsInBox(everywhere, 0, CRoadNetwork::kDetailedOnly, 0, &holder),
              CRoadNetwork::kCollected);
    const auto nameOf = [&](const CRoadSegment& s) {
        return nameAt.at({s.featureId.recordNumber, s.featureId.elementIndex});
    };

    cvnRoadNameCache cache(client);
    size_t same = 0, different = 0;
    for (uint32_t i = 0; i < ISegmentList::GetCount(&holder); ++i) {
        const CRoadSegment s = *ISegmentList::GetAt(&holder, i);
        ASSERT_TRUE(network->BeginConnectedQuery(s, 1));
        std::vector<CRoadSegment> joined;
        CRoadSegment next;
        while (network->NextConnected(next))
            joined.push_back(next);
        for (const CRoadSegment& t : joined) {
            const bool sameName = nameOf(s) == nameOf(t);
            ++(sameName ? same : different);
            EXPECT_EQ(cache.IsSameRoad(s, t), sameName) << "'" << nameOf(s) << "' and '" << nameOf(t) << "'";
        }
    }
    EXPECT_GT(same, 0u);
    EXPECT_GT(different, 0u);
}

// The written "routing.cfg" weighs both axes in one unit: a way north costs what a way east of
// the same ground length does, in the cost distances of the road pieces and in the route
// search's estimate alike.
TEST_F(TownRoadNetworkTest, TheRoutingFileWeighsNorthAndEastAlike)
{
    ASSERT_NO_FATAL_FAILURE(OpenWritten(town::BuildRoutingMapSet(town::MakeScene(kSeed)), town::kArcLayer + 1));
    ASSERT_NE(CRoutingConfig::GetCurrent(), nullptr);
    const CManhattanTable table = CManhattanTable::FromRoutingConfig();
    const GeoMapPoint from{1000, 1000};
    for (const int32_t units : {1000, 100000}) {
        SCOPED_TRACE(units);
        // Map units are degrees in both axes: east, a degree is shorter by the cosine.
        const GeoMapPoint north{from.x, from.y + units};
        const GeoMapPoint east{from.x + static_cast<int32_t>(std::lround(units / std::cos(town::kSouth * M_PI / 180))),
                               from.y};
        EXPECT_NEAR(double(GeoCostDistance(from, north)) / double(GeoCostDistance(from, east)), 1.0, 0.01);
        EXPECT_NEAR(double(GeoManhattanDistance(table, from, north)) / double(GeoManhattanDistance(table, from, east)),
                    1.0, 0.01);
    }
}

}  // namespace
