#include "PolylineOverlap.h"

#include <algorithm>

namespace {

bool Same(GeoMapPoint a, GeoMapPoint b)
{
    return a.x == b.x && a.y == b.y;
}

// One common run found at A index i and B index j: both runs as ascending index ranges and
// the direction in which B follows A.
struct CommonRun {
    uint32_t aFirst;
    uint32_t aLast;
    uint32_t bFirst;
    uint32_t bLast;
    bool forward;
};

// The run that starts with A[i] = B[j] and A[i + 1] next to B[j]; false when B[j] has no such
// neighbour.
bool MatchRun(const CPointList& a, const CPointList& b, uint32_t i, uint32_t j, CommonRun& run)
{
    const bool forward = j + 1 < b.count && Same(b.points[j + 1], a.points[i + 1]);
    if (!forward && !(j >= 1 && Same(b.points[j - 1], a.points[i + 1]))) {
        return false;
    }
    uint32_t aLast = i + 1;
    uint32_t bEnd = forward ? j + 1 : j - 1;
    while (aLast + 1 < a.count) {
        if (forward ? bEnd + 1 >= b.count : bEnd == 0) {
            break;
        }
        const uint32_t bNext = forward ? bEnd + 1 : bEnd - 1;
        if (!Same(a.points[aLast + 1], b.points[bNext])) {
            break;
        }
        ++aLast;
        bEnd = bNext;
    }
    run = {i, aLast, std::min(j, bEnd), std::max(j, bEnd), forward};
    return true;
}

// Every common run in A order, then B order of matches; stops when visit answers true.
template <class Visit>
bool ForEachRun(const CPointList& a, const CPointList& b, Visit visit)
{
    if (a.points == nullptr || b.points == nullptr || a.count < 2 || b.count < 2) {
        return false;
    }
    for (uint32_t i = 0; i + 1 < a.count; ++i) {
        uint32_t j = 0;
        for (uint32_t from = 0; PolylineFind(b, a.points[i], from, j); from = j + 1) {
            CommonRun run;
            if (MatchRun(a, b, i, j, run) && visit(run)) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

int PolylineFollows(const CPointList& a, const CPointList& b)
{
    return ForEachRun(a, b, [&](const CommonRun& run) {
        const bool coversA = run.aFirst == 0 && run.aLast == a.count - 1;
        const bool coversB = run.bFirst == 0 && run.bLast == b.count - 1;
        if (coversA || coversB) {
            return true;
        }
        const bool insideA = run.aFirst > 0 && run.aLast < a.count - 1;
        const bool insideB = run.bFirst > 0 && run.bLast < b.count - 1;
        if (insideA || insideB) {
            return false;
        }
        // The runs touch an end of each line: a chain going forward starts one line where the
        // other ends; going backward both start (or both end) there.
        const bool aAtStart = run.aFirst == 0;
        const bool bAtStart = run.bFirst == 0;
        return run.forward ? aAtStart != bAtStart : aAtStart == bAtStart;
    }) ? 1 : 0;
}

int PolylineLongestCommon(const CPointList& a, const CPointList& b, uint32_t& length)
{
    length = 0;
    ForEachRun(a, b, [&](const CommonRun& run) {
        length = std::max(length, run.aLast - run.aFirst + 1);
        return false;
    });
    return length != 0 ? 1 : 0;
}

int PolylineFind(const CPointList& line, GeoMapPoint point, uint32_t from, uint32_t& index)
{
    for (uint32_t k = from; line.points != nullptr && k < line.count; ++k) {
        if (Same(line.points[k], point)) {
            index = k;
            return 1;
        }
    }
    return 0;
}

int PolylineIsNeighbour(const CPointList& line, GeoMapPoint point, uint32_t index, uint32_t& next)
{
    if (line.points == nullptr || index >= line.count) {
        return 0;
    }
    if (index + 1 < line.count && Same(line.points[index + 1], point)) {
        next = index + 1;
        return 1;
    }
    if (index >= 1 && Same(line.points[index - 1], point)) {
        next = index - 1;
        return 1;
    }
    return 0;
}
