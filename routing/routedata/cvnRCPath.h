// One calculated path as the route's path lists carry it: a view over the route path's
// segments and endpoint records (the path's one store; nothing is copied), a paged array with
// one pair per segment whose second value is the distance still to go, and the state word.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "CRoadSegment.h"
#include "cvnMicroDegPoint.h"

class CRoutePath;

class cvnRCPath {
public:
    static constexpr int32_t kUsable = 1;
    static constexpr uint32_t kInfoWords = 11;

    // Pairs are kept in pages of 2^pageShift; the path is read, never changed, through this view.
    explicit cvnRCPath(const CRoutePath* path, uint32_t pageShift = 6);

    void SetState(int32_t state) { m_state = state; }
    int IsUsable() const { return m_state == kUsable ? 1 : 0; }

    // 0 without a path or a segment list.
    uint32_t GetSegmentCount() const;
    // Null for an index not below the count.
    const CRoadSegment* GetSegment(uint32_t index) const;
    // found 1 when a segment of the path is the given one in either direction (the first
    // match ends the search), else 0. Always 0.
    int ContainsSegment(const CRoadSegment& segment, int& found) const;

    // The pair of segment index; -1 for an index not below the count.
    int SetPair(uint32_t index, int32_t first, int32_t remaining);
    // The pair's second value minus the next pair's; the last segment's own second value. 0
    // for an index not below the count.
    int32_t GetSegmentLength(uint32_t index) const;
    // The pair, the length and the segment's eight words. 0; -1 for an index not below the count.
    int GetSegmentInfo(int32_t (&out)[kInfoWords], uint32_t index) const;

    // The first (GetEndpointPoint) or second position of the start (first non-zero) or the
    // destination endpoint record, as a map point (cvnGeoToMapPoint: the latitude negated). 0;
    // -1 without a path.
    int GetEndpointPoint(cvnMicroDegPoint& out, int first) const;
    int GetEndpointSecondPoint(cvnMicroDegPoint& out, int first) const;

private:
    struct Pair {
        int32_t first = 0;
        int32_t remaining = 0;
    };
    const Pair* PairAt(uint32_t index) const;

    const CRoutePath* m_path;
    uint32_t m_shift;
    uint32_t m_count;
    std::vector<std::unique_ptr<Pair[]>> m_pages;
    int32_t m_state = 0;
};
