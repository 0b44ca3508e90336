// The location ranges of a traffic event before they become road segments: their order, the
// combining of an event's two range lists and the merging of overlapping ranges, where
// undirected ranges win over directed ones on the same stretch.
#pragma once

#include <cstdint>
#include <vector>

struct CLocationRange {
    uint32_t record = 0;
    uint16_t segmentKey = 0;
    uint8_t layerRow = 0;
    uint8_t levelColumn = 0;
    uint16_t from = 0;
    uint16_t to = 0;
    uint32_t direction = 0;   // 0 or non-zero
};

// By layer row, level column, record, segment key, then from and to; the direction word is not
// compared. -1 before, 0 equal, 1 after.
int CompareRanges(const CLocationRange& a, const CLocationRange& b);

// The decoder's two lists as one sorted list: the main list's directions are dropped when
// every one of them is directed, the secondary list's always; main is left empty.
void CombineRanges(std::vector<CLocationRange>& main, std::vector<CLocationRange>& secondary);

// Merges sorted ranges into out (emptied first).
void MergeRanges(const std::vector<CLocationRange>& sorted, std::vector<CLocationRange>& out);
