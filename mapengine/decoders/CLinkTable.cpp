#include "CLinkTable.h"

#include "CRoutingLayers.h"

bool CLinkTable::GetLinks(const CRoadSegment* segments, uint32_t count, CLink& link, uint32_t& value)
{
    if (segments == nullptr || count < 2)
        return false;
    const CRoadSegment& first = segments[0];
    if (!Load(first.endBx, first.endBy, first.LayerId()))
        return false;
    const uint32_t levels = CRoutingLayers::GetLevelCount(first.LayerId());
    if (levels == 0)
        return false;
    const uint32_t last = levels - 1;
    const uint32_t entries = m_tiles.GetEntryCount();
    for (uint32_t k = 0; k < entries; ++k) {
        const CLinkEntry* e = m_tiles.GetEntry(k);
        if (e == nullptr || e->segmentCount > count || e->segmentCount == 0)
            continue;
        bool match = true;
        for (uint32_t j = 0; match && j < e->segmentCount; ++j) {
            const CRoadSegment& s = segments[j];
            uint8_t codes[2] = {0, 0};
            if (s.LevelSlot() != last || !m_tiles.FindArcCodes(s, last, codes)) {
                match = false;
                break;
            }
            // The first segment enters its arc against the drawing order when end B's index
            // is below end A's; the others leave along it when end A's is below end B's.
            const bool firstByte = j == 0 ? s.PointIndexB() < s.PointIndexA() : s.PointIndexA() < s.PointIndexB();
            match = codes[firstByte ? 0 : 1] == e->codes[j];
        }
        if (match) {
            link.byte = e->byte;
            link.word = e->word;
            link.segmentCount = e->segmentCount;
            value = e->value;
            return true;
        }
    }
    return false;
}
