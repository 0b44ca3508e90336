// The search cost of a road segment: the blocked set, then the distance profiles' speed class
// and level surcharge, then the profile's attribute factors. 0xFFFFFFFF excludes a segment;
// products are taken in 64 bits and saturate one below it, so a long or avoided segment never
// wraps round to a cheap one nor turns excluded by overflow alone.
#pragma once

#include "CRoadSegment.h"

#include <cstdint>

class BlockedSet;
class cvnRCMoveList;
struct cvnRCProfile;
struct cvnRCRouterState;

constexpr uint32_t kRCExcludedCost = 0xFFFFFFFFu;
constexpr uint32_t kRCMaxCost = 0xFFFFFFFEu;

class cvnRCSegmentCost {
public:
    // surchargeOff: the routing configuration's level-surcharge switch. The router state's
    // forbidden moves, profile index and border-check switch are read at each call: a request
    // and each leg set them after the evaluator is made.
    explicit cvnRCSegmentCost(const cvnRCRouterState& router, uint32_t surchargeOff = 0);
    // The profile is referred to, not copied: it must outlive the evaluator.
    cvnRCSegmentCost(const cvnRCMoveList* moves, const BlockedSet* blocked, const cvnRCProfile& profile,
                     uint32_t profileIndex, uint32_t borderCheck, uint32_t surchargeOff = 0);

    // Direction 0 forward, 1 backward; length goes to the blocked set. The cost enters as the
    // segment's base value. Always 1.
    int GetSegmentCost(const CRoadSegment& segment, uint32_t direction, uint32_t length, uint32_t& cost,
                       uint32_t& excluded) const;
    // A segment of several pieces: the blocked set for each, the factors once with the last.
    int GetPiecesCost(const CRoadSegment* pieces, uint32_t count, uint32_t direction, uint32_t length,
                      uint32_t& cost, uint32_t& excluded) const;
    int IsMoveForbidden(const CRoadSegment& from, const CRoadSegment& to, uint32_t direction,
                        uint32_t& borderCrossed) const;
    int CheckBorder(const CRoadSegment& from, const CRoadSegment& to, uint32_t& borderCrossed) const;

    // a × n / d in 64 bits, at most kRCMaxCost.
    static uint32_t Scale(uint32_t cost, uint32_t n, uint32_t d);

private:
    void ApplyProfileFactors(const CRoadSegment& segment, uint32_t& cost) const;
    const cvnRCMoveList* Moves() const;
    uint32_t ProfileIndex() const;
    uint32_t BorderCheck() const;

    const cvnRCRouterState* m_router = nullptr;

    const cvnRCMoveList* m_moves;
    const BlockedSet* m_blocked;
    const cvnRCProfile& m_profile;
    uint32_t m_profileIndex;
    uint32_t m_borderCheck;
    uint32_t m_surchargeOff;
};
