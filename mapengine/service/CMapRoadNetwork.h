// The road network of the open maps: the map database's readers over the engine's layer data
// (record access, road features, segment index and geometry, junction rules, sign tiles) and
// the road network's three seams over them. One query session's thread only.
#pragma once

#include "CJunctionRules.h"
#include "CMapJunctionData.h"
#include "CMapLinkTiles.h"
#include "CMapSegmentGeometry.h"
#include "CMapSegmentIndex.h"
#include "CRestrictionLoader.h"
#include "CRoadNetwork.h"
#include "CSegmentAttributeReader.h"
#include "CSegmentGeometry.h"
#include "IRoadRecordAccess.h"

#include <memory>

struct CLayerData;

class CMapRoadNetwork {
public:
    // Null without a valid current routing configuration, or without memory. The layer data
    // must outlive the network; with records, the network reads those in place of the layer
    // data's (they must outlive it too).
    static std::unique_ptr<CMapRoadNetwork> Create(CLayerData* layerData, IRoadRecordAccess* records = nullptr);

    explicit CMapRoadNetwork(CLayerData* layerData, IRoadRecordAccess* records = nullptr);
    CMapRoadNetwork(const CMapRoadNetwork&) = delete;
    CMapRoadNetwork& operator=(const CMapRoadNetwork&) = delete;

    CRoadNetwork& Roads() { return m_roads; }
    ILinkTiles& LinkTiles() { return m_linkTiles; }

private:
    CLayerRecordAccess m_layerAccess;
    IRoadRecordAccess& m_access;
    CSegmentAttributeReader m_features;
    CMapSegmentIndex m_index;
    CSegmentGeometry m_geometry;
    CJunctionRules m_rules;
    CRestrictionLoader m_signs;
    CMapSegmentGeometry m_segments;
    CMapLinkTiles m_linkTiles;
    CMapJunctionData m_junctions;
    CRoadNetwork m_roads;
};
