#include "CMapRoadNetwork.h"

#include "CRoutingConfig.h"

#include <new>

std::unique_ptr<CMapRoadNetwork> CMapRoadNetwork::Create(CLayerData* layerData, IRoadRecordAccess* records)
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    if (layerData == nullptr || config == nullptr || config->valid == 0)
        return nullptr;
    std::unique_ptr<CMapRoadNetwork> network(new (std::nothrow) CMapRoadNetwork(layerData, records));
    if (network == nullptr || network->m_geometry.Arcs().Decoder() == nullptr)
        return nullptr;
    return network;
}

// Without the segment index the geometry follows roads along arcs only, so a map without arcs
// would have no connections. No routing-layer view (no timed values): the map database has no
// reader of it over layer data yet.
CMapRoadNetwork::CMapRoadNetwork(CLayerData* layerData, IRoadRecordAccess* records)
    : m_layerAccess(layerData),
      m_access(records != nullptr ? *records : m_layerAccess),
      m_features(layerData, m_access),
      m_index(m_access),
      m_geometry(layerData, m_access, m_features, m_index.Ready() ? &m_index : nullptr, nullptr),
      m_rules(layerData, &m_access),
      m_signs(layerData, &m_access),
      m_segments(m_geometry, m_features, m_access),
      m_linkTiles(layerData, &m_access, m_geometry.Arcs()),
      m_junctions(m_geometry, m_rules, m_signs, m_features, m_access),
      m_roads(m_segments, &m_junctions, &m_geometry.Chains(), &m_features)
{
    m_geometry.Init();
    CRoadRecordSources sources;
    sources.access = &m_access;
    sources.arcs = &m_geometry.Arcs();
    sources.segments = &m_geometry;
    sources.rules = &m_rules;
    sources.layerData = layerData;
    m_roads.SetRecordSources(sources);
}
