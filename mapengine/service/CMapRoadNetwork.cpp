#include "CMapRoadNetwork.h"

#include "CRoutingConfig.h"

#include <new>

std::unique_ptr<CMapRoadNetwork> CMapRoadNetwork::Create(CLayerData* layerData)
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    if (layerData == nullptr || config == nullptr || config->valid == 0)
        return nullptr;
    std::unique_ptr<CMapRoadNetwork> network(new (std::nothrow) CMapRoadNetwork(layerData));
    if (network == nullptr || network->m_geometry.Arcs().Decoder() == nullptr)
        return nullptr;
    return network;
}

// No segment index (no level connections) and no routing-layer view (no timed values): the
// map database has no readers of them over layer data yet.
CMapRoadNetwork::CMapRoadNetwork(CLayerData* layerData)
    : m_access(layerData),
      m_features(layerData, m_access),
      m_geometry(layerData, m_access, m_features, nullptr, nullptr),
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
