// What leads from a road position to the ends of its chain: the directions it may be left in,
// the chain entries to either end as road segments with a length and cost summary, and the
// entries of a chain between two indexes. One query session's thread only; the chain decoder is
// the map set's and holds the position's chain afterwards.
#pragma once

#include "CFeatureWalk.h"
#include "CNodeDecoder.h"
#include "CRoadPosition.h"
#include "ISegmentList.h"

#include <cstdint>

class CConnectionFinderImpl;

// The entries of one chain record.
class CConnectionQuery {
public:
    static constexpr uint32_t kLast = 0xFFFF;

    // finder may be null; with useFinder set an entry that stands for exactly one detailed arc
    // is handed on as that arc.
    CConnectionQuery(CNodeDecoder& chains, CConnectionFinderImpl* finder) : m_chains(chains), m_finder(finder) {}

    // Loads the chain record of the approximated map.
    int Begin(uint32_t cellNumber, uint32_t recordIndex);
    // Loads the chain whose first or last entry is the segment.
    int FindEnd(const CRoadSegment& segment, int* atFirstEnd);
    uint32_t GetCount() const { return m_chains.GetEntryCount(); }
    // Entries a to b (kLast: the last entry), turned round when descending; the count visited,
    // 0 on failure or for a range outside the chain.
    uint32_t Run(uint32_t a, uint32_t b, int ascending, ISegmentList& visitor);
    // All entries, ascending when (atFirstEnd ? not flag : flag).
    int ListAll(int flag, ISegmentList& visitor);

    int atFirstEnd = 0;
    int useFinder = 0;

private:
    CNodeDecoder& m_chains;
    CConnectionFinderImpl* m_finder;
};

class CChainConnections {
public:
    CChainConnections(CNodeDecoder& chains, CConnectionFinderImpl* finder) : m_chains(chains), m_query(chains, finder) {}

    static void LeaveDirections(const CChainRecordValues& chain, const CRoadPosition& p, int mode, int& backward,
                                int& forward);
    // Entries between the position and the first (toFirst) or last end; the chain is loaded.
    uint32_t EntriesToEnd(const CRoadPosition& p, int toFirst, uint32_t n) const;
    int ListToEnd(const CRoadPosition& p, int mode, int toLast, uint32_t mask, ISegmentList& list,
                  CWalkSummary& summary);
    // Towards the chain's last end when q (map units) is it, else towards the first; the first
    // segment is cut at the position when it does not start there.
    uint32_t ListFromPoint(const CRoadPosition& p, GeoMapPoint q, ISegmentList& list);
    // Up to two results: towards the first end (direction 0), then towards the last (1).
    int QueryConnections(const CRoadPosition& p, int mode, uint32_t mask, CWalkResult& collector);

    CConnectionQuery& Query() { return m_query; }

private:
    CNodeDecoder& m_chains;
    CConnectionQuery m_query;
};
