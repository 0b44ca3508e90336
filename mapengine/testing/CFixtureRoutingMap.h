// A map over fixture roads that routing can open: the segment geometry's routing configuration
// made current, a map node whose context uses its coordinate scale, and the map-set parts over
// the fixture for the node's default session; when no record kinds are installed, the arc
// layer's kinds while open, so that the roads' arcs can be read. Draw the roads into
// `fixture` before Open. For the programs that link the map engine.
#pragma once

#include "CCoordSystem.h"
#include "CFixtureMapParts.h"
#include "CFixtureRoadNetwork.h"
#include "CFixtureSegmentGeometry.h"
#include "CMapContext.h"
#include "CMapListNode.h"
#include "CMapSessions.h"
#include "CRoutingConfig.h"
#include "CRoutingLayers.h"
#include "CTextRecordDecoder.h"
#include "MapDatabaseServices.h"

#include <cstdint>

namespace cvnMapTesting {

struct CFixtureRoutingMap {
    CFixtureRoadNetwork fixture;
    CFixtureSegmentGeometry geometry{fixture};
    CRoutingConfig config;
    CLayerData layerData;
    CFixtureMapParts parts{geometry, &fixture};
    CMapListNode* node = new CMapListNode;

    CFixtureRoutingMap() = default;
    CFixtureRoutingMap(const CFixtureRoutingMap&) = delete;
    CFixtureRoutingMap& operator=(const CFixtureRoutingMap&) = delete;
    ~CFixtureRoutingMap() { Close(); }

    // A context for a node of this map (the node owns it once initialised with it).
    CMapContext* NewContext()
    {
        auto* context = new CMapContext;
        context->layerData = &layerData;
        context->coordSystem = new CCoordSystem(0.5, &config.coordScale);
        return context;
    }

    // False when the fixture gives no routing configuration.
    bool Open()
    {
        if (!CFixtureSegmentGeometry::MakeConfig(config))
            return false;
        CRoutingConfig::SetCurrent(&config);
        CRoutingSummary::Refresh();
        if (EngGetRecordDecoderKinds() == nullptr) {
            EngSetRecordDecoderKinds(&parts.ArcLayer());
            m_kinds = true;
        }
        CMapContext* context = NewContext();
        context->session = 0;   // the map's own node, not a session clone
        CMapListNode::Init(node, context, nullptr, true);
        CMapSetSessions::SetPartsFactory(&parts);
        m_open = true;
        return true;
    }

    void Close()
    {
        delete node;
        node = nullptr;
        if (!m_open)
            return;
        m_open = false;
        CMapSetSessions::SetPartsFactory(nullptr);
        if (m_kinds && EngGetRecordDecoderKinds() == &parts.ArcLayer())
            EngSetRecordDecoderKinds(nullptr);
        m_kinds = false;
        CRoutingConfig::SetCurrent(nullptr);
        CRoutingSummary::Refresh();
    }

    // The fixture makes every seventh record one-way: the next record after `record` that is a
    // two-way road, 5 mod 8 like the default speed category it is written with.
    static uint32_t NextTwoWayRecord(uint32_t& record)
    {
        do {
            record += 8;
        } while (record % 7 == 0);
        return record;
    }

    // Streets (east-west) and avenues (north-south), n of each, spacing units apart, all two-way
    // roads of category 5.
    static void DrawGrid(CFixtureRoadNetwork& fixture, int n, int32_t spacing)
    {
        uint32_t record = 5 - 8;
        for (int i = 0; i < n; ++i) {
            CFixtureRoadNetwork::Feature street;
            street.record = NextTwoWayRecord(record);
            CFixtureRoadNetwork::Feature avenue;
            avenue.record = NextTwoWayRecord(record);
            for (int j = 0; j < n; ++j) {
                street.points.push_back({j * spacing, i * spacing});
                avenue.points.push_back({i * spacing, j * spacing});
            }
            fixture.AddFeature(street);
            fixture.AddFeature(avenue);
        }
    }

private:
    bool m_open = false;
    bool m_kinds = false;   // the arc layer's kinds installed by Open
};

}  // namespace cvnMapTesting
