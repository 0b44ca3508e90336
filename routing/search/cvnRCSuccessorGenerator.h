// The successors of a node: the moves out of the junction at its segment's far end, asked of
// the road network once per junction and front and kept in the successor cache after that.
#pragma once

#include "cvnRCSuccessor.h"
#include "cvnRCSuccessorCache.h"

#include <cstdint>
#include <vector>

class cvnRCSearchStats;

class cvnRCSuccessorGenerator {
public:
    // Query word positions.
    enum QueryWord : uint32_t { kDirection = 0, kTimeMode = 3, kLevelSlot = 6, kMode = 7, kCallerValue = 8 };

    // A front's generator: the cache is the region manager's for the level slot, created when
    // createCache is set; lists are stored when store is set.
    cvnRCSuccessorGenerator(ISuccessorSource& source, SearchRegionManager* regions, uint32_t levelSlot,
                            bool createCache, uint32_t queryValue, bool store, uint32_t profileIndex,
                            cvnRCSearchStats* stats);
    // A seeding phase's: its own cache, always stored.
    cvnRCSuccessorGenerator(ISuccessorSource& source, cvnRCSuccessorCache* cache, uint32_t levelSlot,
                            uint32_t profileIndex, cvnRCSearchStats* stats);

    // The moves out of the node segment's far end for the front (0 forward, 1 backward); null on
    // failure. A dead end gives a valid pointer and count 0. The records stay valid until the
    // next call or until the cache evicts them.
    const cvnRCSuccessor* GetSuccessors(const CRoadSegment& nodeSegment, uint32_t direction, uint32_t& count,
                                        uint32_t callerValue);
    // Keeps a copy in the generator's own list (when the memory under the records goes).
    const cvnRCSuccessor* CopySuccessors(const cvnRCSuccessor* records, uint32_t count);

    const uint32_t (&Query() const)[9] { return m_query; }
    cvnRCSuccessorCache* Cache();

private:
    ISuccessorSource& m_source;
    SearchRegionManager* m_regions = nullptr;
    cvnRCSuccessorCache* m_explicit = nullptr;
    uint32_t m_levelSlot;
    bool m_createCache;
    bool m_store;
    cvnRCSearchStats* m_stats;
    uint32_t m_query[9] = {};
    std::vector<cvnRCSuccessor> m_list;
};
