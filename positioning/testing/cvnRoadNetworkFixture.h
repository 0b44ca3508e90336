// An in-memory road network for positioning tests: the test describes roads (points in map
// units, one-way code, speed category, name) and gets a CMapDbClient over the map service's
// own road-network code. Map units are 10^-5 degree, origin 0/0; a road of n points becomes
// n - 1 segments. Owns the current routing configuration while it lives, so one per test.
#pragma once

#include "CArcDecoder.h"
#include "CFixtureRoadNetwork.h"
#include "CFixtureSegmentGeometry.h"
#include "CMapDbClient.h"
#include "CRoadNetwork.h"
#include "CRouteHelper.h"
#include "CRoutingConfig.h"
#include "CRoutingLayers.h"
#include "IMapDbSession.h"

#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace cvnPositioningTesting {

class cvnRoadNetworkFixture final : public IMapDbSession {
public:
    struct Road {
        std::vector<GeoMapPoint> points;
        bool oneWayAgainst = false;   // drivable only against the drawing order
        uint32_t speedCategory = 0;   // 0..7: 130, 115, 95, 80, 60, 20, 10, 5 km/h
        std::string name;
        // Address texts, six of the first side then six of the second (house numbers at the
        // range ends, further address texts, area name); none without.
        std::vector<std::string> addresses;
        // Segment bits and headings, as the map-engine fixture's features take them.
        uint16_t layerBits = 0;
        uint16_t endBitsA = 0;
        uint16_t endBitsB = 0;
        uint32_t attributeBits = 0;
        bool headings = false;
    };
    // The code page every layer's texts are stored in; none by default.
    IDbCollation* layerCodePage = nullptr;

    cvnRoadNetworkFixture()
    {
        m_ready = cvnMapTesting::CFixtureSegmentGeometry::MakeConfig(m_config);
        // One road level whose layer carries the text (address) records.
        m_config.records[0].groupCount = 1;
        m_config.records[0].groupLayers[0] = 4;
        CRoutingConfig::SetCurrent(&m_config);
        CRoutingSummary::Refresh();
    }
    ~cvnRoadNetworkFixture() override
    {
        if (m_routeHelper) {
            m_roads.SetRecordSources(CRoadRecordSources{});
            m_routeHelper.reset();
            m_arcs.reset();
            EngSetRecordDecoderKinds(nullptr);
        }
        CRoutingConfig::SetCurrent(nullptr);
        CRoutingSummary::Refresh();
    }
    cvnRoadNetworkFixture(const cvnRoadNetworkFixture&) = delete;
    cvnRoadNetworkFixture& operator=(const cvnRoadNetworkFixture&) = delete;

    bool Ready() const { return m_ready; }

    // Adds a road (all before the first query); returns its index. The record number carries the one-way code and the
    // speed category as the fixture geometry reads them (record % 7, record % 8).
    uint32_t AddRoad(const Road& road)
    {
        uint32_t record = 1;
        while (m_used.count(record) != 0 || (record % 7 == 0) != road.oneWayAgainst ||
               record % 8 != road.speedCategory % 8)
            ++record;
        m_used.insert(record);
        cvnMapTesting::CFixtureRoadNetwork::Feature f;
        f.record = record;
        f.points = road.points;
        f.layerBits = road.layerBits;
        f.endBitsA = road.endBitsA;
        f.endBitsB = road.endBitsB;
        f.attributeBits = road.attributeBits;
        f.headings = road.headings;
        m_network.AddFeature(f);
        if (!road.name.empty())
            m_names[record] = road.name;
        if (!road.addresses.empty()) {
            m_addresses[record] = road.addresses;
            m_addresses[record].resize(12);
        }
        m_records.push_back(record);
        return static_cast<uint32_t>(m_records.size() - 1);
    }
    uint32_t AddRoad(std::vector<GeoMapPoint> points)
    {
        Road road;
        road.points = std::move(points);
        return AddRoad(road);
    }
    // Segment e (points e to e + 1) of road r in drawing order.
    CRoadSegment Segment(uint32_t road, uint32_t e) const
    {
        for (const auto& f : m_network.Features()) {
            if (f.record == m_records.at(road))
                return cvnMapTesting::CFixtureSegmentGeometry::Segment(f, e);
        }
        return CRoadSegment::Empty();
    }
    // A speed limit (speed byte, 0 none) over segment e of road r in either direction: the
    // segment's arc record and the speed tiles at both its ends. The first call routes the map's
    // record reads to the fixture and installs its record kinds for the process.
    void AddSpeedLimit(uint32_t road, uint32_t e, uint8_t speed)
    {
        if (!m_routeHelper) {
            m_network.AddLayer(kArcLayer, CArcRecordDecoder::kKind, 40, 0);
            m_network.AddLayer(kSpeedLayer, CSpeedLimitRecordDecoder::kKind, 41, 0);
            m_config.records[0].rdbLayers[0] = kArcLayer;
            m_config.records[0].specialLayers[CMapRoutingRecord::kSpeedLimLayer] = kSpeedLayer;
            EngSetRecordDecoderKinds(&m_network);
            m_arcs = std::make_unique<CArcDecoder>(nullptr, m_network);
            m_routeHelper = std::make_unique<CRouteHelper>(nullptr, *m_arcs, &m_network);
            CRoadRecordSources sources;
            sources.access = &m_network;
            sources.arcs = m_arcs.get();
            sources.routeHelper = m_routeHelper.get();
            m_roads.SetRecordSources(sources);
        }
        const CRoadSegment s = Segment(road, e);
        cvnMapTesting::CFixtureRoadNetwork::Arc arc;
        arc.layer = kArcLayer;
        arc.cell = ++m_cells;
        CArcRecordValues& v = arc.values;
        v.endA = {s.endAx >> 1, s.endAy >> 1};
        v.endB = {s.endBx >> 1, s.endBy >> 1};
        v.recordNumber = s.featureId.recordNumber;
        v.value = s.featureId.elementIndex;
        v.nodeA = static_cast<uint16_t>(e);
        v.nodeB = static_cast<uint16_t>(e + 1);
        v.endCodes[0] = 1;
        v.endCodes[1] = 2;
        m_network.AddArc(arc);
        for (const GeoMapPoint at : {v.endA, v.endB}) {
            cvnMapTesting::CFixtureRoadNetwork::SpeedTile tile;
            tile.layer = kSpeedLayer;
            tile.cell = ++m_cells;
            tile.point = at;
            tile.entries = {1, speed, 2, speed};
            m_network.AddSpeedTile(tile);
        }
    }
    CMapDbClient& Client() { return m_client; }
    // The km/h of a speed category in the routing configuration (below 0: outside the table).
    void SetCategorySpeed(uint32_t category, int16_t kmh) { m_config.settings.speeds[category] = kmh; }
    // Junction data (sign tiles, restrictions) that the test sets before its first query.
    cvnMapTesting::CFixtureSegmentGeometry& Geometry() { return m_geometry; }

    // ---- IMapDbSession
    CRoadNetwork* GetRoadNetwork() override { return &m_roads; }
    CConnectionFinderHolder* GetConnectionFinder() override { return nullptr; }
    ISegmentNameReader* GetConnectionState() override { return nullptr; }
    int GetSegmentNameRecord(const CRoadSegment& segment, CSegmentNameRecord& out, int) override
    {
        const auto it = m_names.find(segment.featureId.recordNumber);
        if (it == m_names.end())
            return 1;   // nothing to read: no name
        std::snprintf(out.text, sizeof out.text, "%s", it->second.c_str());
        out.nameId = static_cast<int32_t>(segment.featureId.recordNumber);
        return 1;
    }
    int GetLayerCode(uint32_t, uint16_t&) override { return 0; }
    int GetSegmentNameOffset(const CRoadSegment& segment, uint32_t, int32_t& offset) override
    {
        if (m_addresses.count(segment.featureId.recordNumber) == 0)
            return 0;
        offset = static_cast<int32_t>(segment.featureId.recordNumber);
        return 1;
    }
    int ReadAddressRecord(uint32_t, int32_t offset, CAddressRecord& out) override
    {
        const auto it = m_addresses.find(static_cast<uint32_t>(offset));
        if (it == m_addresses.end())
            return 0;
        out.flag = 1;
        for (uint32_t i = 0; i < 12; ++i)
            out.sides[i / 6].texts[i % 6] = it->second[i].c_str();
        return 1;
    }
    IDbCollation* GetLayerCodePage(uint32_t) override { return layerCodePage; }
    bool IsMetroAreaName(const char*, const bvCDbStringComparator&) override { return false; }

private:
    static constexpr uint32_t kArcLayer = 40;
    static constexpr uint32_t kSpeedLayer = 41;

    CRoutingConfig m_config;
    bool m_ready = false;
    cvnMapTesting::CFixtureRoadNetwork m_network;
    cvnMapTesting::CFixtureSegmentGeometry m_geometry{m_network};
    CRoadNetwork m_roads{m_geometry, &m_geometry};
    CMapDbClient m_client{this};
    std::unique_ptr<CArcDecoder> m_arcs;
    std::unique_ptr<CRouteHelper> m_routeHelper;
    uint32_t m_cells = 0;
    std::set<uint32_t> m_used;
    std::vector<uint32_t> m_records;
    std::map<uint32_t, std::string> m_names;
    std::map<uint32_t, std::vector<std::string>> m_addresses;
};

}  // namespace cvnPositioningTesting
