#include "CTrafficRanges.h"

#include <algorithm>
#include <optional>
#include <tuple>

int CompareRanges(const CLocationRange& a, const CLocationRange& b)
{
    const auto ka = std::tie(a.layerRow, a.levelColumn, a.record, a.segmentKey, a.from, a.to);
    const auto kb = std::tie(b.layerRow, b.levelColumn, b.record, b.segmentKey, b.from, b.to);
    if (ka < kb) {
        return -1;
    }
    return ka == kb ? 0 : 1;
}

void CombineRanges(std::vector<CLocationRange>& main, std::vector<CLocationRange>& secondary)
{
    const bool allDirected =
        std::all_of(main.begin(), main.end(), [](const CLocationRange& r) { return r.direction != 0; });
    if (allDirected) {
        for (CLocationRange& r : main) {
            r.direction = 0;
        }
    }
    for (CLocationRange& r : secondary) {
        r.direction = 0;
    }
    secondary.insert(secondary.end(), main.begin(), main.end());
    main.clear();
    std::stable_sort(secondary.begin(), secondary.end(),
                     [](const CLocationRange& a, const CLocationRange& b) { return CompareRanges(a, b) < 0; });
}

namespace {

bool SameSegment(const CLocationRange& a, const CLocationRange& b)
{
    return a.record == b.record && a.segmentKey == b.segmentKey && a.layerRow == b.layerRow &&
           a.levelColumn == b.levelColumn;
}

bool Directed(const CLocationRange& r)
{
    return r.direction != 0;
}

}  // namespace

void MergeRanges(const std::vector<CLocationRange>& sorted, std::vector<CLocationRange>& out)
{
    out.clear();
    if (sorted.empty()) {
        return;
    }
    CLocationRange current = sorted[0];
    std::optional<CLocationRange> pending;
    for (size_t i = 1; i < sorted.size();) {
        const CLocationRange& s = sorted[i];
        const bool overlaps = SameSegment(s, current) && s.from >= current.from && s.from <= current.to;
        if (!overlaps) {
            out.push_back(current);
            if (pending) {
                // What was left of a directed range is examined against s once more.
                current = *pending;
                pending.reset();
                continue;
            }
            current = s;
            ++i;
            continue;
        }
        if (Directed(s) == Directed(current)) {
            current.to = std::max(current.to, s.to);
            if (pending) {
                if (current.to < pending->to) {
                    pending->from = current.to;
                } else {
                    pending.reset();
                }
            }
        } else if (pending) {
            pending->to = std::max(pending->to, s.to);
        } else if (Directed(current)) {
            // An undirected range inside a directed one cuts it.
            if (s.to < current.to) {
                CLocationRange rest = current;
                rest.from = s.to;
                pending = rest;
            }
            current.to = s.from;
            if (current.to > current.from) {
                out.push_back(current);
            }
            current = s;
        } else if (s.to > current.to) {
            CLocationRange rest = s;
            rest.from = current.to;
            pending = rest;
        }
        ++i;
    }
    out.push_back(current);
    if (pending) {
        out.push_back(*pending);
    }
}
