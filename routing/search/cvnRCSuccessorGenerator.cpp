#include "cvnRCSuccessorGenerator.h"

#include "cvnRCSearchStats.h"

namespace {

// Profiles whose cost is a distance need no time from the network.
uint32_t TimeMode(uint32_t profileIndex)
{
    return profileIndex == 1 || profileIndex == 5 || profileIndex == 8 || profileIndex == 9 ? 0u : 1u;
}

}  // namespace

cvnRCSuccessorGenerator::cvnRCSuccessorGenerator(ISuccessorSource& source, SearchRegionManager* regions,
                                                 uint32_t levelSlot, bool createCache, uint32_t queryValue,
                                                 bool store, uint32_t profileIndex, cvnRCSearchStats* stats)
    : m_source(source), m_regions(regions), m_levelSlot(levelSlot), m_createCache(createCache), m_store(store),
      m_stats(stats), m_query{0, 0, 1, TimeMode(profileIndex), 3, 2, levelSlot, queryValue, 0xFFFFFFFFu}
{
}

cvnRCSuccessorGenerator::cvnRCSuccessorGenerator(ISuccessorSource& source, cvnRCSuccessorCache* cache,
                                                 uint32_t levelSlot, uint32_t profileIndex, cvnRCSearchStats* stats)
    : m_source(source), m_explicit(cache), m_levelSlot(levelSlot), m_createCache(false), m_store(true),
      m_stats(stats), m_query{0, 0, 1, TimeMode(profileIndex), 3, 2, levelSlot, 1, 0xFFFFFFFFu}
{
}

cvnRCSuccessorCache* cvnRCSuccessorGenerator::Cache()
{
    if (m_explicit != nullptr) {
        return m_explicit;
    }
    if (m_regions == nullptr) {
        return nullptr;
    }
    // The region manager makes successor caches only.
    return static_cast<cvnRCSuccessorCache*>(m_regions->GetRegion(m_levelSlot, m_createCache));
}

const cvnRCSuccessor* cvnRCSuccessorGenerator::GetSuccessors(const CRoadSegment& nodeSegment, uint32_t direction,
                                                             uint32_t& count, uint32_t callerValue)
{
    count = 0;
    cvnRCSuccessorCache* cache = Cache();
    if (cache != nullptr) {
        if (const cvnRCSuccessor* cached = cache->Find(nodeSegment, direction, count)) {
            return cached;
        }
    }
    m_query[kDirection] = direction == 0 ? 1u : 0u;
    m_query[kCallerValue] = callerValue;
    if (m_stats != nullptr) {
        m_stats->CountSuccessorQuery();
    }
    m_list.clear();
    if (m_source.EnumerateSuccessors(nodeSegment, m_query, m_list) == 0) {
        m_list.clear();
        return nullptr;
    }
    count = static_cast<uint32_t>(m_list.size());
    if (m_store && cache != nullptr) {
        const GeoMapPoint point{CRoadSegment::Coordinate(nodeSegment.endBx), CRoadSegment::Coordinate(nodeSegment.endBy)};
        if (!cache->StoreEvicting(m_list.data(), count, direction, point)) {
            count = 0;
            return nullptr;
        }
    }
    static const cvnRCSuccessor deadEnd;
    return count != 0 ? m_list.data() : &deadEnd;
}

const cvnRCSuccessor* cvnRCSuccessorGenerator::CopySuccessors(const cvnRCSuccessor* records, uint32_t count)
{
    if (records == nullptr || count == 0) {
        m_list.clear();
        return records;
    }
    // The records may be the list's own: copy through a second vector.
    std::vector<cvnRCSuccessor> copy(records, records + count);
    m_list.swap(copy);
    return m_list.data();
}
