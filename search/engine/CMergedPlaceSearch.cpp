#include "CMergedPlaceSearch.h"

#include "CAddressSearcher.h"

#include <new>

bool PlaceReference::HasPosition() const
{
    const uint32_t w0 = static_cast<uint32_t>(position[0]);
    const uint32_t w2 = static_cast<uint32_t>(position[2]);
    return (w0 & 0xFFFF) != 0xFFFF && (w0 >> 16) != 0 && position[1] != 0 && (w2 & 0xFFFF) != 0;
}

PlaceReference PlaceReferenceOf(const CPlaceResultEntry& entry, bool mapHasGroupList)
{
    PlaceReference ref;
    if (entry.record.recordNumber == 0 || mapHasGroupList) {
        ref.recordNumber = -1;
        for (int i = 0; i < 3; ++i)
            ref.position[i] = entry.record.position[i];
    } else {
        ref.recordNumber = entry.record.recordNumber;
        ref.position[0] = 0xFFFF;
    }
    return ref;
}

int CMergedPlaceSearch::SearchNear(std::vector<IPlaceMapSearch*>& maps, const MapPoint& centre, int capacity,
                                   double radiusKm, uint32_t flags, const char* text)
{
    m_mergedCount = 0;
    m_cursor.Reset();
    m_merged.Reset(capacity);
    const double one[1] = {radiusKm};
    const double* radii = radiusKm == 0.0 ? kRadiusSteps : one;
    const int steps = radiusKm == 0.0 ? 4 : 1;
    for (int r = 0; r < steps; ++r) {
        m_lastRadius = radii[r];
        for (size_t m = 0; m < maps.size() && m < 0x7FFF; ++m) {
            IPlaceMapSearch* map = maps[m];
            if (map == nullptr || !map->IsUsable())
                continue;
            // A failing map adds nothing; the others still merge.
            if (map->StartNearSearch(centre, capacity, radii[r], flags, text) != kPlaceOk)
                continue;
            const CPlaceResultList* hits = map->Results();
            if (hits != nullptr && hits->Count() > 0)
                m_merged.Merge(*hits, static_cast<int16_t>(m));
        }
        m_mergedCount = m_merged.Count();
        const bool enough = (flags & kPlaceSearchFillList) ? m_mergedCount == m_merged.Capacity()
                                                           : m_mergedCount >= m_merged.Capacity() / 2;
        if (r == steps - 1 || enough)
            break;
        m_merged.Clear();
        m_mergedCount = 0;
    }
    return m_mergedCount;
}

int CMergedPlaceSearch::Step(int how, const CPlaceResultEntry** entry)
{
    int index = -1;
    const int code = m_cursor.Step(how, m_mergedCount, &index);
    if (code == kPlaceOk && entry != nullptr)
        *entry = &m_merged.At(index);
    return code;
}

SharedAddressSearcher* CSharedSearcherRef::MakePair(CAddressSearcher* searcher)
{
    SharedAddressSearcher* pair = new (std::nothrow) SharedAddressSearcher;
    if (pair == nullptr) {
        CAddressSearcher::Destroy(&searcher);
        return nullptr;
    }
    pair->searcher = searcher;
    return pair;
}

void CSharedSearcherRef::Assign(SharedAddressSearcher* pair)
{
    if (pair != nullptr)
        ++pair->references;
    Release();
    m_pair = pair;
}

void CSharedSearcherRef::Release()
{
    SharedAddressSearcher* pair = m_pair;
    m_pair = nullptr;
    if (pair == nullptr)
        return;
    if (pair->references <= 1) {
        CAddressSearcher::Destroy(&pair->searcher);
        delete pair;
    } else {
        --pair->references;
    }
}
