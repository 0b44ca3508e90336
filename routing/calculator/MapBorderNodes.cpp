#include "MapBorderNodes.h"

#include "CChainConnections.h"
#include "CConnectionFinderImpl.h"
#include "CMapSet.h"
#include "CNodeDecoder.h"
#include "CSegmentList.h"

bool MapBorderNodes::PartsOf(CMapSet& set, CNodeDecoder*& nodes, CConnectionFinderImpl*& finder)
{
    nodes = dynamic_cast<CNodeDecoder*>(set.GetNodeDecoder());
    finder = nodes != nullptr ? dynamic_cast<CConnectionFinderImpl*>(set.GetConnectionFinderImpl()) : nullptr;
    return nodes != nullptr;
}

int MapBorderNodes::LoadBorderNode(uint32_t nodeId, uint16_t nodeValue, uint32_t& value)
{
    // A chain whose record stores no cost gives the node no value.
    if (!m_nodes.LoadBorderNode(nodeId, nodeValue) || m_nodes.Decoder() == nullptr ||
        m_nodes.Decoder()->cost == CArcRecordValues::kCostUnknown) {
        return 0;
    }
    value = m_nodes.Decoder()->cost;
    return 1;
}

int MapBorderNodes::ListLevelSegments(const CRoadSegment& start, uint32_t from, uint32_t to,
                                      std::vector<CRoadSegment>& out)
{
    CConnectionQuery query(m_nodes, m_finder);
    query.useFinder = m_finder != nullptr ? 1 : 0;
    if (!query.FindEnd(start, nullptr)) {
        return 0;
    }
    // The indexes come from endpoint records: the query refuses a range outside the chain.
    CSegmentList list;
    if (query.Run(from, to, from <= to ? 1 : 0, list) == 0) {
        return 0;
    }
    for (uint32_t i = 0; i < list.GetCount(); ++i) {
        out.push_back(*list.GetAtConst(i));
    }
    return 1;
}
