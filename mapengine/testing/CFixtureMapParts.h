// A map set's parts over the fixture geometry, for tests that open a default session on it: the
// road network (pricing road events through the map set's keyed row, its turns read from the
// geometry's junction data, its roads' route bytes from the arc decoder over the geometry's
// arc layer), with the fixture's records and a chain decoder over them when records are given;
// the other parts the network asks for are plain. No connection finder and no time rules.
#pragma once

#include "CArcDecoder.h"
#include "CFixtureArcLayer.h"
#include "CFixtureRoadNetwork.h"
#include "CFixtureSegmentGeometry.h"
#include "CMapSessions.h"
#include "CNodeDecoder.h"

namespace cvnMapTesting {

class CFixtureMapParts final : public IMapSetParts {
public:
    explicit CFixtureMapParts(CFixtureSegmentGeometry& geometry, CFixtureRoadNetwork* records = nullptr)
        : m_geometry(geometry), m_arcLayer(geometry.Network()), m_records(records)
    {
    }
    CMapSetPart* Create(CMapSet& set, MapSetPart kind, void*) override
    {
        switch (kind) {
        case MapSetPart::kRoadNetwork: {
            auto* part = new CRoadNetworkPart(m_geometry, junctions ? &m_geometry : nullptr);
            CRoadRecordSources sources;
            sources.access = m_records;
            sources.keyedRow = &set.KeyedRow();
            sources.arcs = dynamic_cast<CArcDecoder*>(set.GetArcDecoder());
            part->Network().SetRecordSources(sources);
            return part;
        }
        case MapSetPart::kNodeDecoder:
            if (m_records == nullptr) {
                return new Plain;
            }
            return chains ? new CNodeDecoder(nullptr, *m_records) : nullptr;
        case MapSetPart::kArcDecoder:
            return new CArcDecoder(set.GetLayerData(), m_arcLayer);
        case MapSetPart::kRoadLayerFiles:
        case MapSetPart::kSegmentGeometry:
        case MapSetPart::kSegmentAttributes:
            return new Plain;
        default:
            return nullptr;
        }
    }
    int FillLayerList(CMapSet&, MapSetPart, CLayerIdList&) override { return 0; }
    uint32_t RoutingLayerMappings() const override { return 0; }
    bool IsLoaded(const CMapSetPart&) const override { return true; }
    CDbRecordReader* GetLayerReader(CMapSet&, uint32_t) override { return nullptr; }

    // The arc layer the arc decoder reads, and the record kinds that make its decoder.
    CFixtureArcLayer& ArcLayer() { return m_arcLayer; }

    // Off: a map set with records but no chain decoder.
    bool chains = true;
    // Off: a road network without the geometry's junction data (key bytes, turn masks).
    bool junctions = true;

private:
    class Plain final : public CMapSetPart {};

    CFixtureSegmentGeometry& m_geometry;
    CFixtureArcLayer m_arcLayer;
    CFixtureRoadNetwork* m_records;
};

}  // namespace cvnMapTesting
