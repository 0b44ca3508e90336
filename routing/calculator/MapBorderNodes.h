// The direct route's border nodes over a map set's chain records: a node id and node value name
// a chain record of the super-arc layer (its cell and record), and the chain's entries stand for
// the levels between which the node connects.
#pragma once

#include "DirectRouteFinder.h"

#include <cstdint>
#include <vector>

class CConnectionFinderImpl;
class CMapSet;
class CNodeDecoder;

class MapBorderNodes final : public IRCBorderNodes {
public:
    // Both must outlive the adapter; without a finder an entry is handed on as the chain's own
    // segment, never as the one detailed arc it may stand for.
    explicit MapBorderNodes(CNodeDecoder& nodes, CConnectionFinderImpl* finder = nullptr)
        : m_nodes(nodes), m_finder(finder)
    {
    }

    // The map set's node decoder and connection finder; false when the set has no node decoder.
    static bool PartsOf(CMapSet& set, CNodeDecoder*& nodes, CConnectionFinderImpl*& finder);

    // The chain record's cost. 0 when there is no super-arc layer or the record cannot be read.
    int LoadBorderNode(uint32_t nodeId, uint16_t nodeValue, uint32_t& value) override;
    // The node is the chain record at whose end the start segment enters it; from and to are
    // entry indexes, listed ascending when from is not above to. 0, nothing appended, when no
    // such chain exists, the range lies outside it or an entry cannot be read.
    int ListLevelSegments(const CRoadSegment& start, uint32_t from, uint32_t to,
                          std::vector<CRoadSegment>& out) override;

private:
    CNodeDecoder& m_nodes;
    CConnectionFinderImpl* m_finder;
};
